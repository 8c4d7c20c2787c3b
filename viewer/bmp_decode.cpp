// The bitmap reader: every header and pixel form that Windows' own loaders show, bounded by the
// file's bytes. Declared sizes and offsets are trusted only as far as the bytes bear them out.
#include <algorithm>
#include <array>
#include <cstring>

#include "viewer/picture.h"

namespace viewer {

namespace {

constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6;

struct Bytes {
  const std::uint8_t* data;
  std::size_t size;
  // Little-endian; bytes past the end read as zero.
  std::uint32_t le(std::size_t at, int n) const {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | (at + i < size ? data[at + i] : 0);
    return v;
  }
};

// One colour channel of a 16- or 32-bit pixel: where its bits are and how they widen to eight.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0, drop = 0;
  std::array<std::uint8_t, 256> widen{};

  explicit Channel(std::uint32_t m = 0) : mask(m) {
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    int width = 0;
    while (width < 32 - shift && ((m >> (shift + width)) & 1)) ++width;
    mask = width == 32 ? m : (((std::uint32_t{1} << width) - 1) << shift);  // only the lowest run counts
    if (width > 8) {
      drop = width - 8;
      width = 8;
    }
    // Fewer than eight bits repeat themselves to fill the byte, so the brightest value is 255.
    for (std::uint32_t v = 0; v < (1u << width); ++v) {
      std::uint32_t wide = 0;
      int filled = 0;
      while (filled < 8) {
        wide = (wide << width) | v;
        filled += width;
      }
      widen[v] = static_cast<std::uint8_t>(wide >> (filled - 8));
    }
  }
  std::uint8_t operator()(std::uint32_t pixel) const { return mask ? widen[((pixel & mask) >> shift) >> drop] : 0; }
};

class BitmapReader {
 public:
  BitmapReader(const std::string& bytes, Picture& out)
      : in_{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, out_(out) {}

  ImageStatus read() {
    ImageInfo info;
    ImageStatus status = ReadImageInfo(std::string_view(reinterpret_cast<const char*>(in_.data), in_.size), info);
    if (status != ImageStatus::Ok) return status;
    if (info.kind != ImageKind::Bmp) return ImageStatus::NotAPicture;
    width_ = info.width;
    height_ = info.height;
    bits_ = info.bitsPerPixel;
    topDown_ = info.topDown;
    compression_ = info.compression;
    const std::uint32_t headerSize = static_cast<std::uint32_t>(in_.le(14, 4));
    const bool core = headerSize == 12;
    if (headerSize > in_.size || 14 + std::size_t{headerSize} > in_.size) return ImageStatus::NotAPicture;
    std::size_t afterHeader = 14 + std::size_t{headerSize};

    std::uint32_t masks[3] = {};
    switch (compression_) {
      case kRgb:
        if (bits_ == 16) masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
        else if (bits_ == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
        else if (bits_ != 1 && bits_ != 4 && bits_ != 8 && bits_ != 24) return ImageStatus::NotAPicture;
        break;
      case kRle8:
      case kRle4:
        if (bits_ != (compression_ == kRle8 ? 8 : 4)) return ImageStatus::NotAPicture;
        break;
      case kBitfields:
      case kAlphaBitfields: {
        if (bits_ != 16 && bits_ != 32) return ImageStatus::NotAPicture;
        // Version 2 and later headers hold the masks; after the plain info header they follow it.
        const std::size_t inHeader = compression_ == kBitfields ? 52 : 56;
        const std::size_t at = 14 + 40;
        for (int c = 0; c < 3; ++c) masks[c] = in_.le(at + 4 * c, 4);
        if (headerSize < inHeader) afterHeader += compression_ == kBitfields ? 12 : 16;
        break;
      }
      default:
        return ImageStatus::NotAPicture;  // pictures of other formats inside a bitmap
    }
    if (core && compression_ != kRgb) return ImageStatus::NotAPicture;

    // The palette: biClrUsed entries, or all that the depth can index; entries that the file does
    // not hold (it ends, or the pixels start, before them) are black.
    const std::size_t entrySize = core ? 3 : 4;
    const std::uint32_t used = core ? 0 : in_.le(46, 4);
    std::size_t entries = 0;
    if (bits_ <= 8) entries = used == 0 || used > (1u << bits_) ? (1u << bits_) : used;
    else if (used <= 1u << 16) entries = used;  // a palette that true colour does not use
    const std::size_t computed = afterHeader + entries * entrySize;

    const std::size_t stride = ((static_cast<std::size_t>(width_) * bits_ + 31) / 32) * 4;
    const std::size_t rowsBytes = stride * static_cast<std::size_t>(height_);
    const std::size_t declared = in_.le(10, 4);
    const bool compressed = compression_ == kRle8 || compression_ == kRle4;
    auto fits = [&](std::size_t at) { return at >= afterHeader && at < in_.size && (compressed || in_.size - at >= rowsBytes); };
    std::size_t offset;
    if (fits(declared)) offset = declared;
    else if (fits(computed)) offset = computed;
    else if (!compressed && in_.size >= rowsBytes && fits(in_.size - rowsBytes)) offset = in_.size - rowsBytes;
    else if (declared >= afterHeader && declared < in_.size) offset = declared;  // rows cut short
    else if (computed < in_.size) offset = computed;
    else return ImageStatus::NotAPicture;  // no pixels at all

    if (bits_ <= 8) {
      std::size_t room = (std::min(offset, in_.size) - std::min(afterHeader, offset)) / entrySize;
      const std::size_t held = std::min(entries, room);
      for (std::size_t i = 0; i < held; ++i)
        std::memcpy(&palette_[i * 3], in_.data + afterHeader + i * entrySize, 3);  // blue, green, red
    }
    for (int c = 0; c < 3; ++c) channels_[c] = Channel(masks[c]);

    if (!out_.allocate(width_, height_)) return ImageStatus::TooLarge;
    if (compressed) decodeRle(offset);
    else decodeRows(offset, stride);
    return ImageStatus::Ok;
  }

 private:
  std::uint8_t* rowOf(std::int64_t stored) { return out_.row(static_cast<std::int32_t>(topDown_ ? stored : height_ - 1 - stored)); }

  void decodeRows(std::size_t offset, std::size_t stride) {
    const std::size_t available = (in_.size - offset) / stride;
    const std::int32_t rows = static_cast<std::int32_t>(std::min<std::size_t>(available, height_));
    for (std::int32_t r = 0; r < rows; ++r) {
      const std::uint8_t* src = in_.data + offset + stride * static_cast<std::size_t>(r);
      std::uint8_t* dst = rowOf(r);
      switch (bits_) {
        case 24:
          std::memcpy(dst, src, static_cast<std::size_t>(width_) * 3);
          break;
        case 16:
        case 32:
          for (std::int32_t x = 0; x < width_; ++x, dst += 3) {
            const std::uint8_t* p = src + static_cast<std::size_t>(x) * (bits_ / 8);
            const std::uint32_t v = bits_ == 16 ? std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8
                                                : std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 |
                                                      std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
            dst[0] = channels_[2](v);
            dst[1] = channels_[1](v);
            dst[2] = channels_[0](v);
          }
          break;
        default:
          for (std::int32_t x = 0; x < width_; ++x, dst += 3) {
            const std::size_t bit = static_cast<std::size_t>(x) * bits_;
            const unsigned index = (src[bit / 8] >> (8 - bits_ - bit % 8)) & ((1u << bits_) - 1);
            std::memcpy(dst, &palette_[index * 3], 3);
          }
      }
    }
    // Rows the file does not hold (it was cut short) are grey, as in a cut JPEG.
    for (std::int32_t r = rows; r < height_; ++r) std::memset(rowOf(r), 0x80, out_.stride);
  }

  // Run-length rows: pixels that no run reaches (a delta jumped over them, a line or the picture
  // ended early) keep the palette's first colour.
  void decodeRle(std::size_t offset) {
    for (std::int32_t y = 0; y < height_; ++y) {
      std::uint8_t* row = out_.row(y);
      for (std::int32_t x = 0; x < width_; ++x) std::memcpy(row + 3 * x, &palette_[0], 3);
    }
    const bool four = compression_ == kRle4;
    std::int64_t x = 0, y = 0;
    std::size_t pos = offset;
    auto put = [&](unsigned index) {
      if (x < width_ && y < height_) std::memcpy(rowOf(y) + 3 * x, &palette_[index * 3], 3);
      ++x;
    };
    while (pos + 2 <= in_.size && y < height_) {
      const unsigned count = in_.data[pos], value = in_.data[pos + 1];
      pos += 2;
      if (count > 0) {
        for (unsigned i = 0; i < count && x < width_; ++i) put(four ? (i % 2 ? value & 15 : value >> 4) : value);
        continue;
      }
      if (value == 0) {  // end of line
        x = 0;
        ++y;
      } else if (value == 1) {  // end of picture
        break;
      } else if (value == 2) {  // delta: right and up
        if (pos + 2 > in_.size) break;
        x += in_.data[pos];
        y += in_.data[pos + 1];
        pos += 2;
      } else {  // absolute run of `value` pixels, padded to a 16-bit boundary
        const std::size_t bytes = four ? (value + 1) / 2 : value;
        for (unsigned i = 0; i < value && pos + (four ? i / 2 : i) < in_.size; ++i)
          put(four ? (i % 2 ? in_.data[pos + i / 2] & 15 : in_.data[pos + i / 2] >> 4) : in_.data[pos + i]);
        pos += (bytes + 1) & ~std::size_t{1};
      }
    }
  }

  Bytes in_;
  Picture& out_;
  std::int32_t width_ = 0, height_ = 0;
  int bits_ = 0;
  bool topDown_ = false;
  std::uint32_t compression_ = 0;
  std::array<std::uint8_t, 256 * 3> palette_{};  // blue, green, red; black where the file has none
  Channel channels_[3];                           // red, green, blue
};

}  // namespace

ImageStatus DecodeBmp(const std::string& bytes, Picture& out) {
  out.release();
  const ImageStatus status = BitmapReader(bytes, out).read();
  if (status != ImageStatus::Ok) out.release();
  return status;
}

}  // namespace viewer
