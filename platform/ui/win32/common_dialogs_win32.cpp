// Win32 peer of the common dialogs: open and save through the common file dialogs, the printer
// dialog, and a form's image printed as one page (labels and the pictures the form shows, at
// the form's natural size).
#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/win32/form_win32.h"
#include "platform/ui/win32/peer_kinds.h"
#include "platform/ui/win32/picture_box_win32.h"

namespace ui::win32 {

namespace {

std::wstring FilterText(const std::string& filter) {
  std::wstring w = wide(filter);
  for (auto& c : w)
    if (c == L'|') c = L'\0';
  w.push_back(L'\0');
  w.push_back(L'\0');
  return w;
}

// Draws `root`'s controls in form coordinates times `scale`.
void PrintTree(HDC dc, Control& root, double scale) {
  for (Control* c : root.children()) {
    if (!c->visible()) continue;
    const Rect b = c->boundsInForm();
    RECT r{static_cast<int>(b.left * scale), static_cast<int>(b.top * scale), static_cast<int>(b.right() * scale),
           static_cast<int>(b.bottom() * scale)};
    if (auto* box = dynamic_cast<PictureBox*>(c)) {
      DrawPicture(dc, *box, r.left, r.top, r.right - r.left, r.bottom - r.top);
    } else if (auto* label = dynamic_cast<Label*>(c)) {
      if (!label->transparent()) {
        HBRUSH brush = CreateSolidBrush(SystemColour(label->colour()));
        FillRect(dc, &r, brush);
        DeleteObject(brush);
      }
      Font f = label->font();
      LOGFONTW lf{};
      lf.lfHeight = -static_cast<LONG>((f.height ? f.height : MulDiv(f.size, 96, 72)) * scale);
      lf.lfWeight = f.bold ? FW_BOLD : FW_NORMAL;
      lf.lfCharSet = static_cast<BYTE>(f.charset);
      const std::wstring face = wide(f.name);
      lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
      HFONT font = CreateFontIndirectW(&lf);
      HGDIOBJ old = SelectObject(dc, font);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, SystemColour(f.color));
      // The text stays inside the label: a long path is cut at the label's right edge.
      std::wstring text = DisplayText(label->caption());
      DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_NOPREFIX | DT_SINGLELINE);
      SelectObject(dc, old);
      DeleteObject(font);
    }
    PrintTree(dc, *c, scale);
  }
}

class CommonDialogPeerImpl : public CommonDialogPeer {
 public:
  explicit CommonDialogPeerImpl(CommonDialog& d) : d_(d) {}
  bool showFile(FileDialogOptions& options) override {
    std::wstring filter = FilterText(options.filter);
    std::vector<wchar_t> name(4096, L'\0');
    std::wstring preset = wide(options.fileName);
    if (preset.size() < name.size()) std::copy(preset.begin(), preset.end(), name.begin());
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    FormPeer* form = PeerOfForm(d_);
    ofn.hwndOwner = form ? form->hwnd() : nullptr;
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = name.data();
    ofn.nMaxFile = static_cast<DWORD>(name.size());
    ofn.Flags = OFN_HIDEREADONLY | (options.save ? OFN_PATHMUSTEXIST : OFN_FILEMUSTEXIST);
    const BOOL ok = options.save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
    if (!ok) return false;
    options.fileName = narrow(name.data());
    return true;
  }
  bool printForm(Form& form, std::uint32_t flags) override {
    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd;
    FormPeer* owner = PeerOfForm(d_);
    pd.hwndOwner = owner ? owner->hwnd() : nullptr;
    pd.Flags = flags | PD_RETURNDC;
    if (!PrintDlgW(&pd) || !pd.hDC) return false;
    HDC dc = pd.hDC;
    // The form is drawn at its natural size: its pixels are screen pixels at 96 per inch.
    const double scale = GetDeviceCaps(dc, LOGPIXELSX) / 96.0;
    DOCINFOW doc{};
    doc.cbSize = sizeof doc;
    const std::wstring title = wide(form.caption().empty() ? form.name() : form.caption());
    doc.lpszDocName = title.c_str();
    bool ok = StartDocW(dc, &doc) > 0;
    if (ok) {
      ok = StartPage(dc) > 0;
      if (ok) {
        PrintTree(dc, form, scale);
        ok = EndPage(dc) > 0;
      }
      if (ok) EndDoc(dc);
      else AbortDoc(dc);
    }
    DeleteDC(dc);
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
    return ok;
  }

 private:
  CommonDialog& d_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeCommonDialogPeer(CommonDialog& dialog) {
  return std::make_unique<CommonDialogPeerImpl>(dialog);
}

}  // namespace ui::win32
