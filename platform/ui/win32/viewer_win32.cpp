// Win32 peers of the viewer's controls. The form's window is subclassed once to route the menu,
// toolbar and scroll-bar notifications and to report the window's placement; pictures are
// decoded by the system's picture loader (here or ahead of time by the viewer's page cache) and
// drawn by the frame that holds them, so the frame clips its inner picture as a picture box does.
#include "platform/ui/win32/viewer_win32.h"

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include <map>
#include <vector>

#include "platform/ui/viewer_controls.h"
#include "platform/ui/win32/picture_decode.h"
#include "platform/ui/win32/win32_peers.h"

namespace ui::win32 {

namespace {

// The id of the form subclass. The text box's edit subclass uses it too, but with a different
// callback, so each callback and id pair stays distinct.
constexpr UINT_PTR kHookId = 0x5647;  // "VG"
// Menu command ids count up from here in the order build appends items, restarting at each
// rebuild.
constexpr UINT kFirstMenuId = 40000;
// The first toolbar command id; a command's id minus this, plus 1, is the model's button index.
constexpr UINT kFirstToolId = 41000;

// What the form's subclass routes, per form window.
struct FormRoutes {
  // Command id to menu item, cleared and refilled by each menu build.
  std::map<UINT, MenuItem*> menus;
  // Toolbar window to its model, used both for button commands and for tooltip text.
  std::map<HWND, Toolbar*> toolbars;
  // Scroll-bar window to its model, matched against the lParam of WM_HSCROLL and WM_VSCROLL.
  std::map<HWND, ScrollBar*> bars;
  // Receives size and move reports; stays null until a placement peer registers.
  WindowPlacement* placement = nullptr;
};
// One entry per hooked form window: RoutesOf adds it and WM_NCDESTROY erases it.
std::map<HWND, FormRoutes>& Routes() {
  static std::map<HWND, FormRoutes> routes;
  return routes;
}

// Reports the outer rectangle in screen coordinates together with the client size; because a
// client rectangle starts at 0,0, its right and bottom are its width and height.
void ReportPlacement(HWND hwnd, FormRoutes& r) {
  if (!r.placement) return;
  RECT outer{}, client{};
  GetWindowRect(hwnd, &outer);
  GetClientRect(hwnd, &client);
  r.placement->reported(Rect{outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top},
                        Size{client.right, client.bottom});
}

// Turns a scroll code into a new value, e.g. value 40 with small change 5 and SB_LINEUP gives 35.
// No clamping is done here, and codes not listed, such as thumb tracking and end of scroll, report
// nothing.
void Scrolled(ScrollBar& bar, int code) {
  int v = bar.value();
  switch (code) {
    case SB_LINEUP: v -= bar.smallChange(); break;
    case SB_LINEDOWN: v += bar.smallChange(); break;
    case SB_PAGEUP: v -= bar.largeChange(); break;
    case SB_PAGEDOWN: v += bar.largeChange(); break;
    case SB_TOP: v = bar.min(); break;
    case SB_BOTTOM: v = bar.max(); break;
    default: return;
  }
  bar.valueChangedByUser(v);
}

// Messages for a window with no routes, and those this hook does not handle, go on to the next
// procedure.
LRESULT CALLBACK FormHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  auto it = Routes().find(hwnd);
  if (it != Routes().end()) {
    FormRoutes& r = it->second;
    switch (message) {
      case WM_COMMAND:
        // Menu commands arrive with lParam 0 and notification code 0; accelerators carry code 1
        // and so are not treated as menu clicks.
        if (lParam == 0 && HIWORD(wParam) == 0) {
          auto m = r.menus.find(LOWORD(wParam));
          if (m != r.menus.end()) {
            m->second->click();
            return 0;
          }
        } else if (auto t = r.toolbars.find(reinterpret_cast<HWND>(lParam)); t != r.toolbars.end()) {
          // The command comes from a registered toolbar's window, e.g. id 41000 clicks button 1.
          t->second->clickButton(static_cast<int>(LOWORD(wParam)) - static_cast<int>(kFirstToolId) + 1);
          return 0;
        }
        break;
      case WM_NOTIFY: {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (hdr->code == TTN_GETDISPINFOW) {
          auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
          const int index = static_cast<int>(hdr->idFrom) - static_cast<int>(kFirstToolId) + 1;
          // The text comes from the first registered toolbar whose button count reaches the index.
          for (auto& [tbHwnd, tb] : r.toolbars) {
            if (index >= 1 && index <= static_cast<int>(tb->buttons().size())) {
              // The string is static so the pointer given to the tooltip outlives this call; every
              // request shares it.
              static std::wstring text;
              text = Widen(tb->buttons()[index - 1].tooltip);
              info->lpszText = const_cast<wchar_t*>(text.c_str());
              return 0;
            }
          }
        }
        break;
      }
      case WM_HSCROLL:
      case WM_VSCROLL: {
        auto b = r.bars.find(reinterpret_cast<HWND>(lParam));
        if (b == r.bars.end()) break;
        const int code = LOWORD(wParam);
        // While the thumb is dragged the picture stays; it moves when the thumb is released.
        if (code == SB_THUMBPOSITION) {
          // The final position is read as the 32-bit track position, because the position carried
          // in wParam has only 16 bits.
          SCROLLINFO si{};
          si.cbSize = sizeof si;
          si.fMask = SIF_TRACKPOS;
          GetScrollInfo(b->first, SB_CTL, &si);
          b->second->valueChangedByUser(si.nTrackPos);
        } else {
          Scrolled(*b->second, code);
        }
        // Scroll messages from registered bars are consumed here and not passed on.
        return 0;
      }
      case WM_SIZE:
      case WM_MOVE:
        // After the report, processing goes on, so the form still gets its default handling.
        ReportPlacement(hwnd, r);
        break;
      case WM_GETMINMAXINFO:
        break;
      case WM_NCDESTROY:
        // At the window's last message the hook is removed and its routes erased, so a later
        // window with the same handle starts with empty routes.
        RemoveWindowSubclass(hwnd, FormHook, kHookId);
        Routes().erase(hwnd);
        break;
      default: break;
    }
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

// The routes of a control's form, hooking the form's window the first time.
FormRoutes* RoutesOf(Control& c, HWND* formHwnd = nullptr) {
  // Returns null when the control has no form peer or the form has no window yet, so callers then
  // register nothing.
  FormPeer* form = PeerOfForm(c);
  if (!form || !form->hwnd()) return nullptr;
  HWND hwnd = form->hwnd();
  if (formHwnd) *formHwnd = hwnd;
  if (!Routes().count(hwnd)) {
    // The empty entry is created before subclassing, so the hook finds routes from its first
    // message.
    Routes()[hwnd];
    SetWindowSubclass(hwnd, FormHook, kHookId, 0);
  }
  return &Routes()[hwnd];
}

// ---------------------------------------------------------------- menu

class MenuBarPeer : public ControlPeer {
 public:
  // Builds at construction; while the form has no window, build does nothing.
  explicit MenuBarPeer(MenuBar& bar) : bar_(bar) { build(); }
  ~MenuBarPeer() override {
    if (menu_) DestroyMenu(menu_);
  }
  void update(int property) override {
    // Rebuilds the whole menu when its contents or a caption change.
    if (property == viewerprop::kMenu || property == prop::kCaption) build();
  }
  void build() {
    HWND formHwnd = nullptr;
    FormRoutes* r = RoutesOf(bar_, &formHwnd);
    if (!r) return;
    // The old menu is destroyed only after the new one is set on the window, so the window never
    // holds a destroyed menu; destroying it also destroys the popups appended to it.
    HMENU old = menu_;
    menu_ = CreateMenu();
    UINT id = kFirstMenuId;
    // Ids restart with the mapping, e.g. two items in the first popup get 40000 and 40001, and the
    // first item of the next popup gets 40002.
    r->menus.clear();
    for (Control* top : bar_.children()) {
      HMENU popup = CreatePopupMenu();
      for (Control* child : top->children()) {
        auto* item = dynamic_cast<MenuItem*>(child);
        // Children that are not menu items are skipped; separators get no id and no mapping.
        if (!item) continue;
        if (item->separator()) {
          AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
        } else {
          AppendMenuW(popup, MF_STRING, id, Widen(item->caption()).c_str());
          r->menus[id++] = item;
        }
      }
      AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), Widen(top->caption()).c_str());
    }
    SetMenu(formHwnd, menu_);
    DrawMenuBar(formHwnd);
    if (old) DestroyMenu(old);
  }

 private:
  MenuBar& bar_;
  HMENU menu_ = nullptr;
};

// Menu items are built by their bar; a caption change rebuilds it.
class MenuItemPeer : public ControlPeer {
 public:
  explicit MenuItemPeer(MenuItem& item) : item_(item) {}
  void update(int property) override {
    if (property != prop::kCaption) return;
    // Walks up to the nearest menu bar and rebuilds it whole. If there is none, or its peer is not
    // a MenuBarPeer, nothing happens.
    for (Control* c = item_.parent(); c; c = c->parent())
      if (auto* bar = dynamic_cast<MenuBar*>(c)) {
        if (auto* p = dynamic_cast<MenuBarPeer*>(bar->peer())) p->build();
        return;
      }
  }

 private:
  MenuItem& item_;
};

// ---------------------------------------------------------------- toolbar and status bar

class ToolbarPeer : public ChildPeer {
 public:
  explicit ToolbarPeer(Toolbar& tb)
      : ChildPeer(tb, TOOLBARCLASSNAMEW,
                  WS_CHILD | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER),
        tb_(tb) {
    // Registration comes before build, so the form hook routes this bar's clicks and tooltips;
    // without a form window the bar is never registered.
    if (FormRoutes* r = RoutesOf(tb)) r->toolbars[hwnd()] = &tb;
    build();
  }
  ~ToolbarPeer() override {
    if (images_) ImageList_Destroy(images_);
  }
  void update(int property) override {
    if (property == viewerprop::kButtons) build();
    else ChildPeer::update(property);
  }

 private:
  void build() {
    HWND h = hwnd();
    if (!h) return;
    while (SendMessageW(h, TB_BUTTONCOUNT, 0, 0) > 0) SendMessageW(h, TB_DELETEBUTTON, 0, 0);
    SendMessageW(h, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    const int w = tb_.imageWidth() > 0 ? tb_.imageWidth() : 16, hgt = tb_.imageHeight() > 0 ? tb_.imageHeight() : 16;
    if (images_) ImageList_Destroy(images_);
    images_ = ImageList_Create(w, hgt, ILC_COLOR24 | ILC_MASK, 16, 4);
    for (const std::string& file : tb_.images()) {
      // A file may hold one picture or a strip of several side by side; magenta is transparent.
      auto bmp = static_cast<HBITMAP>(LoadImageW(nullptr, Widen(file).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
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
      // Every entry takes an id, separators included, so the id-to-index sum counts separators.
      t.idCommand = static_cast<int>(kFirstToolId) + index++;
      if (b.separator) {
        t.fsStyle = BTNS_SEP;
        // For a separator, iBitmap is its width in pixels.
        t.iBitmap = 6;
      } else {
        // Model image 1 is list index 0.
        t.iBitmap = b.image - 1;
        t.fsState = TBSTATE_ENABLED;
        t.fsStyle = BTNS_BUTTON;
      }
      buttons.push_back(t);
    }
    if (!buttons.empty())
      SendMessageW(h, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    SendMessageW(h, TB_AUTOSIZE, 0, 0);
    syncPlacement();
  }
  Toolbar& tb_;
  HIMAGELIST images_ = nullptr;
};

// Sends every part edge and every panel text on each sync.
class StatusBarPeer : public ChildPeer {
 public:
  explicit StatusBarPeer(StatusBar& sb)
      : ChildPeer(sb, STATUSCLASSNAMEW, WS_CHILD | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER), sb_(sb) {
    sync();
  }
  void update(int property) override {
    if (property == viewerprop::kPanels) sync();
    else ChildPeer::update(property);
  }

 private:
  void sync() {
    HWND h = hwnd();
    if (!h) return;
    std::vector<int> edges;
    int x = 0;
    // Edges are running totals of the widths, e.g. 100, 50, -1 gives 100, 150, -1; a part with
    // edge -1 runs to the window's right edge.
    for (int w : sb_.panelWidths()) {
      x += w;
      edges.push_back(w < 0 ? -1 : x);
    }
    // With no widths nothing is sent, not even the texts.
    if (edges.empty()) return;
    SendMessageW(h, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    for (int i = 1; i <= sb_.panelCount(); ++i)
      SendMessageW(h, SB_SETTEXTW, static_cast<WPARAM>(i - 1), reinterpret_cast<LPARAM>(Widen(sb_.panelText(i)).c_str()));
  }
  StatusBar& sb_;
};

// ---------------------------------------------------------------- pictures

// Picture boxes that hold other picture boxes (the frame) get a window; the others draw into
// their parent frame's window, or into their own when they stand alone.
class PictureWindowPeer;

// Holds one decoded picture and paints it into a given DC. With a host window it repaints that
// window; without one, it asks its parent frame's peer to repaint.
class PicturePeerImpl : public PicturePeer {
 public:
  explicit PicturePeerImpl(PictureBox& box) : box_(box) {}
  bool loadPicture(const std::string& path, Size& size) override {
    // The same file, unchanged in size and write time, is not decoded again (a resize redraws
    // the page it already shows).
    WIN32_FILE_ATTRIBUTE_DATA stamp{};
    // False for an empty path or when the attributes cannot be read, so a cached picture is reused
    // only for a file that can be read.
    const bool stamped = !path.empty() && GetFileAttributesExW(Widen(path).c_str(), GetFileExInfoStandard, &stamp);
    // Reuse needs a picture, the same path, and the same size and write time as when it was
    // decoded.
    if (picture_ && stamped && path == path_ && SameStamp(stamp, stamp_)) {
      size = Size{picture_->width, picture_->height};
      repaintHost();
      return true;
    }
    // The old picture is dropped before decoding: a failed decode leaves the box empty and returns
    // false, while an empty path clears it and returns true.
    picture_.reset();
    path_.clear();
    if (!path.empty()) {
      auto p = DecodePictureFile(path);
      if (!p) {
        repaintHost();
        return false;
      }
      size = Size{p->width, p->height};
      picture_ = std::move(p);
      path_ = path;
      stamp_ = stamp;
    }
    repaintHost();
    return true;
  }
  // A page decoded ahead by the viewer's cache, which checked its file at the turn.
  bool showPicture(std::shared_ptr<const PictureData> picture) override {
    // Only pictures from the system decoder are accepted; any other kind returns false and keeps
    // the current picture.
    auto p = std::dynamic_pointer_cast<const SystemPicture>(picture);
    if (!p) return false;
    picture_ = std::move(p);
    // The path is cleared so that a later loadPicture of any file decodes again rather than
    // reusing this picture.
    path_.clear();
    repaintHost();
    return true;
  }
  static bool SameStamp(const WIN32_FILE_ATTRIBUTE_DATA& a, const WIN32_FILE_ATTRIBUTE_DATA& b) {
    return a.nFileSizeLow == b.nFileSizeLow && a.nFileSizeHigh == b.nFileSizeHigh &&
           a.ftLastWriteTime.dwLowDateTime == b.ftLastWriteTime.dwLowDateTime &&
           a.ftLastWriteTime.dwHighDateTime == b.ftLastWriteTime.dwHighDateTime;
  }
  void update(int) override { repaintHost(); }
  // When stretching, the whole picture is scaled into w by h; otherwise it is drawn at its own
  // size from x,y and w and h are not used.
  void paint(HDC dc, int x, int y, int w, int h) const {
    if (!picture_) return;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, picture_->bitmap());
    if (box_.stretch()) {
      SetStretchBltMode(dc, HALFTONE);
      StretchBlt(dc, x, y, w, h, mem, 0, 0, picture_->width, picture_->height, SRCCOPY);
    } else {
      BitBlt(dc, x, y, picture_->width, picture_->height, mem, 0, 0, SRCCOPY);
    }
    SelectObject(mem, old);
    DeleteDC(mem);
  }
  const SystemPicture* picture() const { return picture_.get(); }
  void setHost(HWND hwnd) { host_ = hwnd; }
  void repaintHost();

 protected:
  PictureBox& box_;
  std::shared_ptr<const SystemPicture> picture_;
  std::string path_;
  WIN32_FILE_ATTRIBUTE_DATA stamp_{};
  // Set only for the picture a window peer draws itself.
  HWND host_ = nullptr;
};

const wchar_t kPictureClass[] = L"PaginaPicture";

LRESULT CALLBACK PictureProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Registers the class once per process, on first use.
void RegisterPictureClass() {
  static bool done = false;
  if (done) return;
  WNDCLASSW wc{};
  wc.lpfnWndProc = PictureProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = kPictureClass;
  RegisterClassW(&wc);
  done = true;
}

// A picture box with a window: it draws its own picture and those of its inner picture boxes.
class PictureWindowPeer : public ChildPeer {
 public:
  // The comma expression registers the class before the ChildPeer base creates the window of that
  // class.
  explicit PictureWindowPeer(PictureBox& box)
      : ChildPeer(box, (RegisterPictureClass(), kPictureClass), WS_CHILD | WS_CLIPSIBLINGS,
                  box.border() ? WS_EX_STATICEDGE : 0),
        own_(box), box_(box) {
    own_.setHost(hwnd());
  }
  bool load(const std::string& path, Size& size) { return own_.loadPicture(path, size); }
  bool show(std::shared_ptr<const PictureData> picture) { return own_.showPicture(std::move(picture)); }
  // After the base update, the whole window is invalidated without erasing, so paint redraws it
  // all.
  void update(int property) override {
    ChildPeer::update(property);
    InvalidateRect(hwnd(), nullptr, FALSE);
  }
  // Fills the client area with the box colour, draws the box's own picture over the whole area,
  // then draws each visible inner box in child order, so later children cover earlier ones.
  void paint(HDC dc) {
    RECT rc{};
    GetClientRect(hwnd(), &rc);
    HBRUSH brush = CreateSolidBrush(box_.colour() == colour::kButtonFace ? GetSysColor(COLOR_BTNFACE)
                                                                         : static_cast<COLORREF>(box_.colour()));
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
    own_.paint(dc, 0, 0, rc.right, rc.bottom);
    for (Control* child : box_.children())
      if (auto* inner = dynamic_cast<PictureBox*>(child); inner && inner->visible())
        paintInner(dc, *inner);
  }
  static void paintInner(HDC dc, PictureBox& inner);
  PicturePeerImpl& own() { return own_; }

 private:
  PicturePeerImpl own_;
  PictureBox& box_;
};

// The peer registered for "PictureBox": a window for boxes on the form, none for inner boxes.
class PictureBoxPeer : public PicturePeer {
 public:
  explicit PictureBoxPeer(PictureBox& box) : box_(box) {
    // A box whose parent is not a picture box gets a window; a box inside one draws into its
    // frame's window.
    if (!dynamic_cast<PictureBox*>(box.parent())) window_ = std::make_unique<PictureWindowPeer>(box);
    else inner_ = std::make_unique<PicturePeerImpl>(box);
  }
  bool loadPicture(const std::string& path, Size& size) override {
    return window_ ? window_->load(path, size) : inner_->loadPicture(path, size);
  }
  bool showPicture(std::shared_ptr<const PictureData> picture) override {
    return window_ ? window_->show(std::move(picture)) : inner_->showPicture(std::move(picture));
  }
  void update(int property) override {
    if (window_) window_->update(property);
    else inner_->update(property);
  }
  PicturePeerImpl* inner() { return inner_.get(); }

 private:
  PictureBox& box_;
  std::unique_ptr<PictureWindowPeer> window_;
  std::unique_ptr<PicturePeerImpl> inner_;
};

// Draws only when the inner box's peer is a PictureBoxPeer with an inner picture, at the box's
// left and top in the frame's client coordinates.
void PictureWindowPeer::paintInner(HDC dc, PictureBox& inner) {
  if (auto* p = dynamic_cast<PictureBoxPeer*>(inner.peer()))
    if (PicturePeerImpl* impl = p->inner()) impl->paint(dc, inner.left(), inner.top(), inner.width(), inner.height());
}

// An inner picture has no host, so its frame's peer is updated, which invalidates the frame's
// window.
void PicturePeerImpl::repaintHost() {
  if (host_) {
    InvalidateRect(host_, nullptr, FALSE);
    return;
  }
  // An inner picture repaints its frame.
  if (auto* frame = dynamic_cast<PictureBox*>(box_.parent()))
    if (auto* p = dynamic_cast<PictureBoxPeer*>(frame->peer())) p->update(viewerprop::kPicture);
}

// Finds its peer through the window's user data; a window whose peer is not a PictureWindowPeer
// still gets BeginPaint and EndPaint, so it is validated.
LRESULT CALLBACK PictureProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    auto* peer = reinterpret_cast<ChildPeer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (auto* pw = dynamic_cast<PictureWindowPeer*>(peer)) pw->paint(dc);
    EndPaint(hwnd, &ps);
    return 0;
  }
  // Erasing is skipped because paint fills the background itself, which avoids flicker.
  if (message == WM_ERASEBKGND) return 1;
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// ---------------------------------------------------------------- scroll bar and placement

class ScrollBarPeer : public ChildPeer {
 public:
  explicit ScrollBarPeer(ScrollBar& bar)
      : ChildPeer(bar, L"SCROLLBAR", WS_CHILD | (bar.vertical() ? SBS_VERT : SBS_HORZ)), bar_(bar) {
    // Registered with the form so its scroll messages reach the model through the form hook.
    if (FormRoutes* r = RoutesOf(bar)) r->bars[hwnd()] = &bar;
    sync();
  }
  void update(int property) override {
    if (property == viewerprop::kScroll) sync();
    else ChildPeer::update(property);
  }

 private:
  void sync() {
    if (!hwnd()) return;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_POS | SIF_PAGE | SIF_DISABLENOSCROLL;
    // The system's page size makes the thumb proportional; the range end then grows by it.
    si.nMin = bar_.min();
    // With a page, the highest position is nMax - nPage + 1, e.g. min 0, max 100, large change 10
    // gives nMax 109 and nPage 10, so the thumb stops at 100.
    si.nMax = bar_.max() + bar_.largeChange() - 1;
    si.nPage = static_cast<UINT>(bar_.largeChange());
    si.nPos = bar_.value();
    SetScrollInfo(hwnd(), SB_CTL, &si, TRUE);
  }
  ScrollBar& bar_;
};

// Registers the placement with the form routes and reports the current placement once; after that
// the form hook reports each size and move.
class PlacementPeer : public ControlPeer {
 public:
  explicit PlacementPeer(WindowPlacement& p) : p_(p) {
    HWND hwnd = nullptr;
    if (FormRoutes* r = RoutesOf(p, &hwnd)) {
      r->placement = &p;
      ReportPlacement(hwnd, *r);
    }
  }
  void update(int property) override {
    if (property != viewerprop::kPlacement) return;
    HWND hwnd = nullptr;
    if (!RoutesOf(p_, &hwnd)) return;
    const Rect r = p_.requested();
    // Moves and resizes the form to the requested rectangle; the resulting WM_MOVE and WM_SIZE
    // report the new placement back through the form hook.
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
  }

 private:
  WindowPlacement& p_;
};

// ---------------------------------------------------------------- text box

// An edit that offers Enter to its model first: the dialog manager would otherwise press the
// default button, while the viewer's dialogs use Enter to move to the next field.
class TextBoxPeer : public ChildPeer {
 public:
  explicit TextBoxPeer(TextBox& box)
      : ChildPeer(box, L"EDIT", WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL | (box.centred() ? ES_CENTER : 0),
                  WS_EX_CLIENTEDGE),
        box_(box) {
    if (hwnd()) SetWindowSubclass(hwnd(), EditHook, kHookId, reinterpret_cast<DWORD_PTR>(this));
    mirror();
  }
  ~TextBoxPeer() override {
    if (hwnd()) RemoveWindowSubclass(hwnd(), EditHook, kHookId);
  }
  void command(int code) override {
    // While mirror sets the text, the EN_CHANGE that results is ignored, so text set by the
    // program is not reported as a user change.
    if (code != EN_CHANGE || !hwnd() || mirroring_) return;
    const int n = GetWindowTextLengthW(hwnd());
    // The buffer has room for the terminator, which is then cut off, so the string holds exactly n
    // characters.
    std::wstring w(static_cast<size_t>(n) + 1, L'\0');
    GetWindowTextW(hwnd(), w.data(), n + 1);
    w.resize(static_cast<size_t>(n));
    box_.textChangedByUser(Narrow(w));
  }
  void update(int property) override {
    if (property == prop::kText) mirror();
    else ChildPeer::update(property);
  }
  // Always uses the system window colours for the edit.
  HBRUSH colours(HDC dc) override {
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    return GetSysColorBrush(COLOR_WINDOW);
  }

 private:
  static LRESULT CALLBACK EditHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<TextBoxPeer*>(data);
    if (message == WM_GETDLGCODE && lParam) {
      auto* msg = reinterpret_cast<MSG*>(lParam);
      // Enter is claimed only when the model has a handler; DLGC_WANTMESSAGE makes the dialog
      // manager hand the key to the edit instead of pressing the default button.
      if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && self->box_.onKeyPress)
        return DefSubclassProc(hwnd, message, wParam, lParam) | DLGC_WANTMESSAGE;
    }
    if (message == WM_CHAR && wParam == VK_RETURN && self->box_.onKeyPress) {
      // When the handler returns true, Enter is consumed; when it returns false, the edit handles
      // it as usual.
      if (self->box_.onKeyPress('\r')) return 0;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
  }
  void mirror() {
    if (!hwnd()) return;
    mirroring_ = true;
    SetWindowTextW(hwnd(), Widen(box_.text()).c_str());
    mirroring_ = false;
  }
  TextBox& box_;
  bool mirroring_ = false;
};

// ---------------------------------------------------------------- common dialogs and printing

std::wstring FilterText(const std::string& filter) {
  // Turns a pipe-separated filter into the NUL-separated, doubly NUL-terminated list the dialog
  // expects, e.g. "All|*.*" becomes All, NUL, *.*, NUL, NUL.
  std::wstring w = Widen(filter);
  for (auto& c : w)
    if (c == L'|') c = L'\0';
  w.push_back(L'\0');
  w.push_back(L'\0');
  return w;
}

// Draws the visible controls depth first, each parent before its children, at its form position
// times scale, e.g. left 50 at scale 6.25 prints at 312.
void PrintTree(HDC dc, Control& root, double scale) {
  for (Control* c : root.children()) {
    if (!c->visible()) continue;
    Rect b = c->boundsInForm();
    const int x = static_cast<int>(b.left * scale), y = static_cast<int>(b.top * scale);
    const int w = static_cast<int>(b.width * scale), h = static_cast<int>(b.height * scale);
    if (auto* box = dynamic_cast<PictureBox*>(c)) {
      const SystemPicture* pic = nullptr;
      if (auto* p = dynamic_cast<PictureBoxPeer*>(box->peer())) {
        if (p->inner()) pic = p->inner()->picture();
      }
      if (pic) {
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, pic->bitmap());
        StretchBlt(dc, x, y, w, h, mem, 0, 0, pic->width, pic->height, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
      }
    } else if (!c->caption().empty()) {
      LOGFONTW lf{};
      // A negative height asks for the character height, e.g. at scale 6.25 a height of 75 device
      // units.
      lf.lfHeight = -static_cast<LONG>(12 * scale);
      lf.lfCharSet = SHIFTJIS_CHARSET;
      wcscpy(lf.lfFaceName, Widen(c->font().name).c_str());
      HFONT font = CreateFontIndirectW(&lf);
      HGDIOBJ old = SelectObject(dc, font);
      std::wstring text = Widen(c->caption());
      TextOutW(dc, x, y, text.c_str(), static_cast<int>(text.size()));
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
    // The name is preset only when it fits with room for its terminator; otherwise the dialog
    // starts with an empty name.
    std::vector<wchar_t> name(4096, L'\0');
    std::wstring preset = Widen(options.fileName);
    if (preset.size() < name.size()) std::copy(preset.begin(), preset.end(), name.begin());
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    FormPeer* form = PeerOfForm(d_);
    ofn.hwndOwner = form ? form->hwnd() : nullptr;
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = name.data();
    ofn.nMaxFile = static_cast<DWORD>(name.size());
    // A save needs an existing folder; an open needs an existing file.
    ofn.Flags = OFN_HIDEREADONLY | (options.save ? OFN_PATHMUSTEXIST : OFN_FILEMUSTEXIST);
    const BOOL ok = options.save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
    // On cancel or error, false is returned and the file name is left as it was.
    if (!ok) return false;
    options.fileName = Narrow(name.data());
    return true;
  }
  bool printForm(Form& form, std::uint32_t flags) override {
    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd;
    FormPeer* owner = PeerOfForm(d_);
    pd.hwndOwner = owner ? owner->hwnd() : nullptr;
    // PD_RETURNDC makes the dialog return a device context for the chosen printer.
    pd.Flags = flags | PD_RETURNDC;
    if (!PrintDlgW(&pd) || !pd.hDC) return false;
    HDC dc = pd.hDC;
    // The form is drawn at its natural size: its pixels are screen pixels at 96 per inch.
    const double scale = GetDeviceCaps(dc, LOGPIXELSX) / 96.0;
    DOCINFOW doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = L"Pagina";
    // Each step runs only if the one before succeeded; a failed page aborts the document instead
    // of ending it.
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
    // Once the dialog succeeds, the DC and the dialog's device handles are freed on every path.
    DeleteDC(dc);
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
    return ok;
  }

 private:
  CommonDialog& d_;
};

}  // namespace

void RegisterViewerPeers(Backend& backend) {
  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof icc;
  icc.dwICC = ICC_BAR_CLASSES;
  // Loads the bar classes before any peer creates a toolbar, status bar or tooltip window; each
  // peer is then registered under its control's type name.
  InitCommonControlsEx(&icc);
  backend.registerPeer("MenuBar", [](Control& c) { return std::make_unique<MenuBarPeer>(static_cast<MenuBar&>(c)); });
  backend.registerPeer("MenuItem", [](Control& c) { return std::make_unique<MenuItemPeer>(static_cast<MenuItem&>(c)); });
  backend.registerPeer("Toolbar", [](Control& c) { return std::make_unique<ToolbarPeer>(static_cast<Toolbar&>(c)); });
  backend.registerPeer("StatusBar", [](Control& c) { return std::make_unique<StatusBarPeer>(static_cast<StatusBar&>(c)); });
  backend.registerPeer("PictureBox", [](Control& c) { return std::make_unique<PictureBoxPeer>(static_cast<PictureBox&>(c)); });
  backend.registerPeer("ScrollBar", [](Control& c) { return std::make_unique<ScrollBarPeer>(static_cast<ScrollBar&>(c)); });
  backend.registerPeer("TextBox", [](Control& c) { return std::make_unique<TextBoxPeer>(static_cast<TextBox&>(c)); });
  backend.registerPeer("WindowPlacement",
                       [](Control& c) { return std::make_unique<PlacementPeer>(static_cast<WindowPlacement&>(c)); });
  backend.registerPeer("CommonDialog",
                       [](Control& c) { return std::make_unique<CommonDialogPeerImpl>(static_cast<CommonDialog&>(c)); });
}

}  // namespace ui::win32
