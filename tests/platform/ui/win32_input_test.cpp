// The Win32 backend driven by real window messages, as a person's mouse and keys arrive: label
// clicks hit-tested by the form, Enter / Escape / Tab through the dialog manager, menu commands,
// toolbar buttons and tooltips, scroll bar arrows, track and thumb, typed text, resize and the
// close box. Each checks the outcome the model's own click/press helpers give. Also what only the
// real window shows: windows where the model puts them, the outer size with a menu, a placed
// window that keeps its place, dialogs centred on the main window, the task bar's title, docked
// bars after a resize, pixels of toolbar pictures and framed labels, and the caption-button font.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/keys.h"
#include "platform/ui/menu_bar.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/text_box.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/win32/child_window_win32.h"
#include "platform/ui/win32/form_win32.h"
#include "platform/ui/win32/win32_backend.h"
#include "platform/ui/window_placement.h"

namespace {

// Throws std::bad_cast when the control's peer is not a Win32 ChildPeer, because dynamic_cast is
// applied to a reference, so use it only on controls that own a child window.
HWND Handle(ui::Control& c) { return dynamic_cast<ui::win32::ChildPeer&>(*c.peer()).hwnd(); }
// Like Handle, but for forms: the peer must be a FormPeer or the cast throws.
HWND FormHandle(ui::Form& f) { return dynamic_cast<ui::win32::FormPeer&>(*f.peer()).hwnd(); }

// Lets posted messages run through the backend's own loop (the dialog manager included).
void Pump(ui::Application& app) {
  // Five rounds of processMessages, 10 ms apart, give posted input and any messages it posts in
  // turn about 50 ms to run through the backend's loop. Tests read results only after Pump
  // returns.
  for (int i = 0; i < 5; ++i) {
    app.processMessages();
    Sleep(10);
  }
}

// Press and release at one point, in hwnd's client coordinates, posted so that they pass through
// the application's loop as real mouse input does.
void PostClick(HWND hwnd, int x, int y) {
  PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// A key as the keyboard delivers it: the loop's TranslateMessage makes its character.
void PostKey(HWND hwnd, UINT vk) {
  // lParam 1 is a repeat count of one. The key-up value also sets the previous-state and
  // transition bits that a real release carries.
  PostMessageW(hwnd, WM_KEYDOWN, vk, 1);
  PostMessageW(hwnd, WM_KEYUP, vk, 0xC0000001);
}

class Dialog : public ui::Form {
 public:
  // Layout the input and pixel tests rely on: label jump covers x 20–60 and other covers x 70–110,
  // both at y 20–37. The colour 0x00FFFF80 is a COLORREF, low byte red, so it reads as RGB(128,
  // 255, 255) on screen. ok is the default button for Enter and cancel is the cancel button for
  // Escape.
  explicit Dialog(ui::Application& app, const std::string& name = "dialog") : ui::Form(app, name) {
    setClientSize(320, 200);
    setBorderStyle(ui::BorderStyle::Dialog);
    setColour(0x00FFFF80);
    // With auto size off, the label keeps the 40 × 17 bounds set on the next line, which the
    // clicks and pixel probes below depend on.
    jump.setAutoSize(false);
    jump.setBounds(20, 20, 40, 17);
    jump.setCaption("4");
    jump.setColour(ui::colour::kWhite);
    // The frame gives a black pixel at the label's corner (20, 20), with white from the label's
    // own colour just inside it.
    jump.setBorder(true);
    other.setAutoSize(false);
    other.setBounds(70, 20, 40, 17);
    other.setCaption("5");
    edit.setBounds(20, 60, 120, 22);
    second.setBounds(20, 90, 120, 22);
    ok.setBounds(20, 150, 80, 25);
    ok.setCaption("OK");
    ok.setDefault(true);
    cancel.setBounds(110, 150, 80, 25);
    cancel.setCaption("キャンセル");
    cancel.setCancel(true);
  }
  ui::Label jump{this, "jump"};
  ui::Label other{this, "other"};
  ui::TextBox edit{this, "edit"};
  ui::TextBox second{this, "second"};
  ui::Button ok{this, "ok"};
  ui::Button cancel{this, "cancel"};
};

TEST(Win32Input, LabelClicksAreHitTestedByTheForm) {
  ui::Application app(ui::win32::CreateBackend());
  Dialog d(app);
  app.createForm(d);
  d.show();
  int jumps = 0, others = 0;
  d.jump.onClick = [&] { ++jumps; };
  d.other.onClick = [&] { ++others; };
  const HWND form = FormHandle(d);
  // (30, 28) lies inside jump's rectangle. Labels have no window of their own here, so the click
  // goes to the form, which must find the label under the point.
  PostClick(form, 30, 28);
  Pump(app);
  EXPECT_EQ(jumps, 1) << "a click inside the label";
  EXPECT_EQ(others, 0);
  // x 200 is right of both labels, so neither count may rise.
  PostClick(form, 200, 28);
  Pump(app);
  EXPECT_EQ(jumps + others, 1) << "a click beside every label";
  // Pressed on one label, released over another: no click, as with buttons.
  PostMessageW(form, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 28));
  // Press over jump at x 30 and release over other at x 80.
  PostMessageW(form, WM_LBUTTONUP, 0, MAKELPARAM(80, 28));
  Pump(app);
  EXPECT_EQ(jumps + others, 1);
  // x 80 lies inside other, so only its enabled state decides whether it gets the click.
  d.other.setEnabled(false);
  PostClick(form, 80, 28);
  Pump(app);
  EXPECT_EQ(others, 0) << "a disabled label takes no click";
  d.other.setEnabled(true);
  PostClick(form, 80, 28);
  Pump(app);
  EXPECT_EQ(others, 1);
}

TEST(Win32Input, EnterEscapeAndTabGoThroughTheDialogManager) {
  ui::Application app(ui::win32::CreateBackend());
  Dialog d(app);
  app.createForm(d);
  d.show();
  int oks = 0, cancels = 0;
  d.ok.onClick = [&] { ++oks; };
  d.cancel.onClick = [&] { ++cancels; };
  // Keys are posted to the focused text box, where a keyboard would deliver them.
  SetFocus(Handle(d.edit));
  // Escape should reach cancel because cancel.setCancel(true) was called.
  PostKey(Handle(d.edit), VK_ESCAPE);
  Pump(app);
  EXPECT_EQ(cancels, 1) << "Escape presses the cancel button";
  EXPECT_EQ(oks, 0);
  // Enter should reach ok, the button marked with setDefault(true).
  PostKey(Handle(d.edit), VK_RETURN);
  Pump(app);
  EXPECT_EQ(oks, 1) << "Enter in a text box presses the default button";
  // Enter on a focused button presses that button, as the model's pressEnter does.
  SetFocus(Handle(d.cancel));
  PostKey(Handle(d.cancel), VK_RETURN);
  Pump(app);
  EXPECT_EQ(cancels, 2);
  EXPECT_EQ(oks, 1);
  SetFocus(Handle(d.edit));
  // Tab from edit should land on second, the next text box in the form.
  PostKey(Handle(d.edit), VK_TAB);
  Pump(app);
  EXPECT_EQ(GetFocus(), Handle(d.second)) << "Tab moves to the next control";
}

TEST(Win32Input, AFormsOwnKeysAndWheelComeBeforeTheDialogManager) {
  ui::Application app(ui::win32::CreateBackend());
  Dialog d(app);
  app.createForm(d);
  d.show();
  int cancels = 0;
  d.cancel.onClick = [&] { ++cancels; };
  std::vector<int> keys, wheel;
  // Returning true takes the key, so the dialog manager never sees it. Only Escape is returned
  // false.
  d.onKeyDown = [&](int key) {
    keys.push_back(key);
    return key != VK_ESCAPE;  // the form leaves Escape to the dialog manager
  };
  d.onMouseWheel = [&](int delta) { wheel.push_back(delta); };
  SetFocus(Handle(d.cancel));
  // Space on a focused button would press it, and the arrows move the focus, in a dialog.
  for (UINT vk : {VK_SPACE, VK_DOWN, VK_NEXT}) PostKey(Handle(d.cancel), vk);
  // The wheel delta is the signed high word of wParam, so it is cast to WORD for MAKEWPARAM to
  // keep one negative notch. The message goes to the button, yet the form's onMouseWheel must
  // still hear it.
  PostMessageW(Handle(d.cancel), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-ui::key::kWheelNotch)), 0);
  Pump(app);
  // Virtual keys arrive in the model's codes: VK_NEXT is reported as kPageDown.
  EXPECT_EQ(keys, (std::vector<int>{ui::key::kSpace, ui::key::kDown, ui::key::kPageDown}));
  EXPECT_EQ(wheel, std::vector<int>{-ui::key::kWheelNotch});
  EXPECT_EQ(cancels, 0);
  // Focus still on cancel shows that VK_DOWN, taken by the form, did not move it.
  EXPECT_EQ(GetFocus(), Handle(d.cancel));
  PostKey(Handle(d.cancel), VK_ESCAPE);
  Pump(app);
  EXPECT_EQ(cancels, 1) << "a key the form does not take still reaches the dialog manager";
}

TEST(Win32Placement, FullScreenCoversTheScreenWithoutMenuAndReturnsAsItWas) {
  ui::Application app(ui::win32::CreateBackend());
  ui::Form f(app, "main");
  ui::MenuBar bar(&f, "bar");
  ui::MenuItem menu(&bar, "menu");
  menu.setCaption("表示(&D)");
  ui::MenuItem item(&menu, "item");
  item.setCaption("項目");
  ui::WindowPlacement placement(&f, "placement");
  f.setClientSize(400, 300);
  app.createForm(f);
  // The requested outer rect (50, 60, 500 × 400) is the place the window must return to when full
  // screen ends.
  placement.requestOuter(ui::Rect{50, 60, 500, 400});
  f.show();
  Pump(app);
  const HWND hwnd = FormHandle(f);
  RECT before{};
  GetWindowRect(hwnd, &before);
  // The check mark is read back by position 0 in the first popup, the only item under the menu.
  item.setChecked(true);
  const HMENU m = GetSubMenu(GetMenu(hwnd), 0);
  EXPECT_TRUE(GetMenuState(m, 0, MF_BYPOSITION) & MF_CHECKED);

  // The menu bar is hidden first, so full screen must leave no menu on the window.
  bar.setVisible(false);
  f.setFullScreen(true);
  Pump(app);
  RECT full{}, client{};
  GetWindowRect(hwnd, &full);
  GetClientRect(hwnd, &client);
  EXPECT_EQ(GetMenu(hwnd), nullptr);
  EXPECT_EQ(full.left, 0);
  EXPECT_EQ(full.top, 0);
  // The client area equals the whole screen only when the window has no frame, caption or menu
  // left.
  EXPECT_EQ(client.right, GetSystemMetrics(SM_CXSCREEN)) << "no frame";
  EXPECT_EQ(client.bottom, GetSystemMetrics(SM_CYSCREEN)) << "no caption, no menu";
  EXPECT_EQ(f.clientWidth(), client.right) << "the model heard the new size";

  f.setFullScreen(false);
  bar.setVisible(true);
  Pump(app);
  RECT after{};
  GetWindowRect(hwnd, &after);
  // Leaving full screen with the bar shown again must restore exactly the outer rect read before,
  // and the placement must still hold 50 and 500.
  EXPECT_TRUE(EqualRect(&before, &after));
  EXPECT_NE(GetMenu(hwnd), nullptr);
  EXPECT_EQ(placement.outer().left, 50);
  EXPECT_EQ(placement.outer().width, 500);
}

TEST(Win32Input, TypedTextAndEnterReachTheTextBox) {
  ui::Application app(ui::win32::CreateBackend());
  Dialog d(app);
  app.createForm(d);
  d.show();
  std::vector<char> offered;
  // Every key offered to the handler is recorded. Returning true for '\r' takes Enter, so it
  // reaches neither the text nor the default button. The test expects '\r' to be the only key
  // offered, while the posted digits still land in the text.
  d.edit.onKeyPress = [&](char key) {
    offered.push_back(key);
    // Moving focus inside the handler is what the final GetFocus check sees.
    if (key == '\r') d.second.setFocus();
    return key == '\r';
  };
  int oks = 0;
  d.ok.onClick = [&] { ++oks; };
  SetFocus(Handle(d.edit));
  for (wchar_t ch : std::wstring(L"12"))
    PostMessageW(Handle(d.edit), WM_CHAR, ch, 1);
  PostKey(Handle(d.edit), VK_RETURN);
  Pump(app);
  EXPECT_EQ(d.edit.text(), "12");
  EXPECT_EQ(offered, std::vector<char>{'\r'});
  EXPECT_EQ(oks, 0) << "a text box that takes Enter keeps it from the default button";
  EXPECT_EQ(GetFocus(), Handle(d.second));
}

class MainWindow : public ui::Form {
 public:
  // The toolbar spans the top 26 pixels and the status bar the bottom 20, with a 100-pixel panel
  // and a second panel given as -1. The scroll bar runs 0–100 and steps 10 for an arrow and 40 for
  // the track.
  explicit MainWindow(ui::Application& app) : ui::Form(app, "main") {
    setClientSize(400, 300);
    file.setCaption("ファイル(&F)");
    open.setCaption("開く(&O)");
    sep.setCaption("-");
    exit.setCaption("終了(&X)");
    toolbar.setBounds(0, 0, 400, 26);
    status.setBounds(0, 280, 400, 20);
    status.setPanels({100, -1});
    bar.setBounds(380, 26, 17, 200);
    bar.setRange(0, 100);
    bar.setChanges(10, 40);
  }
  ui::MenuBar menu{this, "menu"};
  ui::MenuItem file{&menu, "file"};
  ui::MenuItem open{&file, "open"};
  ui::MenuItem sep{&file, "sep"};
  ui::MenuItem exit{&file, "exit"};
  ui::Toolbar toolbar{this, "toolbar"};
  ui::ScrollBar bar{this, "bar", true};
  ui::StatusBar status{this, "status"};
  ui::WindowPlacement placement{this, "placement"};
};

TEST(Win32Input, MenuCommandsAndToolbarButtonsReachTheirItems) {
  ui::Application app(ui::win32::CreateBackend());
  MainWindow w(app);
  // In the button list, the middle entry with the flag set is the separator that the click test
  // expects to raise nothing.
  w.toolbar.setButtons({{"開く", 1, false}, {"", 0, true}, {"終了", 2, false}});
  app.createForm(w);
  w.show();
  int opens = 0, exits = 0;
  std::vector<int> buttons;
  w.open.onClick = [&] { ++opens; };
  w.exit.onClick = [&] { ++exits; };
  w.toolbar.onButtonClick = [&](int index) { buttons.push_back(index); };
  const HWND form = FormHandle(w);
  HMENU popup = GetSubMenu(GetMenu(form), 0);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(GetMenuItemCount(popup), 3);
  // Position 2 of the File popup is exit (open, separator, exit). A WM_COMMAND carrying its id is
  // what choosing the item sends.
  PostMessageW(form, WM_COMMAND, MAKEWPARAM(GetMenuItemID(popup, 2), 0), 0);
  Pump(app);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(opens, 0);
  const HWND tb = Handle(w.toolbar);
  // Clicking places 0, 1 and 2 must raise onButtonClick with 1 and 3, counting places from one.
  // The separator in place 2 raises nothing.
  for (int index : {0, 1, 2}) {
    RECT r{};
    // TB_GETITEMRECT gives the rect in the toolbar's client coordinates, so its centre suits
    // PostClick directly.
    ASSERT_TRUE(SendMessageW(tb, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r)));
    PostClick(tb, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Pump(app);
  }
  EXPECT_EQ(buttons, (std::vector<int>{1, 3})) << "buttons by their place; the separator raises nothing";
  // A tooltip asks the form for its text in the toolbar tooltip window's name.
  const HWND tips = reinterpret_cast<HWND>(SendMessageW(tb, TB_GETTOOLTIPS, 0, 0));
  ASSERT_NE(tips, nullptr);
  TBBUTTON third{};
  ASSERT_TRUE(SendMessageW(tb, TB_GETBUTTON, 2, reinterpret_cast<LPARAM>(&third)));
  NMTTDISPINFOW info{};
  info.hdr.hwndFrom = tips;
  // idFrom carries the third button's command id. The form must map it back to that button's
  // caption.
  info.hdr.idFrom = static_cast<UINT_PTR>(third.idCommand);
  info.hdr.code = TTN_GETDISPINFOW;
  // The notification is sent, not posted, so the form fills lpszText before the call returns.
  SendMessageW(form, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
  ASSERT_NE(info.lpszText, nullptr);
  EXPECT_EQ(std::wstring(info.lpszText), L"終了");
}

TEST(Win32Input, ScrollBarArrowTrackAndThumbMoveTheValue) {
  ui::Application app(ui::win32::CreateBackend());
  MainWindow w(app);
  app.createForm(w);
  w.show();
  std::vector<int> changes;
  w.bar.onChange = [&] { changes.push_back(w.bar.value()); };
  const HWND bar = Handle(w.bar);
  RECT r{};
  GetClientRect(bar, &r);
  // SM_CYVSCROLL is the height of a vertical arrow. Half of it above the bottom edge hits the down
  // arrow.
  const int arrow = GetSystemMetrics(SM_CYVSCROLL);
  PostClick(bar, r.right / 2, r.bottom - arrow / 2);  // the down arrow
  Pump(app);
  // Value 0 plus the small change of 10.
  EXPECT_EQ(w.bar.value(), 10) << "an arrow steps the small change";
  // Just above the down arrow lies track below the thumb, which sits near the top at value 10. One
  // large step of 40 gives 50.
  PostClick(bar, r.right / 2, r.bottom - arrow - 3);  // the track below the thumb
  Pump(app);
  EXPECT_EQ(w.bar.value(), 50) << "the track steps the large change";
  // The thumb: dragged to the top, the value changes only when it is released.
  SCROLLBARINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetScrollBarInfo(bar, OBJID_CLIENT, &info));
  // The bar is vertical, so xyThumbTop and xyThumbBottom are y coordinates. Their midpoint is the
  // thumb's centre.
  const int thumb = (info.xyThumbTop + info.xyThumbBottom) / 2;
  PostMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.right / 2, thumb));
  // Dragging to y 0 puts the thumb at the top, that is value 0. The value moves only on release,
  // so exactly three changes are recorded.
  PostMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.right / 2, 0));
  PostMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(r.right / 2, 0));
  Pump(app);
  EXPECT_EQ(w.bar.value(), 0);
  EXPECT_EQ(changes, (std::vector<int>{10, 50, 0})) << "no change while the thumb is dragged";
}

TEST(Win32Input, ResizeReportsTheClientAreaAndDockedBarsFollow) {
  ui::Application app(ui::win32::CreateBackend());
  MainWindow w(app);
  app.createForm(w);
  w.show();
  int resizes = 0;
  w.onResize = [&] { ++resizes; };
  const HWND form = FormHandle(w);
  // SetWindowPos sets the outer size. The client area is smaller, so the model is compared with
  // GetClientRect, not with 640 × 480.
  SetWindowPos(form, nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER);
  Pump(app);
  RECT client{};
  GetClientRect(form, &client);
  EXPECT_GE(resizes, 1);
  EXPECT_EQ(w.clientWidth(), client.right);
  EXPECT_EQ(w.clientHeight(), client.bottom);
  RECT tb{}, sb{};
  GetWindowRect(Handle(w.toolbar), &tb);
  GetWindowRect(Handle(w.status), &sb);
  // The docked bars are mapped into form client coordinates to compare them with the client rect.
  MapWindowPoints(HWND_DESKTOP, form, reinterpret_cast<POINT*>(&tb), 2);
  MapWindowPoints(HWND_DESKTOP, form, reinterpret_cast<POINT*>(&sb), 2);
  EXPECT_EQ(tb.right - tb.left, client.right) << "the toolbar spans the new width";
  EXPECT_EQ(sb.bottom, client.bottom) << "the status bar sits at the new bottom";
  EXPECT_EQ(sb.right - sb.left, client.right);
}

TEST(Win32Input, CloseBoxAsksTheCloseQuery) {
  ui::Application app(ui::win32::CreateBackend());
  Dialog d(app);
  app.createForm(d);
  d.show();
  int queries = 0;
  d.onCloseQuery = [&](bool& canClose) {
    ++queries;
    canClose = false;
  };
  // WM_SYSCOMMAND with SC_CLOSE is what the close box sends. The handler refuses every time, so
  // the window must stay.
  PostMessageW(FormHandle(d), WM_SYSCOMMAND, SC_CLOSE, 0);
  Pump(app);
  EXPECT_EQ(queries, 1);
  EXPECT_TRUE(IsWindowVisible(FormHandle(d))) << "a refused close keeps the window";
}

TEST(Win32Placement, OuterSizeCountsTheMenuAndAPlacedWindowKeepsItsPlace) {
  ui::Application app(ui::win32::CreateBackend());
  MainWindow w(app);
  app.createForm(w);
  w.show();
  RECT client{};
  // The client area is exactly the requested 400 × 300 even with a menu bar, so the outer height
  // has to include the menu.
  GetClientRect(FormHandle(w), &client);
  EXPECT_EQ(client.right, 400);
  EXPECT_EQ(client.bottom, 300) << "the menu bar takes its height from the outer window";

  MainWindow placed(app);
  app.createForm(placed);
  // Requested before show, so showing must not replace it with the size derived from
  // setClientSize.
  placed.placement.requestOuter(ui::Rect{100, 40, 800, 600});
  placed.show();
  RECT outer{};
  GetWindowRect(FormHandle(placed), &outer);
  EXPECT_EQ(outer.left, 100);
  EXPECT_EQ(outer.top, 40);
  EXPECT_EQ(outer.right - outer.left, 800) << "showing keeps the size the program set";
  EXPECT_EQ(outer.bottom - outer.top, 600);
  EXPECT_EQ(placed.placement.outer(), (ui::Rect{100, 40, 800, 600}));
  EXPECT_EQ(placed.placement.normal(), (ui::Rect{100, 40, 800, 600}));

  // Maximised, the window reports the screen's size and still knows the place it returns to.
  ShowWindow(FormHandle(placed), SW_MAXIMIZE);
  EXPECT_GT(placed.placement.outer().width, 800);
  EXPECT_EQ(placed.placement.normal(), (ui::Rect{100, 40, 800, 600}));
  EXPECT_TRUE(placed.placement.maximised());
  ShowWindow(FormHandle(placed), SW_MINIMIZE);
  EXPECT_TRUE(placed.placement.maximised()) << "minimised from maximised, it returns maximised";
  // The first restore brings the window back from minimised to maximised, as checked above. The
  // second returns it to the normal rect.
  ShowWindow(FormHandle(placed), SW_RESTORE);
  ShowWindow(FormHandle(placed), SW_RESTORE);
  EXPECT_FALSE(placed.placement.maximised());
  EXPECT_EQ(placed.placement.outer(), (ui::Rect{100, 40, 800, 600}));
  EXPECT_EQ(placed.placement.normal(), (ui::Rect{100, 40, 800, 600}));
}

TEST(Win32Placement, DialogsAreCentredOnTheMainWindow) {
  ui::Application app(ui::win32::CreateBackend());
  MainWindow w(app);
  app.createForm(w);
  w.placement.requestOuter(ui::Rect{30, 50, 700, 500});
  w.show();
  Dialog d(app);
  d.setPosition(ui::Position::OwnerCentre);
  app.createForm(d);
  d.show();
  RECT main{}, dialog{};
  GetWindowRect(FormHandle(w), &main);
  GetWindowRect(FormHandle(d), &dialog);
  // The centres are compared within one pixel, allowing for integer halving of odd widths.
  EXPECT_NEAR((dialog.left + dialog.right) / 2, (main.left + main.right) / 2, 1);
  EXPECT_NEAR((dialog.top + dialog.bottom) / 2, (main.top + main.bottom) / 2, 1);
}

BOOL CALLBACK CollectTaskBarWindow(HWND hwnd, LPARAM found) {
  // The task bar shows a button for each visible window without an owner that is no tool window.
  const LONG_PTR ex = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
  // WS_EX_APPWINDOW puts a window with an owner on the task bar anyway.
  if (IsWindowVisible(hwnd) && (!GetWindow(hwnd, GW_OWNER) || (ex & WS_EX_APPWINDOW)) && !(ex & WS_EX_TOOLWINDOW)) {
    wchar_t text[256] = {};
    GetWindowTextW(hwnd, text, 256);
    reinterpret_cast<std::vector<std::wstring>*>(found)->push_back(text);
  }
  return TRUE;
}

TEST(Win32Placement, TheTaskBarCarriesTheApplicationTitle) {
  ui::Application app(ui::win32::CreateBackend());
  app.setTitle("Vornik Setup 98 Standard");
  Dialog main(app, "main");
  main.setCaption("背景の窓 Version 1.0");
  app.createForm(main);
  main.show();
  Dialog second(app, "second");
  app.createForm(second);
  second.show();
  std::vector<std::wstring> buttons;
  // Exactly one entry, carrying the application's title. Neither dialog's caption may appear, and
  // a later setTitle must change the entry.
  EnumThreadWindows(GetCurrentThreadId(), CollectTaskBarWindow, reinterpret_cast<LPARAM>(&buttons));
  EXPECT_EQ(buttons, std::vector<std::wstring>{L"Vornik Setup 98 Standard"});
  app.setTitle("Pagina Viewer");
  buttons.clear();
  EnumThreadWindows(GetCurrentThreadId(), CollectTaskBarWindow, reinterpret_cast<LPARAM>(&buttons));
  EXPECT_EQ(buttons, std::vector<std::wstring>{L"Pagina Viewer"});
}

// A 20 × 20 picture, magenta with a blue square in the middle, as a 24-bit BMP file.
std::string WritePicture() {
  // A fixed name in the temp directory, so each run overwrites the same file.
  const std::string path = (std::filesystem::temp_directory_path() / "win32_input_tool.bmp").string();
  // A row is 20 × 3 = 60 bytes, a multiple of four, so BMP rows need no padding.
  const int w = 20, h = 20, row = w * 3;
  BITMAPFILEHEADER fh{};
  BITMAPINFOHEADER ih{};
  // The BMP file signature.
  fh.bfType = 0x4D42;
  // Pixel data starts right after the two headers. bfSize adds 60 × 20 = 1200 bytes of pixels.
  fh.bfOffBits = sizeof fh + sizeof ih;
  fh.bfSize = fh.bfOffBits + row * h;
  ih.biSize = sizeof ih;
  ih.biWidth = w;
  // A positive height stores rows bottom-up. The square spans rows 6–13 either way, so the order
  // does not matter.
  ih.biHeight = h;
  ih.biPlanes = 1;
  ih.biBitCount = 24;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&fh), sizeof fh);
  out.write(reinterpret_cast<const char*>(&ih), sizeof ih);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool inside = x >= 6 && x < 14 && y >= 6 && y < 14;
      // Bytes are in blue, green, red order: inside gives RGB(0, 0, 200) and outside gives
      // RGB(255, 0, 255).
      const unsigned char bgr[3] = {static_cast<unsigned char>(inside ? 200 : 255), 0,
                                    static_cast<unsigned char>(inside ? 0 : 255)};
      out.write(reinterpret_cast<const char*>(bgr), 3);
    }
  return path;
}

COLORREF PixelOf(HWND hwnd, int x, int y) {
  // RDW_UPDATENOW with RDW_ALLCHILDREN paints the window and its children before returning, so
  // GetPixel reads freshly drawn pixels.
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  HDC dc = GetDC(hwnd);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(hwnd, dc);
  return c;
}

TEST(Win32Pixels, ToolbarPicturesAreMaskedAndLabelsHaveTheirOwnBackgroundAndFrame) {
  ui::Application app(ui::win32::CreateBackend());
  MainWindow w(app);
  w.setColour(ui::colour::kWhite);
  w.toolbar.setImages({WritePicture()}, 20, 20);
  w.toolbar.setButtons({{"青", 1, false}});
  app.createForm(w);
  w.show();
  Pump(app);
  const HWND tb = Handle(w.toolbar);
  RECT button{};
  ASSERT_TRUE(SendMessageW(tb, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&button)));
  const int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
  EXPECT_EQ(PixelOf(tb, cx, cy), RGB(0, 0, 200)) << "the picture itself";
  // Eight pixels up and left of the centre lands about pixel 2 of the 20 × 20 picture, outside the
  // 6–13 square, in the magenta part.
  const COLORREF corner = PixelOf(tb, cx - 8, cy - 8);
  EXPECT_NE(corner, RGB(255, 0, 255)) << "magenta is the mask";
  EXPECT_NE(corner, RGB(0, 0, 0)) << "the masked part shows the bar's background, not black";

  Dialog d(app);
  app.createForm(d);
  d.show();
  Pump(app);
  const HWND form = FormHandle(d);
  // (20, 20) is jump's top-left corner, where its frame is drawn.
  EXPECT_EQ(PixelOf(form, 20, 20), RGB(0, 0, 0)) << "the label's single frame";
  EXPECT_EQ(PixelOf(form, 22, 22), RGB(255, 255, 255)) << "the label's own white background";
  // (70, 20) is other's top-left corner. That label has no frame and keeps the default button-face
  // colour.
  EXPECT_EQ(PixelOf(form, 70, 20), GetSysColor(COLOR_BTNFACE)) << "a label in its own (default) colour, no frame";
  // x 65 lies in the gap between jump (ending at 60) and other (starting at 70).
  EXPECT_EQ(PixelOf(form, 65, 20), RGB(128, 255, 255)) << "the form's colour beside the labels";
}

// Every child window stands where the model puts it, with the model's font; the client areas are
// the model's sizes and the form shows the model's colour.
void ExpectWindowsFollowTheModel(ui::Form& form, ui::Control& root) {
  // Recursive walk. Controls without a ChildPeer or without a window are not checked themselves,
  // but their children still are.
  for (ui::Control* c : root.children()) {
    if (auto* peer = dynamic_cast<ui::win32::ChildPeer*>(c->peer()); peer && peer->hwnd()) {
      RECT r{};
      GetWindowRect(peer->hwnd(), &r);
      MapWindowPoints(HWND_DESKTOP, FormHandle(form), reinterpret_cast<POINT*>(&r), 2);
      // Bounds relative to the form match the window rect mapped into the form's client
      // coordinates.
      const ui::Rect b = c->boundsInForm();
      EXPECT_EQ((ui::Rect{r.left, r.top, r.right - r.left, r.bottom - r.top}), b) << c->name();
      // Scroll bars keep no font; every control with text does.
      const auto font = reinterpret_cast<HFONT>(SendMessageW(peer->hwnd(), WM_GETFONT, 0, 0));
      if (dynamic_cast<ui::ScrollBar*>(c)) continue;
      LOGFONTW lf{};
      ASSERT_TRUE(font && GetObjectW(font, sizeof lf, &lf)) << c->name();
      EXPECT_EQ(std::wstring(lf.lfFaceName), ui::win32::wide(c->font().name)) << c->name();
      // A negative lfHeight gives the character height. Points become pixels at 96 DPI: for
      // example, 9 pt gives -MulDiv(9, 96, 72) = -12.
      EXPECT_EQ(lf.lfHeight, -MulDiv(c->font().size, 96, 72)) << c->name();
    }
    ExpectWindowsFollowTheModel(form, *c);
  }
}

TEST(Win32Parity, WindowsStandWhereTheModelPutsThem) {
  ui::Application app(ui::win32::CreateBackend());
  MainWindow w(app);
  w.toolbar.setButtons({{"開く", 1, false}});
  app.createForm(w);
  w.show();
  Dialog d(app);
  app.createForm(d);
  d.show();
  Pump(app);
  // The casts give the initializer list one element type, Form*.
  for (ui::Form* f : {static_cast<ui::Form*>(&w), static_cast<ui::Form*>(&d)}) {
    RECT client{};
    GetClientRect(FormHandle(*f), &client);
    EXPECT_EQ(client.right, f->clientWidth()) << f->name();
    EXPECT_EQ(client.bottom, f->clientHeight()) << f->name();
    ExpectWindowsFollowTheModel(*f, *f);
  }
  // (300, 5) lies beyond every child of the dialog, so only the form's colour shows there.
  EXPECT_EQ(PixelOf(FormHandle(d), 300, 5), RGB(128, 255, 255)) << "the form's own colour";
}

int CALLBACK FoundFont(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  // Returning 0 stops the enumeration at the first match.
  return 0;
}

TEST(Win32Pixels, TheCaptionButtonFontIsInstalled) {
  // The system draws the caption buttons' glyphs with Marlett; without it they read "0 1 r".
  HDC dc = GetDC(nullptr);
  LOGFONTW lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  // "Marlett" fits the 32-character lfFaceName buffer.
  wcscpy(lf.lfFaceName, L"Marlett");
  bool found = false;
  EnumFontFamiliesExW(dc, &lf, FoundFont, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  EXPECT_TRUE(found) << "no Marlett font in this Wine";
}

}  // namespace
