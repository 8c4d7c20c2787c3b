// Win32 peer of the status bar: a common-controls status window with one part per panel.
#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "platform/ui/status_bar.h"
#include "platform/ui/win32/peer_kinds.h"
#include "platform/ui/win32/win32_peers.h"

namespace ui::win32 {

namespace {

class StatusBarPeer : public ChildPeer {
 public:
  explicit StatusBarPeer(StatusBar& sb)
      : ChildPeer(sb, STATUSCLASSNAMEW, WS_CHILD | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER), sb_(sb) {
    sync();
  }
  void update(int property) override {
    if (property == prop::kPanels) sync();
    else ChildPeer::update(property);
  }

 private:
  void sync() {
    HWND h = hwnd();
    if (!h) return;
    std::vector<int> edges;
    int x = 0;
    for (int w : sb_.panelWidths()) {
      x += w;
      edges.push_back(w < 0 ? -1 : x);
    }
    if (edges.empty()) return;
    SendMessageW(h, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    for (int i = 1; i <= sb_.panelCount(); ++i)
      SendMessageW(h, SB_SETTEXTW, static_cast<WPARAM>(i - 1), reinterpret_cast<LPARAM>(wide(sb_.panelText(i)).c_str()));
  }
  StatusBar& sb_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeStatusBarPeer(Control& c) {
  return std::make_unique<StatusBarPeer>(static_cast<StatusBar&>(c));
}

}  // namespace ui::win32
