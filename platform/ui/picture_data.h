// A decoded picture in the form its backend draws it. Decoders may make one on any thread; a
// picture box shows it on the window's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace ui {

class PictureData {
 public:
  virtual ~PictureData() = default;

  std::int32_t width = 0, height = 0;  // pixels
};

// Gives the rows of a picture dropped to the next one of about its size: taking tens of megabytes
// afresh from the system costs a page's decode a third more (every page of them is faulted in and
// cleared), and the pages of a book are mostly of one size. One set of rows is kept.
struct RecycleRows {
  std::size_t capacity = 0;
  void operator()(std::uint8_t* rows) const;
};

// Pixels in the layout of a top-down 24-bit device-independent bitmap: rows top first, blue,
// green, red per pixel, each row padded to a multiple of four bytes. Every backend draws this
// form as it is, without a copy: an A4 page at 300 dpi costs 26 MB.
class PixelPicture : public PictureData {
 public:
  std::size_t stride = 0;  // bytes per row
  std::unique_ptr<std::uint8_t[], RecycleRows> pixels;

  static std::size_t StrideFor(std::int32_t w) { return (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t{3}; }
  // Takes room for a w × h picture, its bytes not yet set; false (and empty) when there is none.
  bool allocate(std::int32_t w, std::int32_t h);
  void release() {
    width = height = 0;
    stride = 0;
    pixels.reset();
  }
  std::uint8_t* row(std::int32_t y) { return pixels.get() + stride * static_cast<std::size_t>(y); }
  const std::uint8_t* row(std::int32_t y) const { return pixels.get() + stride * static_cast<std::size_t>(y); }
};

}  // namespace ui
