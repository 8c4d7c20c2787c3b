// The peer of a form: its top-level window, the parts of the form that hear its messages, and the
// windowless controls it draws.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/win32/drawing_win32.h"
#include "platform/ui/win32/window_win32.h"

namespace ui::win32 {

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
class FormPeer : public WindowPeer {
 public:
  explicit FormPeer(Form& form);
  ~FormPeer() override;
  void update(int property) override;
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;
  void attach(FormPart& part) { parts_.push_back(&part); }
  void detach(FormPart& part);
  // Moves the window to an outer rectangle; showing it later keeps that place and size.
  void placeOuter(const Rect& outer);
  // The windowless control under a point of the client area that takes clicks, or nullptr.
  Control* controlAt(int x, int y) const;
  Form& form() const { return form_; }
  HBRUSH background() const { return brush_; }
  COLORREF backgroundColour() const;
  // Places every windowed control under `root` again (after a parent moved, hid or was disabled).
  void syncSubtree(Control& root);
  void invalidate();

 private:
  void paint(HDC dc);
  void paintTree(HDC dc, Control& c);
  void applyBounds();
  bool routeCommand(WPARAM wParam, LPARAM lParam);
  void reportSize();
  void applyFullScreen();
  Form& form_;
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

// The peer of a control without a window that its form draws (a label, a group box): a change
// repaints the form, and one that moves, hides or is disabled takes its windowed children with it.
class DrawnPeer : public ControlPeer {
 public:
  explicit DrawnPeer(Control& c) : control_(c) {}
  void update(int property) override;
  // Draws the control into the form's device context, in form coordinates.
  virtual void paint(HDC dc) = 0;

 protected:
  // Selects the control's font and text colour; returns its rectangle in the form.
  RECT prepare(HDC dc) const;
  Control& control_;
};

// The peer of a form's top-level window, or nullptr for any other window.
FormPeer* PeerOfFormWindow(HWND hwnd);
// The peer of the control's form, or nullptr while the form has none.
FormPeer* PeerOfForm(Control& c);

}  // namespace ui::win32
