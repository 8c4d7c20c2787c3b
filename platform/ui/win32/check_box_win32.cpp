// Win32 peer of the check box: not an automatic box; the model toggles on click and the peer
// mirrors it.
#include <windows.h>

#include "platform/ui/controls.h"
#include "platform/ui/win32/child_window_win32.h"
#include "platform/ui/win32/peer_kinds.h"

namespace ui::win32 {

namespace {

class CheckBoxPeer : public ChildPeer {
 public:
  explicit CheckBoxPeer(CheckBox& b) : ChildPeer(b, L"BUTTON", WS_TABSTOP | BS_CHECKBOX), box_(b) { mirror(); }
  void command(int code) override {
    if (code == BN_CLICKED) box_.click();
  }
  void update(int property) override {
    if (property == prop::kChecked) mirror();
    else ChildPeer::update(property);
  }

 private:
  void mirror() {
    if (hwnd()) SendMessageW(hwnd(), BM_SETCHECK, box_.checked() ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  CheckBox& box_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeCheckBoxPeer(CheckBox& box) { return std::make_unique<CheckBoxPeer>(box); }

}  // namespace ui::win32
