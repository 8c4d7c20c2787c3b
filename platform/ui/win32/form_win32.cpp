// The peer of a form: its top-level window with the one route of the messages of the form and its
// children, the windowless controls it paints and the clicks it delivers to labels.
#include "platform/ui/win32/form_win32.h"

#include <windowsx.h>

#include <algorithm>
#include <functional>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/win32/child_window_win32.h"
#include "platform/ui/win32/peer_kinds.h"

namespace ui::win32 {

namespace {

// CS_HREDRAW and CS_VREDRAW repaint the whole client area whenever the form's width or height
// changes.
constexpr WindowClass kFormClass{L"UiForm", CS_HREDRAW | CS_VREDRAW, true, true};

// Builds the window style from the model's border kind and writes the extended style through
// exStyle. WS_CLIPCHILDREN keeps the form's own painting off its child windows.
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
  // A borderless form gets no system menu. The minimise and maximise boxes are added only together
  // with the system menu.
  if (f.systemMenu() && f.borderStyle() != BorderStyle::None) {
    style |= WS_SYSMENU;
    if (f.minimiseBox()) style |= WS_MINIMIZEBOX;
    if (f.maximiseBox()) style |= WS_MAXIMIZEBOX;
  }
  return style;
}

}  // namespace

// Gives nullptr when the window has no peer or its peer is not a form.
FormPeer* PeerOfFormWindow(HWND hwnd) { return dynamic_cast<FormPeer*>(PeerOfWindow(hwnd)); }

// Gives nullptr when c is in no form or that form's peer is not a FormPeer.
FormPeer* PeerOfForm(Control& c) {
  Form* f = c.form();
  return f ? dynamic_cast<FormPeer*>(f->peer()) : nullptr;
}

// A drawn control has no window, so every change repaints the whole form. A change of place,
// visibility or enabling also re-syncs the windowed controls beneath it, since these are inherited
// from parents.
void DrawnPeer::update(int property) {
  FormPeer* form = PeerOfForm(control_);
  if (!form) return;
  if (property == prop::kBounds || property == prop::kVisible || property == prop::kEnabled)
    form->syncSubtree(control_);
  form->invalidate();
  // kRepaint paints at once instead of waiting for the next WM_PAINT.
  if (property == prop::kRepaint) UpdateWindow(form->hwnd());
}

// Selects the control's font and text colour into dc and returns the control's rectangle in form
// coordinates for the caller to draw in.
RECT DrawnPeer::prepare(HDC dc) const {
  SelectObject(dc, FontHandle(control_.font()));
  SetTextColor(dc, SystemColour(control_.font().color));
  const Rect b = control_.boundsInForm();
  return RECT{b.left, b.top, b.right(), b.bottom()};
}

std::unique_ptr<ControlPeer> MakeFormPeer(Form& form) { return std::make_unique<FormPeer>(form); }

FormPeer::FormPeer(Form& form) : form_(form) {
  DWORD exStyle = 0;
  DWORD style = FormStyle(form, exStyle);
  // The owner is the main form's window for any other form, else the application window. Owned
  // windows stay above their owner and are hidden while it is minimised.
  HWND owner = ApplicationWindow();
  Form* mainForm = form.application().mainForm();
  if (mainForm && mainForm != &form) {
    if (auto* p = dynamic_cast<FormPeer*>(mainForm->peer())) owner = p->hwnd();
  }
  // brush_ fills the form's background in WM_PAINT and under transparent children; it is remade
  // whenever the colour changes.
  brush_ = CreateSolidBrush(backgroundColour());
  bind(CreateWindowExW(exStyle, Registered(kFormClass), wide(form.caption()).c_str(), style, CW_USEDEFAULT,
                       CW_USEDEFAULT, form.clientWidth(), form.clientHeight(), owner, nullptr, GetModuleHandleW(nullptr),
                       nullptr));
  // CreateWindowExW took the client size as the outer size. applyBounds grows it by the frame and
  // caption and places the window.
  applyBounds();
  if (!form.enabled()) EnableWindow(hwnd(), FALSE);
}

// The window is destroyed before the brush it paints with.
FormPeer::~FormPeer() {
  destroyWindow();
  if (brush_) DeleteObject(brush_);
}

COLORREF FormPeer::backgroundColour() const { return SystemColour(form_.colour()); }

// Sizes the window so its client area is the model's client size, then centres it on the owner or
// on the work area as the position says. Other positions keep the current place. A maximised
// window is left as it is.
void FormPeer::applyBounds() {
  if (!hwnd() || IsZoomed(hwnd())) return;
  DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_EXSTYLE));
  DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_STYLE));
  RECT r{0, 0, form_.clientWidth(), form_.clientHeight()};
  // The menu bar takes its height from the outer window, not from the client area.
  AdjustWindowRectEx(&r, style, GetMenu(hwnd()) != nullptr, exStyle);
  int w = r.right - r.left, h = r.bottom - r.top;
  RECT area{};
  bool centre = false;
  // Owner centring uses only a visible owner that is not minimised; otherwise it falls back to the
  // work area below.
  if (form_.position() == Position::OwnerCentre) {
    HWND owner = GetWindow(hwnd(), GW_OWNER);
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) centre = GetWindowRect(owner, &area);
  }
  if (!centre && (form_.position() == Position::ScreenCentre || form_.position() == Position::OwnerCentre))
    centre = SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  if (centre) {
    // For example, a work area 0..1920 wide and a 400-wide window give x = (1920 - 400) / 2 = 760.
    // A window wider than the area gets a negative x.
    int x = area.left + ((area.right - area.left) - w) / 2;
    int y = area.top + ((area.bottom - area.top) - h) / 2;
    SetWindowPos(hwnd(), nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    // Without centring only the size changes, and the window keeps its place.
    SetWindowPos(hwnd(), nullptr, 0, 0, w, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  }
}

void FormPeer::placeOuter(const Rect& outer) {
  if (!hwnd()) return;
  // Marks the form as placed by the program, so showing it later neither resizes nor centres it. A
  // kBounds update clears the mark.
  placed_ = true;
  SetWindowPos(hwnd(), nullptr, outer.left, outer.top, outer.width, outer.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Removes every entry of part; a part not in the list is ignored.
void FormPeer::detach(FormPart& part) { parts_.erase(std::remove(parts_.begin(), parts_.end(), &part), parts_.end()); }

void FormPeer::update(int property) {
  if (!hwnd()) return;
  switch (property) {
    case prop::kCaption: SetWindowTextW(hwnd(), wide(form_.caption()).c_str()); break;
    case prop::kBounds:
      placed_ = false;
      applyBounds();
      break;
    case prop::kEnabled: EnableWindow(hwnd(), form_.enabled()); break;
    case prop::kVisible:
      if (form_.visible()) {
        // A window the program placed keeps its outer rectangle; others take the model's size
        // (and a centred one its place) now that the menu is known.
        if (!placed_) applyBounds();
        // Set before ShowWindow so the WM_SIZE it sends is reported; WM_SIZE is ignored while
        // showing_ is false.
        showing_ = true;
        // reportSize bumps sizeReports_. An unchanged count after ShowWindow means no WM_SIZE
        // reached the model, so the size is reported by hand.
        const int reports = sizeReports_;
        ShowWindow(hwnd(), form_.windowState() == WindowState::Maximised ? SW_SHOWMAXIMIZED : SW_SHOW);
        // The model hears the size the window is shown with even when showing did not resize it.
        if (reports == sizeReports_ && !IsIconic(hwnd())) reportSize();
        UpdateWindow(hwnd());
      } else {
        showing_ = false;
        ShowWindow(hwnd(), SW_HIDE);
      }
      break;
    case prop::kColour:
      // The old brush is deleted before a new one is made from the current colour, then the form
      // repaints with it.
      if (brush_) DeleteObject(brush_);
      brush_ = CreateSolidBrush(backgroundColour());
      invalidate();
      break;
    case prop::kSystemMenu:
      // Greys Close in the system menu when the model disallows closing. WM_SYSCOMMAND and
      // WM_CLOSE below refuse it as well.
      if (!form_.systemCloseEnabled()) {
        if (HMENU menu = GetSystemMenu(hwnd(), FALSE)) EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
      }
      break;
    case prop::kFullScreen: applyFullScreen(); break;
    case prop::kWindowState:
      // A hidden form only keeps the state in the model; kVisible applies it when the form is
      // shown.
      if (form_.visible())
        ShowWindow(hwnd(), form_.windowState() == WindowState::Maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
      break;
    default: break;
  }
}

void FormPeer::applyFullScreen() {
  // Returns at once when the window already matches the model, so entering twice keeps the first
  // saved placement and style.
  if (form_.fullScreen() == inFullScreen_) return;
  inFullScreen_ = form_.fullScreen();
  if (inFullScreen_) {
    normalPlacement_.length = sizeof normalPlacement_;
    GetWindowPlacement(hwnd(), &normalPlacement_);
    // A maximised window keeps its maximised size against a new one: restored first, it takes the
    // screen's; the placement kept above maximises it again on the way back.
    if (IsZoomed(hwnd())) ShowWindow(hwnd(), SW_RESTORE);
    // The style is kept so the caption and thick frame that full screen removes can be restored.
    normalStyle_ = GetWindowLongPtrW(hwnd(), GWL_STYLE);
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    GetMonitorInfoW(MonitorFromWindow(hwnd(), MONITOR_DEFAULTTONEAREST), &mi);
    // With the caption and thick frame removed, the window covers the whole monitor it is nearest
    // to, not just the work area. SWP_FRAMECHANGED makes the system recompute the frame for the
    // new style.
    SetWindowLongPtrW(hwnd(), GWL_STYLE, normalStyle_ & ~static_cast<LONG_PTR>(WS_CAPTION | WS_THICKFRAME));
    const RECT& m = mi.rcMonitor;
    SetWindowPos(hwnd(), HWND_TOP, m.left, m.top, m.right - m.left, m.bottom - m.top,
                 SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
  } else {
    SetWindowLongPtrW(hwnd(), GWL_STYLE, normalStyle_);
    // The frame is recomputed for the restored style before the placement is applied.
    SetWindowPos(hwnd(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    // The placement holds the normal rectangle and whether the window was maximised.
    SetWindowPlacement(hwnd(), &normalPlacement_);
  }
}

// Calls syncPlacement on every windowed descendant of root (root itself excluded) at any depth,
// including those beneath windowless controls.
void FormPeer::syncSubtree(Control& root) {
  for (Control* c : root.children()) {
    if (auto* child = dynamic_cast<ChildPeer*>(c->peer())) child->syncPlacement();
    syncSubtree(*c);
  }
}

void FormPeer::invalidate() {
  if (hwnd()) InvalidateRect(hwnd(), nullptr, TRUE);
}

// Paints visible windowless controls in child order, each before its own children. A hidden or
// windowed child is skipped together with its whole subtree.
void FormPeer::paintTree(HDC dc, Control& c) {
  for (Control* child : c.children()) {
    if (!child->visible() || child->windowed()) continue;
    if (auto* drawn = dynamic_cast<DrawnPeer*>(child->peer())) drawn->paint(dc);
    paintTree(dc, *child);
  }
}

// The form's font is selected as the default for drawn peers and put back afterwards.
void FormPeer::paint(HDC dc) {
  RECT client{};
  GetClientRect(hwnd(), &client);
  FillRect(dc, &client, brush_);
  HGDIOBJ old = SelectObject(dc, FontHandle(form_.font()));
  paintTree(dc, form_);
  SelectObject(dc, old);
}

// Tells the model the outer rectangle in screen coordinates and the client size, then repaints.
// The count lets update tell whether WM_SIZE already reported.
void FormPeer::reportSize() {
  ++sizeReports_;
  RECT r{}, client{};
  GetWindowRect(hwnd(), &r);
  GetClientRect(hwnd(), &client);
  form_.resized(Rect{r.left, r.top, r.right - r.left, r.bottom - r.top}, Size{client.right, client.bottom});
  invalidate();
}

// Returns the innermost visible label under (x, y). Children are tried before their parent, and
// later siblings before earlier ones. Windowed controls and their subtrees are skipped.
Control* FormPeer::controlAt(int x, int y) const {
  // The last painted is on top: search the tree backwards.
  std::function<Control*(Control&)> find = [&](Control& parent) -> Control* {
    const auto& children = parent.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      Control* c = *it;
      if (!c->visible() || c->windowed()) continue;
      if (Control* inner = find(*c)) return inner;
      const Rect b = c->boundsInForm();
      // Only labels take clicks, and the right and bottom edges lie outside. A label with left 10
      // and width 50 is hit for x from 10 to 59.
      if (dynamic_cast<Label*>(c) && x >= b.left && x < b.right() && y >= b.top && y < b.bottom()) return c;
    }
    return nullptr;
  };
  return find(form_);
}

bool FormPeer::routeCommand(WPARAM wParam, LPARAM lParam) {
  // A command from a child window carries its handle in lParam. The peer gets the notification
  // code from the high word and the id from the low word.
  if (ChildPeer* peer = ChildPeerOfWindow(reinterpret_cast<HWND>(lParam))) {
    peer->command(HIWORD(wParam), LOWORD(wParam));
    return true;
  }
  // With no window, only codes 0 and 1 go on. Among them, only IDOK and IDCANCEL are handled here;
  // the rest return false to the caller.
  if (lParam != 0 || HIWORD(wParam) > 1) return false;
  // The dialog manager's Enter and Escape (IsDialogMessage) come without a window: Enter goes
  // to the focused button, else to the default one; Escape to the cancel button.
  if (LOWORD(wParam) == IDOK) {
    // Only a focused Button takes Enter directly; with any other focus, the form's pressEnter
    // decides.
    if (ChildPeer* focused = ChildPeerOfWindow(GetFocus()); focused && dynamic_cast<Button*>(&focused->control())) {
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

// Form parts see each message first and may claim it with a result. Otherwise the switch handles
// it, and anything not returned by a case goes to DefWindowProcW.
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
      // Erasing for the form's own DC is skipped, since WM_PAINT fills the background. Returning 1
      // marks the background as erased either way.
      if (WindowFromDC(dc) != hwnd()) {
        RECT r{};
        GetClipBox(dc, &r);
        FillRect(dc, &r, brush_);
      }
      return 1;
    }
    case WM_PRINTCLIENT:
      // Lets a child have the form's painting drawn into a DC it supplies.
      paint(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd(), &ps);
      paint(dc);
      EndPaint(hwnd(), &ps);
      return 0;
    }
    case WM_COMMAND:
      if (routeCommand(wParam, lParam)) return 0;
      break;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (ChildPeer* peer = ChildPeerOfWindow(header->hwndFrom)) return peer->notified(header);
      break;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (ChildPeer* peer = ChildPeerOfWindow(reinterpret_cast<HWND>(lParam))) {
        peer->scrolled(LOWORD(wParam));
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
      // Remembers the label pressed and captures the mouse, so the release is seen even outside
      // the form.
      pressed_ = controlAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      if (pressed_) SetCapture(hwnd());
      return 0;
    case WM_LBUTTONUP: {
      Control* pressed = pressed_;
      // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED would clear it as well.
      pressed_ = nullptr;
      if (GetCapture() == hwnd()) ReleaseCapture();
      // A click is a press and a release over the same label.
      if (pressed && pressed == controlAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) pressed->click();
      return 0;
    }
    // Losing the capture cancels any pending label click.
    case WM_CAPTURECHANGED:
      pressed_ = nullptr;
      break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT: {
      if (ChildPeer* peer = ChildPeerOfWindow(reinterpret_cast<HWND>(lParam))) {
        // A peer that returns nullptr gets the default colours.
        if (HBRUSH b = peer->colours(reinterpret_cast<HDC>(wParam))) return reinterpret_cast<LRESULT>(b);
      }
      break;
    }
    case WM_SIZE:
      // Sizes during creation or while hidden are not reported, and neither is minimising, which
      // leaves an empty client area.
      if (showing_ && wParam != SIZE_MINIMIZED) reportSize();
      return 0;
    case WM_ACTIVATE: {
      // The default handling runs first; afterwards the model's active control takes the focus.
      result = DefWindowProcW(hwnd(), message, wParam, lParam);
      if (LOWORD(wParam) == WA_INACTIVE) {
        form_.deactivated();
      } else if (!form_.active()) {
        form_.activated();
        if (Control* c = form_.activeControl()) c->setFocus();
      }
      return result;
    }
    case WM_SYSCOMMAND:
      // The system uses the low four bits of a system command, so they are masked off before the
      // comparison.
      if ((wParam & 0xFFF0) == SC_CLOSE && !form_.systemCloseEnabled()) return 0;
      break;
    case WM_CLOSE:
      // Closing from the frame goes through the model, and the default handling that would destroy
      // the window is never reached here.
      if (form_.systemCloseEnabled()) form_.close();
      return 0;
    default: break;
  }
  return DefWindowProcW(hwnd(), message, wParam, lParam);
}

}  // namespace ui::win32
