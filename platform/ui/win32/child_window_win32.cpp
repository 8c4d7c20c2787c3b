// The peer of a control with a child window of its own: made at the control's place in its
// form, shown, moved and enabled as the model and its parents say.
#include "platform/ui/win32/child_window_win32.h"

#include "platform/ui/win32/form_win32.h"

namespace ui::win32 {

ChildPeer* ChildPeerOfWindow(HWND hwnd) { return dynamic_cast<ChildPeer*>(PeerOfWindow(hwnd)); }

ChildPeer::ChildPeer(Control& control, const wchar_t* windowClass, DWORD style, DWORD exStyle)
    : control_(control), class_(windowClass), style_(style), exStyle_(exStyle) {
  create();
}

void ChildPeer::create() {
  FormPeer* form = PeerOfForm(control_);
  if (!form) return;
  Rect r = control_.boundsInForm();
  std::wstring text = wide(control_.caption());
  // Every child gets its own id, so that drivers and the dialog manager can tell them apart.
  static int nextId = 100;
  if (!id_) id_ = nextId++;
  bind(CreateWindowExW(exStyle_, class_, text.c_str(), WS_CHILD | WS_CLIPSIBLINGS | style_, r.left, r.top, r.width,
                       r.height, form->hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)),
                       GetModuleHandleW(nullptr), nullptr));
  if (!hwnd()) return;
  SendMessageW(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle(control_.font())), FALSE);
  syncPlacement();
}

void ChildPeer::recreate(DWORD style, DWORD exStyle) {
  destroyWindow();
  style_ = style;
  exStyle_ = exStyle;
  create();
}

void ChildPeer::syncPlacement() {
  if (!hwnd()) return;
  bool visible = true, enabled = true;
  for (const Control* c = &control_; c && c->parent(); c = c->parent()) {
    visible = visible && c->visible();
    enabled = enabled && c->enabled();
  }
  Rect r = control_.boundsInForm();
  // Docked bars lie above the other children, which may reach under them until laid out again.
  const bool docked = control_.dock() != Dock::None;
  SetWindowPos(hwnd(), docked ? HWND_TOP : nullptr, r.left, r.top, r.width, r.height,
               (docked ? 0 : SWP_NOZORDER) | SWP_NOACTIVATE);
  EnableWindow(hwnd(), enabled);
  ShowWindow(hwnd(), visible ? SW_SHOWNA : SW_HIDE);
}

void ChildPeer::update(int property) {
  if (!hwnd()) return;
  switch (property) {
    case prop::kCaption: SetWindowTextW(hwnd(), wide(control_.caption()).c_str()); break;
    case prop::kBounds:
    case prop::kVisible:
    case prop::kEnabled: syncPlacement(); break;
    case prop::kFont:
      SendMessageW(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle(control_.font())), TRUE);
      break;
    default: break;
  }
}

void ChildPeer::setFocus() {
  if (hwnd()) SetFocus(hwnd());
}

HBRUSH ChildPeer::colours(HDC dc) {
  FormPeer* form = PeerOfForm(control_);
  if (!form) return nullptr;
  SetBkColor(dc, form->backgroundColour());
  SetTextColor(dc, SystemColour(control_.font().color));
  return form->background();
}

}  // namespace ui::win32
