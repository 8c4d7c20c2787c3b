// Win32 peer of the text box: an edit that offers Enter to its model first. The dialog manager
// would otherwise press the default button, where a program may use Enter to move to the next field.
#include <windows.h>
#include <commctrl.h>

#include "platform/ui/text_box.h"
#include "platform/ui/win32/edit_win32.h"
#include "platform/ui/win32/peer_kinds.h"

namespace ui::win32 {

namespace {

constexpr UINT_PTR kSubclassId = 0x5442;  // "TB"

class TextBoxPeer : public EditPeer {
 public:
  explicit TextBoxPeer(TextBox& box)
      : EditPeer(box, WS_TABSTOP | ES_AUTOHSCROLL | (box.centred() ? ES_CENTER : 0)), box_(box) {
    if (hwnd()) SetWindowSubclass(hwnd(), KeyHook, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  }
  ~TextBoxPeer() override {
    if (hwnd()) RemoveWindowSubclass(hwnd(), KeyHook, kSubclassId);
  }

 private:
  static LRESULT CALLBACK KeyHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<TextBoxPeer*>(data);
    if (message == WM_GETDLGCODE && lParam) {
      auto* msg = reinterpret_cast<MSG*>(lParam);
      if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && self->box_.onKeyPress)
        return DefSubclassProc(hwnd, message, wParam, lParam) | DLGC_WANTMESSAGE;
    }
    if (message == WM_CHAR && wParam == VK_RETURN && self->box_.onKeyPress) {
      if (self->box_.onKeyPress('\r')) return 0;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
  }
  TextBox& box_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeTextBoxPeer(TextBox& box) { return std::make_unique<TextBoxPeer>(box); }

}  // namespace ui::win32
