// Scroll bar: the value stays inside the range.
#include "platform/ui/scroll_bar.h"

#include <algorithm>

namespace ui {

void ScrollBar::setRange(int lo, int hi) {
  min_ = lo;
  // A `hi` below `lo` narrows the range to `lo` alone: setRange(10, 5) gives 10..10.
  max_ = std::max(lo, hi);
  notify(prop::kScroll);
  // An out-of-range value is pinned through setValue, so onChange fires for it.
  if (value_ < min_ || value_ > max_) setValue(value_);
}

void ScrollBar::setChanges(int smallChange, int largeChange) {
  // A change below 1 is raised to 1.
  small_ = std::max(1, smallChange);
  large_ = std::max(1, largeChange);
  notify(prop::kScroll);
}

void ScrollBar::setValue(int v) {
  v = std::clamp(v, min_, max_);
  if (v == value_) return;
  value_ = v;
  notify(prop::kScroll);
  if (onChange) onChange();
}

}  // namespace ui
