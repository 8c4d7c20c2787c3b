// Win32 peer of the label: drawn by its form (background, border, aligned and wrapped text); the
// form delivers the clicks on it.
#include <windows.h>

#include "platform/ui/controls.h"
#include "platform/ui/win32/form_win32.h"
#include "platform/ui/win32/peer_kinds.h"

namespace ui::win32 {

namespace {

// Paints inside the rectangle prepare returns in three steps, each drawn over the last: the
// background fill (skipped when transparent), then the black border, then the aligned text. It
// keeps its own Label reference beside control_ so it can read the label's own properties.
class LabelPeer : public DrawnPeer {
 public:
  explicit LabelPeer(Label& label) : DrawnPeer(label), label_(label) {}
  void paint(HDC dc) override {
    RECT r = prepare(dc);
    const std::wstring text = DisplayText(label_.caption());
    if (label_.transparent()) {
      SetBkMode(dc, TRANSPARENT);
    } else {
      const COLORREF back = SystemColour(label_.colour());
      SetBkMode(dc, OPAQUE);
      SetBkColor(dc, back);
      // The brush is made and deleted on every paint. The same colour goes to SetBkColor so that
      // opaque text cells match the fill.
      HBRUSH brush = CreateSolidBrush(back);
      FillRect(dc, &r, brush);
      DeleteObject(brush);
    }
    if (label_.border()) {
      FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      // Shrinks the rectangle so the text cannot overwrite the frame: 0,0,100,20 becomes
      // 1,1,99,19.
      InflateRect(&r, -1, -1);
    }
    UINT flags = DT_NOPREFIX;
    flags |= label_.alignment() == Alignment::Centre ? DT_CENTER
             : label_.alignment() == Alignment::Right ? DT_RIGHT
                                                      : DT_LEFT;
    if (label_.wordWrap()) flags |= DT_WORDBREAK;
    // DT_VCENTER works only together with DT_SINGLELINE, so a caption holding a newline keeps its
    // lines and starts at the top. A single-line centred caption is not wrapped even when word
    // wrap is set.
    if (label_.centredVertically() && text.find(L'\n') == std::wstring::npos) flags |= DT_VCENTER | DT_SINGLELINE;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, flags);
  }

 private:
  Label& label_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeLabelPeer(Label& label) { return std::make_unique<LabelPeer>(label); }

}  // namespace ui::win32
