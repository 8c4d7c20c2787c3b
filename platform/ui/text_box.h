// A one-line text box that reports key presses before it takes them.
#pragma once

#include <functional>

#include "platform/ui/controls.h"

namespace ui {

class TextBox : public Edit {
 public:
  using Edit::Edit;
  std::type_index kind() const override { return typeid(TextBox); }
  bool centred() const { return centred_; }
  void setCentred(bool on) {
    centred_ = on;
    notify(prop::kAlignment);
  }
  // A typed character: onKeyPress may swallow it (returns true); otherwise it is taken as text.
  // Returns true when it was swallowed.
  bool pressKey(char key);
  std::function<bool(char key)> onKeyPress;

 private:
  bool centred_ = false;
};

}  // namespace ui
