// Menu bar and menu items: the items of a drop-down menu are the children of its top-level item.
#pragma once

#include "platform/ui/control.h"

namespace ui {

namespace prop {
constexpr int kMenuItems = kCustom + 100;
}

// A menu item; "-" as caption makes a separator.
class MenuItem : public Control {
 public:
  using Control::Control;
  const char* kind() const override { return "MenuItem"; }
  bool windowed() const override { return false; }
  bool separator() const { return caption() == "-"; }
  void click() override {
    if (!separator() && onClick) onClick();
  }
};

// The form's menu bar; its children are the top-level menus.
class MenuBar : public Control {
 public:
  using Control::Control;
  const char* kind() const override { return "MenuBar"; }
  bool windowed() const override { return false; }
  MenuItem& add(MenuItem& item);
};

}  // namespace ui
