// Win32 peer of the toolbar: a common-controls toolbar whose images come from picture files
// with magenta as the transparent colour; button commands and tooltip requests arrive through
// the form's window procedure.
#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "platform/ui/toolbar.h"
#include "platform/ui/win32/child_window_win32.h"
#include "platform/ui/win32/peer_kinds.h"

namespace ui::win32 {

namespace {

// Button command ids count up from here, one per entry in the model's button list, so button n
// (1-based) gets id kFirstToolId + n - 1; command and notified subtract it again, e.g. id 41002
// gives index 3.
constexpr int kFirstToolId = 41000;

// Rebuilds every button and the image list from the model each time the button list changes;
// clicks and tooltip requests reach it through command and notified, which turn a command id back
// into the model's 1-based button index.
class ToolbarPeer : public ChildPeer {
 public:
  explicit ToolbarPeer(Toolbar& tb)
      : ChildPeer(tb, TOOLBARCLASSNAMEW,
                  WS_CHILD | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER),
        tb_(tb) {
    if (hwnd()) speakFor(reinterpret_cast<HWND>(SendMessageW(hwnd(), TB_GETTOOLTIPS, 0, 0)));
    build();
  }
  ~ToolbarPeer() override {
    // The image list belongs to this peer; the toolbar does not destroy it when the window goes
    // away.
    if (images_) ImageList_Destroy(images_);
  }
  void update(int property) override {
    if (property == prop::kToolButtons) build();
    else ChildPeer::update(property);
  }
  void command(int code, int id) override {
    const int index = id - kFirstToolId + 1;
    // Only BN_CLICKED is acted on, and ids outside 1..button count are ignored. Separators take
    // ids too, so they are counted in this range.
    if (code == BN_CLICKED && index >= 1 && index <= static_cast<int>(tb_.buttons().size())) tb_.clickButton(index);
  }
  LRESULT notified(NMHDR* header) override {
    // Only tooltip text requests are answered; every other notification returns 0 untouched.
    if (header->code != TTN_GETDISPINFOW) return 0;
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    const int index = static_cast<int>(header->idFrom) - kFirstToolId + 1;
    if (index >= 1 && index <= static_cast<int>(tb_.buttons().size())) {
      // The text is kept in a member so the pointer handed to the tooltip stays valid after
      // return, until the next request overwrites it.
      tooltip_ = wide(tb_.buttons()[index - 1].tooltip);
      info->lpszText = tooltip_.data();
    }
    return 0;
  }

 private:
  void build() {
    HWND h = hwnd();
    if (!h) return;
    while (SendMessageW(h, TB_BUTTONCOUNT, 0, 0) > 0) SendMessageW(h, TB_DELETEBUTTON, 0, 0);
    // This has to be sent before any button is added, so the control knows the TBBUTTON layout.
    SendMessageW(h, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // A width or height of zero or less falls back to 16 pixels.
    const int w = tb_.imageWidth() > 0 ? tb_.imageWidth() : 16, hgt = tb_.imageHeight() > 0 ? tb_.imageHeight() : 16;
    if (images_) ImageList_Destroy(images_);
    // A 24-bit list with a mask: the magenta of the pictures becomes the mask, so the bar's
    // own background shows through.
    images_ = ImageList_Create(w, hgt, ILC_COLOR24 | ILC_MASK, 16, 4);
    // A picture wider than w adds several images, one per w pixels. A file that fails to load is
    // skipped, which moves the images of later files down by its count.
    for (const std::string& file : tb_.images()) {
      auto bmp = static_cast<HBITMAP>(
          LoadImageW(nullptr, wide(file).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
      if (!bmp) continue;
      ImageList_AddMasked(images_, bmp, RGB(255, 0, 255));
      DeleteObject(bmp);
    }
    SendMessageW(h, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_));
    SendMessageW(h, TB_SETBITMAPSIZE, 0, MAKELPARAM(w, hgt));
    std::vector<TBBUTTON> buttons;
    int index = 0;
    for (const ToolButton& b : tb_.buttons()) {
      TBBUTTON t{};
      t.idCommand = kFirstToolId + index++;
      if (b.separator) {
        t.fsStyle = BTNS_SEP;
        // For a separator, iBitmap holds its width in pixels rather than an image index.
        t.iBitmap = 6;
      } else {
        // Model image numbers start at 1 and image-list indexes at 0, so image 1 is index 0.
        t.iBitmap = b.image - 1;
        t.fsState = TBSTATE_ENABLED;
        t.fsStyle = BTNS_BUTTON;
      }
      buttons.push_back(t);
    }
    if (!buttons.empty())
      SendMessageW(h, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    SendMessageW(h, TB_AUTOSIZE, 0, 0);
    // Placement is synced after TB_AUTOSIZE, so it uses the size the bar has just worked out for
    // its new buttons.
    syncPlacement();
  }
  Toolbar& tb_;
  HIMAGELIST images_ = nullptr;
  std::wstring tooltip_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeToolbarPeer(Toolbar& bar) { return std::make_unique<ToolbarPeer>(bar); }

}  // namespace ui::win32
