// Win32 peer of the button: a push button, the default one drawn as such.
#include <windows.h>

#include "platform/ui/controls.h"
#include "platform/ui/win32/child_window_win32.h"
#include "platform/ui/win32/peer_kinds.h"

namespace ui::win32 {

namespace {

class ButtonPeer : public ChildPeer {
 public:
  // The default flag picks the push-button style at creation; BS_DEFPUSHBUTTON gives the button
  // the default button's heavier frame.
  explicit ButtonPeer(Button& b)
      : ChildPeer(b, L"BUTTON", WS_TABSTOP | (b.isDefault() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON)), button_(b) {}
  void command(int code) override {
    if (code == BN_CLICKED) button_.click();
  }
  void update(int property) override {
    // A change of the default flag is applied in place with BM_SETSTYLE and redrawn at once
    // (TRUE). The hwnd() test covers a peer whose creation found no form. Other properties go to
    // the base peer.
    if (property == prop::kDefault && hwnd()) {
      SendMessageW(hwnd(), BM_SETSTYLE, button_.isDefault() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
      return;
    }
    ChildPeer::update(property);
  }

 private:
  Button& button_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeButtonPeer(Button& button) { return std::make_unique<ButtonPeer>(button); }

}  // namespace ui::win32
