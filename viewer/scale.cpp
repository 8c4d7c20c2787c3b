// Area-averaging scale, one pass per direction in integer arithmetic. Coordinates are counted in
// units that make both pixel grids whole: a source pixel spans `out` units and an output pixel
// `in` units, so the overlaps are exact integers.
#include "viewer/scale.h"

#include <algorithm>
#include <new>
#include <vector>

namespace viewer {

namespace {

// For each output pixel the first source pixel it covers and the weights of those it covers;
// the weights of one output pixel add up to `in`.
struct Spans {
  std::vector<std::int32_t> first, count, offset;
  std::vector<std::uint32_t> weights;
};

Spans MakeSpans(std::int32_t in, std::int32_t out) {
  Spans s;
  s.first.resize(static_cast<std::size_t>(out));
  s.count.resize(static_cast<std::size_t>(out));
  s.offset.resize(static_cast<std::size_t>(out));
  for (std::int32_t o = 0; o < out; ++o) {
    const std::int64_t start = static_cast<std::int64_t>(o) * in, end = start + in;
    const std::int32_t a = static_cast<std::int32_t>(start / out);
    const std::int32_t b = static_cast<std::int32_t>((end - 1) / out);
    s.first[o] = a;
    s.count[o] = b - a + 1;
    s.offset[o] = static_cast<std::int32_t>(s.weights.size());
    for (std::int32_t i = a; i <= b; ++i) {
      const std::int64_t lo = std::max<std::int64_t>(start, static_cast<std::int64_t>(i) * out);
      const std::int64_t hi = std::min<std::int64_t>(end, static_cast<std::int64_t>(i + 1) * out);
      s.weights.push_back(static_cast<std::uint32_t>(hi - lo));
    }
  }
  return s;
}

}  // namespace

std::shared_ptr<ui::PixelPicture> ScaleByArea(const ui::PixelPicture& src, std::int32_t w, std::int32_t h) {
  if (w <= 0 || h <= 0 || src.width <= 0 || src.height <= 0 || !src.pixels) return nullptr;
  auto out = std::make_shared<ui::PixelPicture>();
  if (!out->allocate(w, h)) return nullptr;
  const Spans xs = MakeSpans(src.width, w), ys = MakeSpans(src.height, h);
  const std::size_t n = static_cast<std::size_t>(w) * 3;
  // One source row scaled across, as 8.8 fixed point; the row last made is kept, since the
  // source row on the border of two output rows is needed by both.
  std::vector<std::uint16_t> across(n);
  std::vector<std::uint64_t> sum(n);
  std::int32_t acrossRow = -1;
  // Divisions by reciprocals: a 64-bit division is a library call on the 32-bit target.
  const std::uint64_t perW = ((std::uint64_t{256} << 24) + static_cast<std::uint64_t>(src.width) / 2) /
                             static_cast<std::uint64_t>(src.width);
  const std::uint64_t total = static_cast<std::uint64_t>(src.height) * 256;
  const std::uint64_t perTotal = ((std::uint64_t{1} << 32) + total / 2) / total;
  for (std::int32_t y = 0; y < h; ++y) {
    std::fill(sum.begin(), sum.end(), 0);
    for (std::int32_t k = 0; k < ys.count[y]; ++k) {
      const std::int32_t r = ys.first[y] + k;
      if (r != acrossRow) {
        const std::uint8_t* row = src.row(r);
        for (std::int32_t x = 0; x < w; ++x) {
          std::uint32_t b = 0, g = 0, red = 0;
          const std::uint32_t* wt = &xs.weights[static_cast<std::size_t>(xs.offset[x])];
          const std::uint8_t* p = row + static_cast<std::size_t>(xs.first[x]) * 3;
          for (std::int32_t i = 0; i < xs.count[x]; ++i, p += 3) {
            b += wt[i] * p[0];
            g += wt[i] * p[1];
            red += wt[i] * p[2];
          }
          std::uint16_t* a = &across[static_cast<std::size_t>(x) * 3];
          a[0] = static_cast<std::uint16_t>(std::min<std::uint64_t>((b * perW + (1u << 23)) >> 24, 65280));
          a[1] = static_cast<std::uint16_t>(std::min<std::uint64_t>((g * perW + (1u << 23)) >> 24, 65280));
          a[2] = static_cast<std::uint16_t>(std::min<std::uint64_t>((red * perW + (1u << 23)) >> 24, 65280));
        }
        acrossRow = r;
      }
      // A weight is at most h and a value at most 65280: the product fits 32 bits for any h the
      // window can ask for.
      const std::uint32_t weight = ys.weights[static_cast<std::size_t>(ys.offset[y] + k)];
      for (std::size_t i = 0; i < n; ++i) sum[i] += weight * across[i];
    }
    std::uint8_t* dst = out->row(y);
    for (std::size_t i = 0; i < n; ++i)
      dst[i] = static_cast<std::uint8_t>(std::min<std::uint64_t>((sum[i] * perTotal + (std::uint64_t{1} << 31)) >> 32, 255));
  }
  return out;
}

}  // namespace viewer
