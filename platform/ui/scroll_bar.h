// Scroll bar: range, small and large change, and the value the user moves.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/control.h"

namespace ui {

namespace prop {
constexpr int kScroll = kCustom + 104;
}

class ScrollBar : public Control {
 public:
  ScrollBar(Control* parent, std::string name, bool vertical) : Control(parent, std::move(name)), vertical_(vertical) {}
  std::type_index kind() const override { return typeid(ScrollBar); }
  bool vertical() const { return vertical_; }
  int min() const { return min_; }
  int max() const { return max_; }
  int value() const { return value_; }
  int smallChange() const { return small_; }
  int largeChange() const { return large_; }
  void setRange(int lo, int hi);
  void setChanges(int smallChange, int largeChange);
  // A new value raises onChange, as the system's bar does; a value outside the range is pinned.
  void setValue(int v);
  // The peer reports a value the user chose (thumb released, arrow or track click).
  void valueChangedByUser(int v) { setValue(v); }
  std::function<void()> onChange;

 private:
  bool vertical_;
  int min_ = 0, max_ = 0, value_ = 0, small_ = 1, large_ = 1;
};

}  // namespace ui
