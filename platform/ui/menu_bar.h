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
  std::type_index kind() const override { return typeid(MenuItem); }
  bool windowed() const override { return false; }
  bool separator() const { return caption() == "-"; }
  // A check mark before the caption.
  bool checked() const { return checked_; }
  void setChecked(bool on) {
    if (checked_ == on) return;
    checked_ = on;
    notify(prop::kChecked);
  }
  void click() override {
    if (!separator() && onClick) onClick();
  }

 private:
  bool checked_ = false;
};

// The form's menu bar; its children are the top-level menus. Hidden, the form has no menu.
class MenuBar : public Control {
 public:
  using Control::Control;
  std::type_index kind() const override { return typeid(MenuBar); }
  bool windowed() const override { return false; }
  MenuItem& add(MenuItem& item);
};

}  // namespace ui
