// Layout of the frame, the picture and the scroll bars.
#include "viewer/layout.h"

#include <algorithm>

namespace viewer {

namespace {

// Clamps into 0..32767, the range a 16-bit bar value can hold, so negative values become 0.
std::int16_t Clamp16(std::int64_t v) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, 0, 32767));
}

// The unit is the range divided by 32767, rounded up, so that max fits 16 bits. For example, a
// range of 70000 gives unit 3 and max 23334. largeChange is the page length in units, rounded to
// the nearest unit and at least 1.
void SetRange(ScrollBarLayout& bar, std::int32_t range, std::int32_t page) {
  bar.range = std::max(range, 0);
  bar.unit = 1;
  if (bar.range > 32767) bar.unit = (bar.range + 32766) / 32767;
  bar.max = Clamp16((bar.range + bar.unit - 1) / bar.unit);
  bar.largeChange = std::max<std::int16_t>(1, Clamp16((static_cast<std::int64_t>(page) + bar.unit / 2) / bar.unit));
  bar.smallChange = 10;
}

}  // namespace

// Negative values count as 0. The cap at range is needed because max * unit can pass the range:
// 23334 * 3 = 70002 is cut to 70000.
std::int32_t ScrollBarLayout::offsetFor(std::int32_t value) const {
  std::int64_t off = static_cast<std::int64_t>(std::max(value, 0)) * unit;
  return static_cast<std::int32_t>(std::min<std::int64_t>(off, range));
}

// The height is worked out in 64 bits, so subtracting the toolbar and status heights from a small
// window cannot overflow.
PageLayout ComputeLayout(const LayoutInput& in) {
  PageLayout out;
  const std::int64_t wa = in.innerWidth;
  const std::int64_t ha = static_cast<std::int64_t>(in.innerHeight) - in.toolbarHeight - in.statusHeight;
  const std::int64_t wv = in.vbarWidth, hh = in.hbarHeight;
  const std::int64_t w = in.pictureWidth, h = in.pictureHeight;
  out.availableHeight = static_cast<std::int32_t>(std::max<std::int64_t>(ha, 0));

  // The order of the tests matters: it is what gives both bars to a picture that would fit.
  if (w >= wa - wv && h >= ha - hh) out.barCase = BarCase::Both;
  else if (w < wa && h >= ha) out.barCase = BarCase::VerticalOnly;
  else if (w >= wa) out.barCase = BarCase::HorizontalOnly;
  else out.barCase = BarCase::None;

  const bool hasV = out.barCase == BarCase::Both || out.barCase == BarCase::VerticalOnly;
  const bool hasH = out.barCase == BarCase::Both || out.barCase == BarCase::HorizontalOnly;
  // The frame gives up a bar's thickness only when that bar is shown. It is floored at 0 for a
  // window smaller than the bars.
  const std::int64_t fw = std::max<std::int64_t>(hasV ? wa - wv : wa, 0);
  const std::int64_t fh = std::max<std::int64_t>(hasH ? ha - hh : ha, 0);
  out.frameLeft = 0;
  out.frameTop = in.toolbarHeight;
  out.frameWidth = static_cast<std::int32_t>(fw);
  out.frameHeight = static_cast<std::int32_t>(fh);

  const std::int32_t t = in.toolbarHeight;
  out.hbar.visible = hasH;
  out.hbar.left = 0;
  // The horizontal bar sits just below the frame; the vertical bar sits to its right, level with
  // the frame's top.
  out.hbar.top = static_cast<std::int32_t>(t + fh);
  out.hbar.length = out.frameWidth;
  // The range is how far the picture reaches past the frame. A picture smaller than the frame
  // gives range 0, and so max 0.
  SetRange(out.hbar, static_cast<std::int32_t>(std::clamp<std::int64_t>(w - fw, 0, INT32_MAX)), out.frameWidth);

  out.vbar.visible = hasV;
  out.vbar.left = out.frameWidth;
  out.vbar.top = t;
  out.vbar.length = out.frameHeight;
  SetRange(out.vbar, static_cast<std::int32_t>(std::clamp<std::int64_t>(h - fh, 0, INT32_MAX)), out.frameHeight);

  // The corner box fills the square where the two bars meet.
  out.cornerVisible = out.barCase == BarCase::Both;
  out.cornerLeft = out.frameWidth;
  out.cornerTop = static_cast<std::int32_t>(t + fh);
  return out;
}

namespace {

// The largest size of the picture's proportions inside aw × ah pixels.
bool FitInto(std::int64_t w, std::int64_t h, std::int64_t aw, std::int64_t ah, std::int32_t& outW, std::int32_t& outH) {
  if (aw < 1 || ah < 1) return false;
  std::int64_t fw = aw, fh = ah;
  // Compares proportions by cross-multiplying. When the room is relatively narrower, the width
  // fills it and the height is scaled and rounded: 800 × 600 in 400 × 400 gives 400 × 300.
  if (aw * h <= ah * w) fh = std::max<std::int64_t>(1, (h * aw * 2 + w) / (w * 2));
  else fw = std::max<std::int64_t>(1, (w * ah * 2 + h) / (h * 2));
  if (fw > kLargestFit || fh > kLargestFit) return false;
  outW = static_cast<std::int32_t>(fw);
  outH = static_cast<std::int32_t>(fh);
  return true;
}

}  // namespace

// Each candidate room is fitted and then checked against ComputeLayout in twips. The widest size
// whose bars the mode allows wins.
void FitPicture(FitMode mode, const LayoutInput& in, std::int32_t& width, std::int32_t& height) {
  if (mode == FitMode::Natural || width < 1 || height < 1) return;
  // Whole pixels of the room: the width, the height between the bars, and the bars themselves.
  const std::int64_t a = in.innerWidth / kTwipsPerPixel;
  const std::int64_t b =
      (static_cast<std::int64_t>(in.innerHeight) - in.toolbarHeight - in.statusHeight) / kTwipsPerPixel;
  const std::int64_t v = in.vbarWidth / kTwipsPerPixel, hb = in.hbarHeight / kTwipsPerPixel;
  // One pixel short of the room, since a picture as wide as the window gets a bar.
  struct Room {
    std::int64_t w, h;
  };
  // The three rooms are: the room with no bar, the room less a vertical bar, and the room less a
  // horizontal bar.
  const Room whole[] = {{a - 1, b - 1}, {a - v - 1, b - 1}, {a - 1, b - hb - 1}};
  constexpr std::int64_t kAnyHeight = std::int64_t{1} << 40;
  // Page width leaves the height free, using a height no picture reaches.
  const Room across[] = {{a - 1, kAnyHeight}, {a - v - 1, kAnyHeight}};
  const Room* rooms = mode == FitMode::WholePage ? whole : across;
  const int count = mode == FitMode::WholePage ? 3 : 2;
  std::int32_t bestW = 0, bestH = 0;
  for (int i = 0; i < count; ++i) {
    std::int32_t w = 0, h = 0;
    if (!FitInto(width, height, rooms[i].w, rooms[i].h, w, h)) continue;
    LayoutInput probe = in;
    probe.pictureWidth = w * kTwipsPerPixel;
    probe.pictureHeight = h * kTwipsPerPixel;
    const BarCase bars = ComputeLayout(probe).barCase;
    const bool allowed = bars == BarCase::None || (mode == FitMode::PageWidth && bars == BarCase::VerticalOnly);
    if (allowed && w > bestW) {
      bestW = w;
      bestH = h;
    }
  }
  // When no candidate is allowed, the picture keeps its own size.
  if (bestW == 0) return;
  width = bestW;
  height = bestH;
}

}  // namespace viewer
