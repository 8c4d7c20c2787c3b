// What every window of the backend shares: the peer that owns a window, the one way from a
// window handle to that peer, the one window procedure and the one registration of the backend's
// own window classes.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/ui/control.h"

namespace ui::win32 {

// A peer that owns a window: a form or a control's child window. The window is tied to its peer
// by a window property rather than its user data, which the system's own classes may use, so the
// one look-up serves every window of the backend and the helper windows a control speaks for.
class WindowPeer : public ControlPeer {
 public:
  ~WindowPeer() override;
  HWND hwnd() const { return hwnd_; }
  // A message to a window of one of the backend's own classes (a form, a picture frame); by
  // default the system's handling. Windows of the system's classes report to their form instead.
  virtual LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  // Ties a window just made for this peer to it: the messages of its making went to the system.
  void bind(HWND hwnd);
  // Unties the window and destroys it.
  void destroyWindow();
  // Ties a helper window the control made (a toolbar's tooltips) to this peer, so that its
  // notifications reach it.
  void speakFor(HWND helper);

 private:
  HWND hwnd_ = nullptr;
  std::vector<HWND> helpers_;
};

// The peer a window of this backend (or a helper window) is tied to, or nullptr.
WindowPeer* PeerOfWindow(HWND hwnd);

// One of the backend's own window classes; all of them have the one window procedure.
struct WindowClass {
  const wchar_t* name;
  UINT style;
  bool programIcon;  // the program's icon (resource 1), else none
  bool arrowCursor;  // the arrow, else none
};

// Registers the class at its first use and returns its name, for CreateWindowExW.
const wchar_t* Registered(const WindowClass& windowClass);

// The application's own window: it carries the application title and icon on the task bar and
// owns the main form, so that the forms get no task bar buttons of their own. nullptr until the
// program sets a title.
HWND ApplicationWindow();

}  // namespace ui::win32
