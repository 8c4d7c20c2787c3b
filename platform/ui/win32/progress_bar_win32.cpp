// Win32 peer of the progress bar: a common-controls progress bar with the model's range and position.
#include <windows.h>
#include <commctrl.h>

#include "platform/ui/controls.h"
#include "platform/ui/win32/child_window_win32.h"
#include "platform/ui/win32/peer_kinds.h"

namespace ui::win32 {

namespace {

class ProgressBarPeer : public ChildPeer {
 public:
  explicit ProgressBarPeer(ProgressBar& p) : ChildPeer(p, PROGRESS_CLASSW, 0), bar_(p) { mirror(); }
  void update(int property) override {
    if (property == prop::kPosition) mirror();
    else ChildPeer::update(property);
  }

 private:
  void mirror() {
    if (!hwnd()) return;
    SendMessageW(hwnd(), PBM_SETRANGE32, static_cast<WPARAM>(bar_.min()), static_cast<LPARAM>(bar_.max()));
    SendMessageW(hwnd(), PBM_SETPOS, static_cast<WPARAM>(bar_.position()), 0);
  }
  ProgressBar& bar_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeProgressBarPeer(ProgressBar& bar) { return std::make_unique<ProgressBarPeer>(bar); }

}  // namespace ui::win32
