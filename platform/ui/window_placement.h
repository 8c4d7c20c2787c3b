// The outer placement of its form in pixels, frame and menu included. A backend with real windows
// reports the window's outer rectangle and client size here whenever they change, and moves the
// window when the program asks; without such a backend `live` stays false.
#pragma once

#include "platform/ui/control.h"

namespace ui {

namespace prop {
constexpr int kPlacement = kCustom + 106;
}

class WindowPlacement : public Control {
 public:
  using Control::Control;
  std::type_index kind() const override { return typeid(WindowPlacement); }
  bool windowed() const override { return false; }
  bool live() const { return live_; }
  Rect outer() const { return outer_; }
  // The outer rectangle the window has when neither maximised nor minimised: while it is, the one
  // it returns to, which is what a program keeps as its place.
  Rect normal() const { return normal_; }
  Size client() const { return client_; }
  // Maximised, or minimised from maximised (it returns maximised).
  bool maximised() const { return maximised_; }
  void requestOuter(const Rect& r) {
    requested_ = r;
    notify(prop::kPlacement);
  }
  Rect requested() const { return requested_; }
  void reported(const Rect& outer, const Size& client, const Rect& normal, bool maximised = false) {
    live_ = true;
    maximised_ = maximised;
    outer_ = outer;
    client_ = client;
    normal_ = normal;
  }

 private:
  bool live_ = false;
  bool maximised_ = false;
  Rect outer_, normal_, requested_;
  Size client_;
};

}  // namespace ui
