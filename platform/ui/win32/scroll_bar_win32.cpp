// Win32 peer of the scroll bar: a scroll bar control whose requests (arrows, track, thumb) the
// form's window procedure hands back; the thumb moves the value only when it is released.
#include <windows.h>

#include "platform/ui/scroll_bar.h"
#include "platform/ui/win32/child_window_win32.h"
#include "platform/ui/win32/peer_kinds.h"

namespace ui::win32 {

namespace {

class ScrollBarPeer : public ChildPeer {
 public:
  explicit ScrollBarPeer(ScrollBar& bar)
      : ChildPeer(bar, L"SCROLLBAR", WS_CHILD | (bar.vertical() ? SBS_VERT : SBS_HORZ)), bar_(bar) {
    sync();
  }
  void update(int property) override {
    if (property == prop::kScroll) sync();
    else ChildPeer::update(property);
  }
  void scrolled(int code) override {
    int v = bar_.value();
    switch (code) {
      case SB_LINEUP: v -= bar_.smallChange(); break;
      case SB_LINEDOWN: v += bar_.smallChange(); break;
      case SB_PAGEUP: v -= bar_.largeChange(); break;
      case SB_PAGEDOWN: v += bar_.largeChange(); break;
      case SB_TOP: v = bar_.min(); break;
      case SB_BOTTOM: v = bar_.max(); break;
      case SB_THUMBPOSITION: {
        // While the thumb is dragged the picture stays; it moves when the thumb is released.
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_TRACKPOS;
        GetScrollInfo(hwnd(), SB_CTL, &si);
        v = si.nTrackPos;
        break;
      }
      default: return;
    }
    bar_.valueChangedByUser(v);
  }

 private:
  void sync() {
    if (!hwnd()) return;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_POS | SIF_PAGE | SIF_DISABLENOSCROLL;
    // The system's page size makes the thumb proportional; the range end then grows by it.
    si.nMin = bar_.min();
    si.nMax = bar_.max() + bar_.largeChange() - 1;
    si.nPage = static_cast<UINT>(bar_.largeChange());
    si.nPos = bar_.value();
    if (synced_ && si.nMin == shown_.nMin && si.nMax == shown_.nMax && si.nPage == shown_.nPage &&
        si.nPos == shown_.nPos)
      return;
    // Drawn with the next paint rather than at once: a page turn sets value, range and changes
    // one after the other, and drawing the bar at each of them took most of the turn's time.
    SetScrollInfo(hwnd(), SB_CTL, &si, FALSE);
    InvalidateRect(hwnd(), nullptr, FALSE);
    shown_ = si;
    synced_ = true;
  }
  ScrollBar& bar_;
  SCROLLINFO shown_{};
  bool synced_ = false;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeScrollBarPeer(ScrollBar& bar) { return std::make_unique<ScrollBarPeer>(bar); }

}  // namespace ui::win32
