// Bitmap files written byte by byte, for the viewer's tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/picture_data.h"

namespace viewer::testing {

inline std::string Le32(std::uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// The file header and 40-byte info header of a w × h bitmap, without pixels: all that a header
// reader needs.
inline std::string BmpHeader(std::int32_t w, std::int32_t h, int bits = 24) {
  std::string s = "BM" + Le32(0) + Le32(0) + Le32(54) + Le32(40) + Le32(static_cast<std::uint32_t>(w)) +
                  Le32(static_cast<std::uint32_t>(h)) + std::string("\x01\x00", 2) + static_cast<char>(bits);
  return s + std::string(54 - s.size(), '\0');
}

// A whole bitmap with a palette or true colour pixels; `rows` are bottom-up as stored.
inline std::string Bmp(std::int32_t w, std::int32_t h, int bits, const std::string& palette, const std::string& rows) {
  const std::uint32_t offset = 54 + static_cast<std::uint32_t>(palette.size());
  std::string s = "BM" + Le32(offset + rows.size()) + Le32(0) + Le32(offset) + Le32(40) + Le32(w) +
                  Le32(static_cast<std::uint32_t>(h)) + std::string("\x01\x00", 2) + static_cast<char>(bits) +
                  std::string(1, '\0') + Le32(0) + Le32(rows.size()) + Le32(2835) + Le32(2835) +
                  Le32(static_cast<std::uint32_t>(palette.size() / 4)) + Le32(0);
  return s + palette + rows;
}

// A decoded picture's pixels as red, green, blue, top row first, without row padding.
inline std::vector<std::uint8_t> RgbOf(const ui::PixelPicture& p) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(p.width) * p.height * 3);
  for (std::int32_t y = 0; y < p.height; ++y)
    for (std::int32_t x = 0; x < p.width; ++x) {
      const std::uint8_t* px = p.row(y) + 3 * x;
      rgb.insert(rgb.end(), {px[2], px[1], px[0]});
    }
  return rgb;
}

}  // namespace viewer::testing
