// Form and child-window peers of the Win32 backend: one window procedure that finds the form and
// turns messages into the model's events; labels and group boxes painted by their form.
#include "platform/ui/win32/win32_peers.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

namespace ui::win32 {

namespace {

// The single window class of every form; IsFormWindow recognises a form window by comparing its
// class name with this one.
constexpr wchar_t kFormClass[] = L"UiForm";
// The child peer of a window is kept in a window property: the system's own classes may use
// their window's user data.
constexpr wchar_t kPeerProperty[] = L"UiPeer";

// colour::kButtonFace follows the system's button face colour; any other value is taken as a
// COLORREF unchanged.
COLORREF Resolve(std::uint32_t colour) {
  return colour == colour::kButtonFace ? GetSysColor(COLOR_BTNFACE) : static_cast<COLORREF>(colour);
}

// WM_NCCREATE stores the FormPeer passed as the creation parameter by the FormPeer constructor.
// Messages sent while CreateWindowExW runs go to DefWindowProcW, because the constructor assigns
// hwnd_ only after that call returns; after the destructor clears the user data, messages do too.
LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto* peer = reinterpret_cast<FormPeer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (peer && peer->hwnd() == hwnd) return peer->handle(message, wParam, lParam);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Registers the form class once per process; the form constructor calls it before creating each
// window.
void RegisterFormClass() {
  static bool done = false;
  if (done) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = FormProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  // The icon with resource id 1 in the executable, or the stock application icon when there is
  // none.
  wc.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
  if (!wc.hIcon) wc.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = kFormClass;
  RegisterClassExW(&wc);
  done = true;
}

// Maps the model's border style to window styles and writes the extended style through exStyle,
// which it always resets. WS_CLIPCHILDREN keeps the form's own painting off its child windows.
// Minimise and maximise boxes need the system menu, and a borderless form gets neither even when
// they are set.
DWORD FormStyle(const Form& f, DWORD& exStyle) {
  DWORD style = WS_CLIPCHILDREN;
  exStyle = 0;
  switch (f.borderStyle()) {
    case BorderStyle::None: style |= WS_POPUP; break;
    case BorderStyle::Single: style |= WS_OVERLAPPED | WS_CAPTION; break;
    case BorderStyle::Dialog:
      style |= WS_POPUP | WS_CAPTION | WS_DLGFRAME;
      exStyle |= WS_EX_DLGMODALFRAME;
      break;
    case BorderStyle::Sizeable: style |= WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME; break;
  }
  if (f.systemMenu() && f.borderStyle() != BorderStyle::None) {
    style |= WS_SYSMENU;
    if (f.minimiseBox()) style |= WS_MINIMIZEBOX;
    if (f.maximiseBox()) style |= WS_MAXIMIZEBOX;
  }
  return style;
}

}  // namespace

// Converts CP932 text to UTF-16 and makes every line break CRLF, as multiline edit controls need:
// "a\rb\nc\r\nd" becomes "a\r\nb\r\nc\r\nd", with the CRLF pair copied once rather than doubled.
std::wstring DisplayText(const std::string& cp932) {
  std::wstring w = wide(cp932), out;
  for (size_t i = 0; i < w.size(); ++i) {
    if (w[i] == L'\r') {
      out += L"\r\n";
      if (i + 1 < w.size() && w[i + 1] == L'\n') ++i;
    } else if (w[i] == L'\n') {
      out += L"\r\n";
    } else {
      out += w[i];
    }
  }
  return out;
}

// Font handles are cached for the life of the process, one per distinct combination of all seven
// fields, so callers must never delete what this returns. A zero height is derived from the point
// size: size 9 at 96 dots per inch gives MulDiv(9, 96, 72) = 12 pixels.
HFONT FontHandle(const Font& font) {
  static std::map<std::tuple<std::string, int, int, bool, bool, bool, int>, HFONT> cache;
  auto key = std::make_tuple(font.name, font.size, font.height, font.bold, font.italic, font.underline, font.charset);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  int height = font.height;
  if (!height) {
    HDC dc = GetDC(nullptr);
    height = MulDiv(font.size, GetDeviceCaps(dc, LOGPIXELSY), 72);
    ReleaseDC(nullptr, dc);
  }
  std::wstring face = wide(font.name);
  // Negative height: the character height, as the window library's font height means.
  HFONT h = CreateFontW(-height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic, font.underline, FALSE,
                        static_cast<DWORD>(font.charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                        DEFAULT_PITCH | FF_DONTCARE, face.c_str());
  cache[key] = h;
  return h;
}

// Only windows of the form class count; the 32-character buffer easily holds "UiForm".
bool IsFormWindow(HWND hwnd) {
  wchar_t cls[32] = {};
  return hwnd && GetClassNameW(hwnd, cls, 32) && wcscmp(cls, kFormClass) == 0;
}

// The user data of other classes may hold anything, so it is read only for form windows. The
// result is null for a form whose peer's destructor has run.
FormPeer* PeerOfFormWindow(HWND hwnd) {
  return IsFormWindow(hwnd) ? reinterpret_cast<FormPeer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)) : nullptr;
}

// Finds the peer that create() or speakFor() attached to a child or helper window; a null handle
// gives null.
ChildPeer* PeerOfWindow(HWND hwnd) {
  return hwnd ? static_cast<ChildPeer*>(GetPropW(hwnd, kPeerProperty)) : nullptr;
}

// Null when the control belongs to no form or its form's peer is not a Win32 form peer.
FormPeer* PeerOfForm(Control& c) {
  Form* f = c.form();
  return f ? dynamic_cast<FormPeer*>(f->peer()) : nullptr;
}

// ---------------------------------------------------------------- child windows

ChildPeer::ChildPeer(Control& control, const wchar_t* windowClass, DWORD style, DWORD exStyle)
    : control_(control), class_(windowClass), style_(style), exStyle_(exStyle) {
  // Without a form peer no window is made; hwnd_ stays null and every method that checks it does
  // nothing.
  create();
}

// Helpers still alive lose the property, so messages they send later cannot reach this destroyed
// peer.
ChildPeer::~ChildPeer() {
  for (HWND helper : helpers_)
    if (IsWindow(helper)) RemovePropW(helper, kPeerProperty);
  if (hwnd_) {
    RemovePropW(hwnd_, kPeerProperty);
    DestroyWindow(hwnd_);
  }
}

// Every child window's parent is the form window itself, whatever the control's parent in the
// model, hence bounds in form coordinates.
void ChildPeer::create() {
  FormPeer* form = PeerOfForm(control_);
  if (!form) return;
  Rect r = control_.boundsInForm();
  std::wstring text = wide(control_.caption());
  // Every child gets its own id, so that drivers and the dialog manager can tell them apart.
  static int nextId = 100;
  if (!id_) id_ = nextId++;
  hwnd_ = CreateWindowExW(exStyle_, class_, text.c_str(), WS_CHILD | WS_CLIPSIBLINGS | style_, r.left, r.top, r.width,
                          r.height, form->hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)),
                          GetModuleHandleW(nullptr), nullptr);
  if (!hwnd_) return;
  // The property is set before the font and placement messages, so anything these make the window
  // send already finds its peer.
  SetPropW(hwnd_, kPeerProperty, this);
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle(control_.font())), FALSE);
  syncPlacement();
}

// Lets an extra window, such as one a control creates inside its own, route its commands,
// notifications, scrolls and colour requests to this peer; the destructor removes the property
// again.
void ChildPeer::speakFor(HWND helper) {
  if (!helper) return;
  SetPropW(helper, kPeerProperty, this);
  helpers_.push_back(helper);
}

// The property is removed before destruction, so messages the old window sends while dying do not
// reach this peer; create() then makes a window with the new styles, the current caption, font and
// placement, and the same id.
void ChildPeer::recreate(DWORD style, DWORD exStyle) {
  if (hwnd_) {
    RemovePropW(hwnd_, kPeerProperty);
    DestroyWindow(hwnd_);
    hwnd_ = nullptr;
  }
  style_ = style;
  exStyle_ = exStyle;
  create();
}

// Visibility and enabling combine the control with every ancestor below the form: an edit whose
// own visible() is true still hides when its group box is hidden.
void ChildPeer::syncPlacement() {
  if (!hwnd_) return;
  bool visible = true, enabled = true;
  for (const Control* c = &control_; c && c->parent(); c = c->parent()) {
    visible = visible && c->visible();
    enabled = enabled && c->enabled();
  }
  Rect r = control_.boundsInForm();
  // Docked bars lie above the other children, which may reach under them until laid out again.
  const bool docked = control_.dock() != Dock::None;
  // Docked bars move to the top of the z-order; other children keep their place.
  SetWindowPos(hwnd_, docked ? HWND_TOP : nullptr, r.left, r.top, r.width, r.height,
               (docked ? 0 : SWP_NOZORDER) | SWP_NOACTIVATE);
  EnableWindow(hwnd_, enabled);
  ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
}

// Properties not listed need nothing from a plain child window; subclasses handle their own before
// calling this.
void ChildPeer::update(int property) {
  if (!hwnd_) return;
  switch (property) {
    case prop::kCaption: SetWindowTextW(hwnd_, wide(control_.caption()).c_str()); break;
    case prop::kBounds:
    case prop::kVisible:
    case prop::kEnabled: syncPlacement(); break;
    case prop::kFont:
      SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle(control_.font())), TRUE);
      break;
    default: break;
  }
}

void ChildPeer::setFocus() {
  if (hwnd_) SetFocus(hwnd_);
}

// Static and button children draw on the form's background brush and colour, with the text in
// their font's colour. Null when there is no form, so the form falls back to DefWindowProcW.
HBRUSH ChildPeer::colours(HDC dc) {
  FormPeer* form = PeerOfForm(control_);
  if (!form) return nullptr;
  SetBkColor(dc, form->backgroundColour());
  SetTextColor(dc, Resolve(control_.font().color));
  return form->background();
}

// ---------------------------------------------------------------- edits

EditPeer::EditPeer(TextControl& t, DWORD style, DWORD exStyle) : ChildPeer(t, L"EDIT", style, exStyle) { mirror(); }

// The mirroring_ flag keeps text the program set through mirror() from being reported as typed by
// the user. The buffer has room for the terminator and is then cut back to the n characters read.
void EditPeer::command(int code) {
  if (code != EN_CHANGE || !hwnd() || mirroring_) return;
  const int n = GetWindowTextLengthW(hwnd());
  std::wstring w(static_cast<size_t>(n) + 1, L'\0');
  GetWindowTextW(hwnd(), w.data(), n + 1);
  w.resize(static_cast<size_t>(n));
  static_cast<TextControl&>(control_).textChangedByUser(narrow(w));
}

// Read-only changes go straight to the control in either direction, while mirror() only ever sets
// read-only.
void EditPeer::update(int property) {
  if (property == prop::kText) mirror();
  else if (property == prop::kReadOnly && hwnd())
    SendMessageW(hwnd(), EM_SETREADONLY, static_cast<TextControl&>(control_).readOnly(), 0);
  else ChildPeer::update(property);
}

// The grey text for a disabled edit follows the control's effective enabled state.
HBRUSH EditPeer::colours(HDC dc) {
  // Text boxes keep the window colour, read-only or not.
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  SetTextColor(dc, GetSysColor(control_.effectivelyEnabled() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  return GetSysColorBrush(COLOR_WINDOW);
}

// Text passes through DisplayText so the model's line breaks show as CRLF; mirroring_ brackets the
// EN_CHANGE that SetWindowTextW triggers.
void EditPeer::mirror() {
  if (!hwnd()) return;
  mirroring_ = true;
  SetWindowTextW(hwnd(), DisplayText(static_cast<TextControl&>(control_).text()).c_str());
  if (static_cast<TextControl&>(control_).readOnly()) SendMessageW(hwnd(), EM_SETREADONLY, TRUE, 0);
  mirroring_ = false;
}

// ---------------------------------------------------------------- forms

FormPeer::FormPeer(Form& form) : form_(form) {
  // Every form except the main one is owned by the main form's window; the main form is owned by
  // the application window, which is null until setTitle has run. The window is created at the
  // model's client size and applyBounds then turns that into the outer size.
  RegisterFormClass();
  DWORD exStyle = 0;
  DWORD style = FormStyle(form, exStyle);
  HWND owner = ApplicationWindow();
  Form* mainForm = form.application().mainForm();
  if (mainForm && mainForm != &form) {
    if (auto* p = dynamic_cast<FormPeer*>(mainForm->peer())) owner = p->hwnd();
  }
  brush_ = CreateSolidBrush(backgroundColour());
  hwnd_ = CreateWindowExW(exStyle, kFormClass, wide(form.caption()).c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                          form.clientWidth(), form.clientHeight(), owner, nullptr, GetModuleHandleW(nullptr), this);
  applyBounds();
  if (!form.enabled()) EnableWindow(hwnd_, FALSE);
}

// Clearing the user data first makes FormProc send the messages of destruction to DefWindowProcW,
// not to this peer.
FormPeer::~FormPeer() {
  if (hwnd_) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  if (brush_) DeleteObject(brush_);
}

COLORREF FormPeer::backgroundColour() const { return Resolve(form_.colour()); }

// Converts the model's client size into an outer size with the frame and, when present, the menu
// bar; a maximised window is left untouched. OwnerCentre falls back to the work area when the
// owner is hidden or minimised: a 400 by 300 window on a 1920 by 1040 work area at the origin goes
// to 760, 370. Any other position only resizes in place.
void FormPeer::applyBounds() {
  if (!hwnd_ || IsZoomed(hwnd_)) return;
  DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE));
  DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE));
  RECT r{0, 0, form_.clientWidth(), form_.clientHeight()};
  // The menu bar takes its height from the outer window, not from the client area.
  AdjustWindowRectEx(&r, style, GetMenu(hwnd_) != nullptr, exStyle);
  int w = r.right - r.left, h = r.bottom - r.top;
  RECT area{};
  bool centre = false;
  if (form_.position() == Position::OwnerCentre) {
    HWND owner = GetWindow(hwnd_, GW_OWNER);
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) centre = GetWindowRect(owner, &area);
  }
  if (!centre && (form_.position() == Position::ScreenCentre || form_.position() == Position::OwnerCentre))
    centre = SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  if (centre) {
    int x = area.left + ((area.right - area.left) - w) / 2;
    int y = area.top + ((area.bottom - area.top) - h) / 2;
    SetWindowPos(hwnd_, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    SetWindowPos(hwnd_, nullptr, 0, 0, w, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  }
}

// placed_ stops the next showing from resizing over this rectangle; a change of the model's bounds
// clears it again.
void FormPeer::placeOuter(const Rect& outer) {
  if (!hwnd_) return;
  placed_ = true;
  SetWindowPos(hwnd_, nullptr, outer.left, outer.top, outer.width, outer.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormPeer::detach(FormPart& part) { parts_.erase(std::remove(parts_.begin(), parts_.end(), &part), parts_.end()); }

void FormPeer::update(int property) {
  if (!hwnd_) return;
  switch (property) {
    case prop::kCaption: SetWindowTextW(hwnd_, wide(form_.caption()).c_str()); break;
    case prop::kBounds:
      placed_ = false;
      applyBounds();
      break;
    case prop::kEnabled: EnableWindow(hwnd_, form_.enabled()); break;
    case prop::kVisible:
      if (form_.visible()) {
        // A window the program placed keeps its outer rectangle; others take the model's size
        // (and a centred one its place) now that the menu is known.
        if (!placed_) applyBounds();
        showing_ = true;
        // ShowWindow may already report a size through WM_SIZE, which raises sizeReports_; only
        // when it did not is the size reported here, so the model hears it exactly once.
        const int reports = sizeReports_;
        ShowWindow(hwnd_, form_.windowState() == WindowState::Maximised ? SW_SHOWMAXIMIZED : SW_SHOW);
        // The model hears the size the window is shown with even when showing did not resize it.
        if (reports == sizeReports_ && !IsIconic(hwnd_)) reportSize();
        UpdateWindow(hwnd_);
      } else {
        showing_ = false;
        ShowWindow(hwnd_, SW_HIDE);
      }
      break;
    case prop::kColour:
      if (brush_) DeleteObject(brush_);
      brush_ = CreateSolidBrush(backgroundColour());
      invalidate();
      break;
    case prop::kSystemMenu:
      // Greys the close item when system close is off; WM_SYSCOMMAND and WM_CLOSE enforce the same
      // rule.
      if (!form_.systemCloseEnabled()) {
        if (HMENU menu = GetSystemMenu(hwnd_, FALSE)) EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
      }
      break;
    case prop::kFullScreen: applyFullScreen(); break;
    case prop::kWindowState:
      if (form_.visible())
        ShowWindow(hwnd_, form_.windowState() == WindowState::Maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
      break;
    default: break;
  }
}

// Does nothing when the state is unchanged. Entering saves the placement and style, removes
// caption and sizing frame and covers the whole nearest monitor, task bar included. Leaving
// restores the style first, lets SWP_FRAMECHANGED recompute the frame, then restores the saved
// placement.
void FormPeer::applyFullScreen() {
  if (form_.fullScreen() == inFullScreen_) return;
  inFullScreen_ = form_.fullScreen();
  if (inFullScreen_) {
    normalPlacement_.length = sizeof normalPlacement_;
    GetWindowPlacement(hwnd_, &normalPlacement_);
    // A maximised window keeps its maximised size against a new one: restored first, it takes the
    // screen's; the placement kept above maximises it again on the way back.
    if (IsZoomed(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
    normalStyle_ = GetWindowLongPtrW(hwnd_, GWL_STYLE);
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &mi);
    SetWindowLongPtrW(hwnd_, GWL_STYLE, normalStyle_ & ~static_cast<LONG_PTR>(WS_CAPTION | WS_THICKFRAME));
    const RECT& m = mi.rcMonitor;
    SetWindowPos(hwnd_, HWND_TOP, m.left, m.top, m.right - m.left, m.bottom - m.top,
                 SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
  } else {
    SetWindowLongPtrW(hwnd_, GWL_STYLE, normalStyle_);
    SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    // The placement holds the normal rectangle and whether the window was maximised.
    SetWindowPlacement(hwnd_, &normalPlacement_);
  }
}

// Windowless controls are walked too, so windowed children inside a label or group box are
// reached.
void FormPeer::syncSubtree(Control& root) {
  for (Control* c : root.children()) {
    if (auto* child = dynamic_cast<ChildPeer*>(c->peer())) child->syncPlacement();
    syncSubtree(*c);
  }
}

void FormPeer::invalidate() {
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

// Only visible windowless controls are drawn here; windowed ones are real child windows. A hidden
// control skips its whole subtree, and each parent is drawn before its children and earlier
// siblings before later ones.
void FormPeer::paintTree(HDC dc, Control& c) {
  for (Control* child : c.children()) {
    if (!child->visible() || child->windowed()) continue;
    Rect b = child->boundsInForm();
    RECT r{b.left, b.top, b.right(), b.bottom()};
    SelectObject(dc, FontHandle(child->font()));
    SetTextColor(dc, Resolve(child->font().color));
    std::wstring text = DisplayText(child->caption());
    if (auto* label = dynamic_cast<Label*>(child)) {
      if (label->transparent()) {
        SetBkMode(dc, TRANSPARENT);
      } else {
        const COLORREF back = Resolve(label->colour());
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, back);
        HBRUSH brush = CreateSolidBrush(back);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
      }
      if (label->border()) {
        FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        InflateRect(&r, -1, -1);
      }
      UINT flags = DT_NOPREFIX;
      flags |= label->alignment() == Alignment::Centre ? DT_CENTER
               : label->alignment() == Alignment::Right ? DT_RIGHT
                                                        : DT_LEFT;
      if (label->wordWrap()) flags |= DT_WORDBREAK;
      // DT_VCENTER works only with DT_SINGLELINE, so text with a line break stays top-aligned.
      if (label->centredVertically() && text.find(L'\n') == std::wstring::npos) flags |= DT_VCENTER | DT_SINGLELINE;
      DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, flags);
    } else if (dynamic_cast<GroupBox*>(child)) {
      // The etched frame starts half a text line down so the caption sits across its top edge; the
      // caption's rectangle, 8 pixels in and 4 wider than the text, is filled with the form's
      // brush to break the line.
      TEXTMETRICW tm{};
      GetTextMetricsW(dc, &tm);
      RECT frame = r;
      frame.top += tm.tmHeight / 2;
      DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
      if (!text.empty()) {
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, backgroundColour());
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        RECT caption{r.left + 8, r.top, r.left + 8 + size.cx + 4, r.top + tm.tmHeight};
        FillRect(dc, &caption, brush_);
        caption.left += 2;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &caption, DT_NOPREFIX | DT_SINGLELINE);
      }
    }
    paintTree(dc, *child);
  }
}

// The whole client area is filled first, because WM_ERASEBKGND leaves the form's own background to
// this.
void FormPeer::paint(HDC dc) {
  RECT client{};
  GetClientRect(hwnd_, &client);
  FillRect(dc, &client, brush_);
  HGDIOBJ old = SelectObject(dc, FontHandle(form_.font()));
  paintTree(dc, form_);
  SelectObject(dc, old);
}

// Sends the model the outer rectangle in screen coordinates and the client size, then repaints,
// since painted labels may move.
void FormPeer::reportSize() {
  ++sizeReports_;
  RECT r{}, client{};
  GetWindowRect(hwnd_, &r);
  GetClientRect(hwnd_, &client);
  form_.resized(Rect{r.left, r.top, r.right - r.left, r.bottom - r.top}, Size{client.right, client.bottom});
  invalidate();
}

// Only labels are hit: the deepest child is tried before its parent, and later siblings before
// earlier ones, so a group box area alone gives null.
Control* FormPeer::controlAt(int x, int y) const {
  // The last painted is on top: search the tree backwards.
  std::function<Control*(Control&)> find = [&](Control& parent) -> Control* {
    const auto& children = parent.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      Control* c = *it;
      if (!c->visible() || c->windowed()) continue;
      if (Control* inner = find(*c)) return inner;
      const Rect b = c->boundsInForm();
      if (dynamic_cast<Label*>(c) && x >= b.left && x < b.right() && y >= b.top && y < b.bottom()) return c;
    }
    return nullptr;
  };
  return find(form_);
}

// A control's command carries its window in lParam. Other commands without a window and with a
// code above 1 are left to DefWindowProcW.
bool FormPeer::routeCommand(WPARAM wParam, LPARAM lParam) {
  if (ChildPeer* peer = PeerOfWindow(reinterpret_cast<HWND>(lParam))) {
    peer->command(HIWORD(wParam), LOWORD(wParam));
    return true;
  }
  if (lParam != 0 || HIWORD(wParam) > 1) return false;
  // The dialog manager's Enter and Escape (IsDialogMessage) come without a window: Enter goes
  // to the focused button, else to the default one; Escape to the cancel button.
  if (LOWORD(wParam) == IDOK) {
    if (ChildPeer* focused = PeerOfWindow(GetFocus()); focused && dynamic_cast<Button*>(&focused->control())) {
      focused->control().click();
      return true;
    }
    form_.pressEnter();
    return true;
  }
  if (LOWORD(wParam) == IDCANCEL) {
    form_.pressEscape();
    return true;
  }
  return false;
}

// Attached parts see each message first; one that returns true supplies the result.
LRESULT FormPeer::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // A part may detach itself while it handles a message: walk a copy.
  for (FormPart* part : std::vector<FormPart*>(parts_))
    if (part->formMessage(message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_ERASEBKGND: {
      // The form paints its own background in WM_PAINT; a transparent child (a themed toolbar)
      // asks for the background under it with its own device context.
      auto dc = reinterpret_cast<HDC>(wParam);
      // The form's own erase is left to WM_PAINT; returning 1 marks it done, which avoids flicker.
      if (WindowFromDC(dc) != hwnd_) {
        RECT r{};
        GetClipBox(dc, &r);
        FillRect(dc, &r, brush_);
      }
      return 1;
    }
    case WM_PRINTCLIENT:
      paint(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      paint(dc);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_COMMAND:
      if (routeCommand(wParam, lParam)) return 0;
      break;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (ChildPeer* peer = PeerOfWindow(header->hwndFrom)) return peer->notified(header);
      break;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (ChildPeer* peer = PeerOfWindow(reinterpret_cast<HWND>(lParam))) {
        peer->scrolled(LOWORD(wParam));
        return 0;
      }
      break;
    // Capture is taken only over a label, so its release arrives even outside the window.
    case WM_LBUTTONDOWN:
      pressed_ = controlAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      if (pressed_) SetCapture(hwnd_);
      return 0;
    case WM_LBUTTONUP: {
      Control* pressed = pressed_;
      pressed_ = nullptr;
      if (GetCapture() == hwnd_) ReleaseCapture();
      // A click is a press and a release over the same label.
      if (pressed && pressed == controlAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) pressed->click();
      return 0;
    }
    // Losing capture elsewhere cancels the press, so no click follows.
    case WM_CAPTURECHANGED:
      pressed_ = nullptr;
      break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT: {
      if (ChildPeer* peer = PeerOfWindow(reinterpret_cast<HWND>(lParam))) {
        if (HBRUSH b = peer->colours(reinterpret_cast<HDC>(wParam))) return reinterpret_cast<LRESULT>(b);
      }
      break;
    }
    // Sizes are reported only once the form is shown, and never the minimised size.
    case WM_SIZE:
      if (showing_ && wParam != SIZE_MINIMIZED) reportSize();
      return 0;
    // DefWindowProcW runs first because it moves the focus to the form window; only afterwards can
    // the model's active control take the focus. activated() is raised once until the form is
    // deactivated again.
    case WM_ACTIVATE: {
      result = DefWindowProcW(hwnd_, message, wParam, lParam);
      if (LOWORD(wParam) == WA_INACTIVE) {
        form_.deactivated();
      } else if (!form_.active()) {
        form_.activated();
        if (Control* c = form_.activeControl()) c->setFocus();
      }
      return result;
    }
    case WM_SYSCOMMAND:
      // The low four bits of a system command are used by the system, hence the mask.
      if ((wParam & 0xFFF0) == SC_CLOSE && !form_.systemCloseEnabled()) return 0;
      break;
    // DefWindowProcW would destroy the window, so closing is left to the model's close().
    case WM_CLOSE:
      if (form_.systemCloseEnabled()) form_.close();
      return 0;
    default: break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace ui::win32
