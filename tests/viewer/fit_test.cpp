// Fit modes: the size a page is shown at for the window, the area-averaging scale, and the page
// cache that keeps scaled pages (read ahead and rescaled on a resize without decoding again).
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tests/viewer/fakes.h"
#include "tests/viewer/jpeg_fixture.h"
#include "viewer/jpeg_decode.h"
#include "viewer/layout.h"
#include "viewer/picture.h"
#include "viewer/scale.h"

namespace viewer {
namespace {

// A client area of w × h pixels with the real window's toolbar, status bar and bars.
LayoutInput Room(std::int32_t w, std::int32_t h) {
  LayoutInput in;
  in.innerWidth = w * kTwipsPerPixel;
  in.innerHeight = h * kTwipsPerPixel;
  in.toolbarHeight = 26 * kTwipsPerPixel;
  in.statusHeight = 25 * kTwipsPerPixel;
  in.vbarWidth = 17 * kTwipsPerPixel;
  in.hbarHeight = 17 * kTwipsPerPixel;
  return in;
}

BarCase BarsOf(LayoutInput in, std::int32_t w, std::int32_t h) {
  in.pictureWidth = w * kTwipsPerPixel;
  in.pictureHeight = h * kTwipsPerPixel;
  return ComputeLayout(in).barCase;
}

TEST(Fit, SizesForTheWindowLeaveOnlyTheBarsTheModeAllows) {
  struct Case {
    const char* name;
    FitMode mode;
    std::int32_t roomW, roomH, w, h;
    std::int32_t fitW, fitH;
    BarCase bars;
  } cases[] = {
      // A scanned A4 page in the client area of a 1000 × 700 window: 992 × 654, a frame 603 high.
      {"width of A4", FitMode::PageWidth, 992, 654, 2480, 3508, 974, 1378, BarCase::VerticalOnly},
      {"whole A4", FitMode::WholePage, 992, 654, 2480, 3508, 426, 602, BarCase::None},
      {"natural A4", FitMode::Natural, 992, 654, 2480, 3508, 2480, 3508, BarCase::Both},
      // Short enough to fit once widened: the whole width but one pixel, no bar.
      {"width of a wide page", FitMode::PageWidth, 992, 654, 3000, 1000, 991, 330, BarCase::None},
      {"whole of a wide page", FitMode::WholePage, 992, 654, 3000, 1000, 991, 330, BarCase::None},
      // Small pages grow; this one then needs the vertical bar, whose room it leaves.
      {"width of a small page", FitMode::PageWidth, 992, 654, 300, 200, 974, 649, BarCase::VerticalOnly},
      // A page of the frame's proportions would need both bars at full size: one side gives way.
      {"whole page as the frame", FitMode::WholePage, 992, 654, 991, 602, 974, 592, BarCase::None},
      // Sizes the mode cannot reach keep the page as it is.
      {"window too small", FitMode::WholePage, 1, 60, 300, 200, 300, 200, BarCase::Both},
      {"a sliver too tall once widened", FitMode::PageWidth, 992, 654, 10, 10000, 10, 10000, BarCase::VerticalOnly},
      {"empty picture", FitMode::PageWidth, 992, 654, 0, 0, 0, 0, BarCase::None},
  };
  for (const Case& c : cases) {
    std::int32_t w = c.w, h = c.h;
    FitPicture(c.mode, Room(c.roomW, c.roomH), w, h);
    EXPECT_EQ(w, c.fitW) << c.name;
    EXPECT_EQ(h, c.fitH) << c.name;
    EXPECT_EQ(BarsOf(Room(c.roomW, c.roomH), w, h), c.bars) << c.name;
  }
}

ui::PixelPicture Pixels(std::int32_t w, std::int32_t h, std::uint32_t seed) {
  ui::PixelPicture p;
  p.allocate(w, h);
  std::mt19937 random(seed);
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t i = 0; i < w * 3; ++i) p.row(y)[i] = static_cast<std::uint8_t>(random());
  return p;
}

// The mean of the covered area, each source pixel weighed by its covered part, in doubles.
double AreaMean(const ui::PixelPicture& s, std::int32_t w, std::int32_t h, std::int32_t x, std::int32_t y, int c) {
  const double sx = static_cast<double>(s.width) / w, sy = static_cast<double>(s.height) / h;
  double sum = 0;
  for (std::int32_t j = 0; j < s.height; ++j) {
    const double wy = std::max(0.0, std::min(j + 1.0, (y + 1) * sy) - std::max<double>(j, y * sy));
    if (wy <= 0) continue;
    for (std::int32_t i = 0; i < s.width; ++i) {
      const double wx = std::max(0.0, std::min(i + 1.0, (x + 1) * sx) - std::max<double>(i, x * sx));
      sum += wx * wy * s.row(j)[i * 3 + c];
    }
  }
  return sum / (sx * sy);
}

TEST(ScaleByArea, EachPixelIsTheMeanOfTheAreaItCovers) {
  // A row of 0, 90, 180 in two pixels: (0·2 + 90) / 3 and (90 + 180·2) / 3.
  ui::PixelPicture row;
  row.allocate(3, 1);
  for (int i = 0; i < 3; ++i) row.row(0)[i * 3] = row.row(0)[i * 3 + 1] = row.row(0)[i * 3 + 2] = static_cast<std::uint8_t>(90 * i);
  auto two = ScaleByArea(row, 2, 1);
  ASSERT_TRUE(two);
  EXPECT_EQ(two->row(0)[0], 30);
  EXPECT_EQ(two->row(0)[3], 150);

  // Shrinking, growing and both at once, against the mean worked out in doubles.
  const std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t> sizes[] = {
      {37, 53, 10, 7}, {37, 53, 80, 90}, {40, 20, 13, 31}, {9, 9, 9, 9}};
  for (const auto& [sw, sh, w, h] : sizes) {
    const ui::PixelPicture src = Pixels(sw, sh, static_cast<std::uint32_t>(sw * 1000 + w));
    auto out = ScaleByArea(src, w, h);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->width, w);
    ASSERT_EQ(out->height, h);
    int worst = 0;
    for (std::int32_t y = 0; y < h; ++y)
      for (std::int32_t x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c)
          worst = std::max(worst, static_cast<int>(std::lround(std::fabs(out->row(y)[x * 3 + c] - AreaMean(src, w, h, x, y, c)))));
    EXPECT_LE(worst, 1) << sw << "x" << sh << " to " << w << "x" << h;
  }
  EXPECT_FALSE(ScaleByArea(row, 0, 5));
}

TEST(FitCache, ScaledPagesAreKeptReadAheadAndRemadeOnlyForANewSize) {
  testing::MemoryFiles files;
  files.put("D:\\a001.jpg", testing::EncodeJpeg(64, 48));
  files.put("D:\\a002.jpg", testing::EncodeJpeg(64, 48));
  PageCache cache(files, PixelDecoder(DecodePicture));
  std::int32_t target = 32;
  cache.setFit([&target](std::int32_t& w, std::int32_t& h) {
    h = h * target / w;
    w = target;
  });
  ImageStatus status;
  auto first = cache.load("D:\\a001.jpg", status);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width, 32);
  EXPECT_EQ(first->height, 24);
  EXPECT_EQ(cache.load("D:\\a001.jpg", status), first);  // redrawn: the same scaled copy

  cache.readAhead("D:\\a002.jpg");
  cache.waitIdle();
  EXPECT_EQ(cache.decodes(), 2);
  auto second = cache.load("D:\\a002.jpg", status);
  EXPECT_EQ(second->width, 32);  // scaled by the worker, ready for the turn
  EXPECT_EQ(cache.decodes(), 2);

  target = 16;  // the window was resized
  auto resized = cache.load("D:\\a002.jpg", status);
  EXPECT_EQ(resized->width, 16);
  EXPECT_EQ(cache.decodes(), 2);  // from the kept decoded page, not the file

  cache.setFit(nullptr);  // natural size again
  EXPECT_EQ(cache.load("D:\\a002.jpg", status)->width, 64);
  EXPECT_EQ(cache.decodes(), 2);
}

}  // namespace
}  // namespace viewer
