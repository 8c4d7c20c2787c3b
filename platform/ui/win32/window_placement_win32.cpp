// Win32 peer of a form's placement: it hears the form's moves and resizes through the form's
// window procedure and moves the window when the program asks.
#include <windows.h>

#include "platform/ui/win32/form_win32.h"
#include "platform/ui/win32/peer_kinds.h"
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
    const HWND hwnd = form_->hwnd();
    RECT outer{}, client{};
    GetWindowRect(hwnd, &outer);
    GetClientRect(hwnd, &client);
    RECT normal = outer;
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    bool maximised = IsZoomed(hwnd) != FALSE;
    if ((IsZoomed(hwnd) || IsIconic(hwnd)) && GetWindowPlacement(hwnd, &wp)) {
      if (IsIconic(hwnd)) maximised = (wp.flags & WPF_RESTORETOMAXIMIZED) != 0;
      // The normal position is kept in work-area coordinates: moved by the work area's offset
      // on its monitor (a task bar at the top or left) to be a screen position like the others.
      normal = wp.rcNormalPosition;
      MONITORINFO mi{};
      mi.cbSize = sizeof mi;
      if (GetMonitorInfoW(MonitorFromRect(&normal, MONITOR_DEFAULTTONEAREST), &mi))
        OffsetRect(&normal, mi.rcWork.left - mi.rcMonitor.left, mi.rcWork.top - mi.rcMonitor.top);
    }
    p_.reported(RectOf(outer), Size{client.right, client.bottom}, RectOf(normal), maximised);
  }
  static Rect RectOf(const RECT& r) { return Rect{r.left, r.top, r.right - r.left, r.bottom - r.top}; }
  WindowPlacement& p_;
  FormPeer* form_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeWindowPlacementPeer(WindowPlacement& placement) {
  return std::make_unique<WindowPlacementPeer>(placement);
}

}  // namespace ui::win32
