// Building blocks of the Win32 backend for control peers, also for control kinds added later:
// text conversion, fonts, the form peer and the peer of a control with its own child window.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/sys/win32/win32_util.h"
#include "platform/ui/application.h"
#include "platform/ui/control.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace ui::win32 {

// CP932 <-> UTF-16, the one pair of all Win32 code.
using plat::win32::narrow;
using plat::win32::wide;
// A cached font object for a model font (never freed while the program runs).
HFONT FontHandle(const Font& font);
// Label and caption text with every line break as CR LF, which the system's drawing expects.
std::wstring DisplayText(const std::string& cp932);

class FormPeer;

// The peer of a control with a window of its own, a child of its form's window placed at the
// control's position in the form (group boxes and labels are drawn by the form, not parents).
class ChildPeer : public ControlPeer {
 public:
  ChildPeer(Control& control, const wchar_t* windowClass, DWORD style, DWORD exStyle = 0);
  ~ChildPeer() override;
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
  HWND hwnd() const { return hwnd_; }
  Control& control() const { return control_; }

 protected:
  // Destroys and creates the window again with new styles (for styles the system fixes at creation).
  void recreate(DWORD style, DWORD exStyle);
  // Routes the notifications of a helper window the control made (a toolbar's tooltips, a popup
  // whose owner is the form) to this peer.
  void speakFor(HWND helper);
  Control& control_;

 private:
  void create();
  const wchar_t* class_;
  DWORD style_;
  DWORD exStyle_;
  HWND hwnd_ = nullptr;
  int id_ = 0;
  std::vector<HWND> helpers_;
};

// The one-line and multi-line edits: the text typed is reported to the model.
class EditPeer : public ChildPeer {
 public:
  EditPeer(TextControl& t, DWORD style, DWORD exStyle = WS_EX_CLIENTEDGE);
  void command(int code) override;
  void update(int property) override;
  HBRUSH colours(HDC dc) override;

 protected:
  void mirror();

 private:
  bool mirroring_ = false;
};

// A part of a form without a window of its own that hears the form's messages (its menu bar,
// its placement): it sees each message first and returns true when it has handled it.
class FormPart {
 public:
  virtual ~FormPart() = default;
  virtual bool formMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;
};

// The top-level window of a form; it draws the windowless controls (labels, group boxes) and
// delivers clicks to them. Its window procedure is the one route of every message of the form
// and its children: child windows get their commands, notifications and scroll requests, form
// parts see the rest.
class FormPeer : public ControlPeer {
 public:
  explicit FormPeer(Form& form);
  ~FormPeer() override;
  void update(int property) override;
  void attach(FormPart& part) { parts_.push_back(&part); }
  void detach(FormPart& part);
  // Moves the window to an outer rectangle; showing it later keeps that place and size.
  void placeOuter(const Rect& outer);
  // The windowless control under a point of the client area that takes clicks, or nullptr.
  Control* controlAt(int x, int y) const;
  HWND hwnd() const { return hwnd_; }
  Form& form() const { return form_; }
  HBRUSH background() const { return brush_; }
  COLORREF backgroundColour() const;
  // Places every windowed control under `root` again (after a parent moved, hid or was disabled).
  void syncSubtree(Control& root);
  void invalidate();
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void paint(HDC dc);
  void paintTree(HDC dc, Control& c);
  void applyBounds();
  bool routeCommand(WPARAM wParam, LPARAM lParam);
  void reportSize();
  void applyFullScreen();
  Form& form_;
  HWND hwnd_ = nullptr;
  HBRUSH brush_ = nullptr;
  bool showing_ = false;
  bool placed_ = false;  // the outer rectangle was set by placeOuter
  int sizeReports_ = 0;
  Control* pressed_ = nullptr;  // the label under the left button while it is down
  // The window as it was before full screen.
  WINDOWPLACEMENT normalPlacement_{};
  LONG_PTR normalStyle_ = 0;
  bool inFullScreen_ = false;
  std::vector<FormPart*> parts_;
};

// The application's own window: it carries the application title and icon on the task bar and
// owns the main form, so that the forms get no task bar buttons of their own. nullptr until the
// program sets a title.
HWND ApplicationWindow();

// True for the top-level window of a form of this backend.
bool IsFormWindow(HWND hwnd);
// The peer of a form's top-level window, or nullptr for any other window.
FormPeer* PeerOfFormWindow(HWND hwnd);

// The peer behind a window handle of this backend (a child window of a form), or nullptr.
ChildPeer* PeerOfWindow(HWND hwnd);

FormPeer* PeerOfForm(Control& c);

}  // namespace ui::win32
