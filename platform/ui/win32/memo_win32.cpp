// Win32 peer of the memo: a multi-line edit whose scroll bars and wrapping follow the model.
#include <windows.h>

#include "platform/ui/controls.h"
#include "platform/ui/win32/edit_win32.h"
#include "platform/ui/win32/peer_kinds.h"

namespace ui::win32 {

namespace {

DWORD MemoStyle(const Memo& m) {
  DWORD style = WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
  if (m.scrollBars() == ScrollBars::Vertical || m.scrollBars() == ScrollBars::Both) style |= WS_VSCROLL;
  if (m.scrollBars() == ScrollBars::Horizontal || m.scrollBars() == ScrollBars::Both) style |= WS_HSCROLL;
  if (!m.wordWrap()) style |= ES_AUTOHSCROLL;
  if (m.readOnly()) style |= ES_READONLY;
  return style;
}

class MemoPeer : public EditPeer {
 public:
  explicit MemoPeer(Memo& m) : EditPeer(m, MemoStyle(m)), memo_(m) {}
  void update(int property) override {
    if (property == prop::kScrollBars || property == prop::kWordWrap) {
      // Scroll bars and wrapping are fixed when the window is made.
      recreate(MemoStyle(memo_), WS_EX_CLIENTEDGE);
      mirror();
      return;
    }
    EditPeer::update(property);
  }

 private:
  Memo& memo_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeMemoPeer(Memo& memo) { return std::make_unique<MemoPeer>(memo); }

}  // namespace ui::win32
