// Win32 peer of a form's placement: it hears the form's moves and resizes through the form's
// window procedure and moves the window when the program asks.
#include <windows.h>

#include "platform/ui/win32/peer_kinds.h"
#include "platform/ui/win32/win32_peers.h"
#include "platform/ui/window_placement.h"

namespace ui::win32 {

namespace {

class WindowPlacementPeer : public ControlPeer, public FormPart {
 public:
  explicit WindowPlacementPeer(WindowPlacement& p) : p_(p), form_(PeerOfForm(p)) {
    if (!form_) return;
    form_->attach(*this);
    report();
  }
  ~WindowPlacementPeer() override {
    if (form_) form_->detach(*this);
  }
  void update(int property) override {
    if (property == prop::kPlacement && form_) form_->placeOuter(p_.requested());
  }
  bool formMessage(UINT message, WPARAM, LPARAM, LRESULT&) override {
    // Reported before the form's own resize event runs, so that event sees the new sizes.
    if (message == WM_SIZE || message == WM_MOVE) report();
    return false;
  }

 private:
  void report() {
    RECT outer{}, client{};
    GetWindowRect(form_->hwnd(), &outer);
    GetClientRect(form_->hwnd(), &client);
    p_.reported(Rect{outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top},
                Size{client.right, client.bottom});
  }
  WindowPlacement& p_;
  FormPeer* form_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeWindowPlacementPeer(Control& c) {
  return std::make_unique<WindowPlacementPeer>(static_cast<WindowPlacement&>(c));
}

}  // namespace ui::win32
