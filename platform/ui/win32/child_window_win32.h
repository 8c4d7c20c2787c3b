// The peer of a control with a window of its own: the base of every windowed control's peer.
#pragma once

#include <windows.h>

#include "platform/ui/control.h"
#include "platform/ui/win32/drawing_win32.h"
#include "platform/ui/win32/window_win32.h"

namespace ui::win32 {

// A child window of the form's window placed at the control's position in the form (group boxes
// and labels are drawn by the form, not parents). The form's window procedure hands it the
// commands, notifications, scroll requests and colour questions its window sends the form.
class ChildPeer : public WindowPeer {
 public:
  ChildPeer(Control& control, const wchar_t* windowClass, DWORD style, DWORD exStyle = 0);
  void update(int property) override;
  void setFocus() override;
  // A notification code from WM_COMMAND.
  virtual void command(int code) {}
  // WM_COMMAND with the item id it names (a toolbar's buttons); by default only the code counts.
  virtual void command(int code, int id) { command(code); }
  // WM_NOTIFY from the window or from a helper window it speaks for (see speakFor).
  virtual LRESULT notified(NMHDR* header) { return 0; }
  // WM_HSCROLL / WM_VSCROLL of a scroll bar control: the request code.
  virtual void scrolled(int code) {}
  // WM_CTLCOLOR*: the brush for the control's background, or nullptr for the default.
  virtual HBRUSH colours(HDC dc);
  // Shows, hides, moves and enables the window as its model and its parents say.
  void syncPlacement();
  Control& control() const { return control_; }

 protected:
  // Destroys and creates the window again with new styles (for styles the system fixes at creation).
  void recreate(DWORD style, DWORD exStyle);
  Control& control_;

 private:
  void create();
  const wchar_t* class_;
  DWORD style_;
  DWORD exStyle_;
  int id_ = 0;
};

// The child peer behind a window handle (a child window of a form or a helper it speaks for), or nullptr.
ChildPeer* ChildPeerOfWindow(HWND hwnd);

}  // namespace ui::win32
