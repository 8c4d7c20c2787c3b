// Win32 peer of the status bar: a common-controls status window with one part per panel.
#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/status_bar.h"
#include "platform/ui/win32/child_window_win32.h"
#include "platform/ui/win32/peer_kinds.h"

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
    // Only what changed is sent: the status window draws itself at once for every text it gets,
    // and a page turn changes the text of one panel.
    if (edges != edges_) {
      SendMessageW(h, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
      edges_ = edges;
      texts_.clear();
    }
    texts_.resize(static_cast<size_t>(sb_.panelCount()));
    for (int i = 1; i <= sb_.panelCount(); ++i) {
      std::wstring text = wide(sb_.panelText(i));
      if (texts_[i - 1] && *texts_[i - 1] == text) continue;
      SendMessageW(h, SB_SETTEXTW, static_cast<WPARAM>(i - 1), reinterpret_cast<LPARAM>(text.c_str()));
      texts_[i - 1] = std::move(text);
    }
  }
  StatusBar& sb_;
  std::vector<int> edges_;                          // as last sent
  std::vector<std::optional<std::wstring>> texts_;  // as last sent, by panel
};

}  // namespace

std::unique_ptr<ControlPeer> MakeStatusBarPeer(StatusBar& bar) { return std::make_unique<StatusBarPeer>(bar); }

}  // namespace ui::win32
