// Win32 peer of the one-line edit, and the edit window the memo and the text box build on.
#include "platform/ui/win32/edit_win32.h"

#include "platform/ui/win32/peer_kinds.h"

namespace ui::win32 {

EditPeer::EditPeer(TextControl& t, DWORD style, DWORD exStyle) : ChildPeer(t, L"EDIT", style, exStyle), text_(t) {
  mirror();
}

void EditPeer::command(int code) {
  if (code != EN_CHANGE || !hwnd() || mirroring_) return;
  const int n = GetWindowTextLengthW(hwnd());
  std::wstring w(static_cast<size_t>(n) + 1, L'\0');
  GetWindowTextW(hwnd(), w.data(), n + 1);
  w.resize(static_cast<size_t>(n));
  text_.textChangedByUser(narrow(w));
}

void EditPeer::update(int property) {
  if (property == prop::kText) mirror();
  else if (property == prop::kReadOnly && hwnd())
    SendMessageW(hwnd(), EM_SETREADONLY, text_.readOnly(), 0);
  else ChildPeer::update(property);
}

HBRUSH EditPeer::colours(HDC dc) {
  // Text boxes keep the window colour, read-only or not.
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  SetTextColor(dc, GetSysColor(control_.effectivelyEnabled() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  return GetSysColorBrush(COLOR_WINDOW);
}

void EditPeer::mirror() {
  if (!hwnd()) return;
  mirroring_ = true;
  SetWindowTextW(hwnd(), DisplayText(text_.text()).c_str());
  if (text_.readOnly()) SendMessageW(hwnd(), EM_SETREADONLY, TRUE, 0);
  mirroring_ = false;
}

std::unique_ptr<ControlPeer> MakeEditPeer(Edit& edit) {
  return std::make_unique<EditPeer>(edit, WS_TABSTOP | ES_AUTOHSCROLL);
}

}  // namespace ui::win32
