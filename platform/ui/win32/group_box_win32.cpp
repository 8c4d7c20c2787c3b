// Win32 peer of the group box: an etched frame with its caption, drawn by its form.
#include <windows.h>

#include "platform/ui/controls.h"
#include "platform/ui/win32/form_win32.h"
#include "platform/ui/win32/peer_kinds.h"

namespace ui::win32 {

namespace {

class GroupBoxPeer : public DrawnPeer {
 public:
  explicit GroupBoxPeer(GroupBox& box) : DrawnPeer(box) {}
  void paint(HDC dc) override {
    FormPeer* form = PeerOfForm(control_);
    if (!form) return;
    const RECT r = prepare(dc);
    const std::wstring text = DisplayText(control_.caption());
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    RECT frame = r;
    frame.top += tm.tmHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (text.empty()) return;
    // The caption interrupts the frame on the form's own background.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, form->backgroundColour());
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    RECT caption{r.left + 8, r.top, r.left + 8 + size.cx + 4, r.top + tm.tmHeight};
    FillRect(dc, &caption, form->background());
    caption.left += 2;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &caption, DT_NOPREFIX | DT_SINGLELINE);
  }
};

}  // namespace

std::unique_ptr<ControlPeer> MakeGroupBoxPeer(GroupBox& box) { return std::make_unique<GroupBoxPeer>(box); }

}  // namespace ui::win32
