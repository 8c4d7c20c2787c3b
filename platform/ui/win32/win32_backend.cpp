// The Win32 backend: the peers of every control kind through their factories, the message loop,
// message boxes, time, text measuring, the application's window and the shell's folder browser.
#include "platform/ui/win32/win32_backend.h"

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/keys.h"
#include "platform/ui/menu_bar.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/text_box.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/win32/drawing_win32.h"
#include "platform/ui/win32/form_win32.h"
#include "platform/ui/win32/peer_kinds.h"
#include "platform/ui/win32/window_win32.h"
#include "platform/ui/window_placement.h"

namespace ui::win32 {

namespace {

std::map<UINT_PTR, std::function<void()>>& Timers() {
  static std::map<UINT_PTR, std::function<void()>> timers;
  return timers;
}

void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  auto it = Timers().find(id);
  if (it == Timers().end()) return;
  auto callback = it->second;  // the callback may stop its own timer
  callback();
}

constexpr UINT kWake = WM_APP + 1;

HWND gApplicationWindow = nullptr;

constexpr WindowClass kApplicationClass{L"UiApplication", 0, true, false};

// Shown but without size: the task bar gives a visible window without an owner a button with
// its caption and its class's icon, the program's own.
HWND CreateApplicationWindow(const std::wstring& title) {
  HWND hwnd = CreateWindowExW(0, Registered(kApplicationClass), title.c_str(),
                              WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  if (hwnd) ShowWindow(hwnd, SW_SHOWNA);
  return hwnd;
}

class Win32Backend : public Backend {
 public:
  Win32Backend() {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    registerPeer<Form>(MakeFormPeer);
    registerPeer<Button>(MakeButtonPeer);
    registerPeer<CheckBox>(MakeCheckBoxPeer);
    registerPeer<Edit>(MakeEditPeer);
    registerPeer<Memo>(MakeMemoPeer);
    registerPeer<ProgressBar>(MakeProgressBarPeer);
    registerPeer<Label>(MakeLabelPeer);
    registerPeer<GroupBox>(MakeGroupBoxPeer);
    registerPeer<MenuBar>(MakeMenuBarPeer);
    registerPeer<MenuItem>(MakeMenuItemPeer);
    registerPeer<Toolbar>(MakeToolbarPeer);
    registerPeer<StatusBar>(MakeStatusBarPeer);
    registerPeer<PictureBox>(MakePictureBoxPeer);
    registerPeer<ScrollBar>(MakeScrollBarPeer);
    registerPeer<TextBox>(MakeTextBoxPeer);
    registerPeer<WindowPlacement>(MakeWindowPlacementPeer);
    registerPeer<CommonDialog>(MakeCommonDialogPeer);
  }

  int messageBox(Form* owner, const std::string& text, const std::string& caption, std::uint32_t flags) override {
    HWND h = nullptr;
    if (owner)
      if (auto* p = dynamic_cast<FormPeer*>(owner->peer())) h = p->hwnd();
    if (!h) h = GetActiveWindow();
    return MessageBoxW(h, DisplayText(text).c_str(), wide(caption).c_str(), flags);
  }

  void processMessages() override {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        return;
      }
      dispatch(msg);
    }
  }

  // Returns after each posted message and also after messages sent from other threads or
  // processes: a sent click or close is handled inside the wait and may end a modal loop, which
  // must then see its result at once rather than when something next gets posted.
  bool waitForEvent(Form*) override {
    MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return true;  // only sent messages, now handled
    if (msg.message == WM_QUIT) return false;
    dispatch(msg);
    return true;
  }

  void beginModal(Form& form) override {
    std::vector<HWND> disabled;
    HWND self = handleOf(form);
    for (Form* f : form.application().forms()) {
      HWND h = handleOf(*f);
      if (h && h != self && IsWindowVisible(h) && IsWindowEnabled(h)) {
        EnableWindow(h, FALSE);
        disabled.push_back(h);
      }
    }
    modalDisabled_.push_back(std::move(disabled));
  }

  void endModal(Form& form) override {
    if (modalDisabled_.empty()) return;
    std::vector<HWND> disabled = std::move(modalDisabled_.back());
    modalDisabled_.pop_back();
    for (Form* f : form.application().forms()) {
      HWND h = handleOf(*f);
      // Windows the model itself disabled meanwhile stay disabled.
      if (h && std::find(disabled.begin(), disabled.end(), h) != disabled.end() && f->enabled()) EnableWindow(h, TRUE);
    }
  }

  void quit() override { PostThreadMessageW(GetCurrentThreadId(), kWake, 0, 0); }

  void sleep(std::uint32_t milliseconds) override { Sleep(milliseconds); }
  std::uint64_t tickCount() override { return GetTickCount64(); }

  int startTimer(std::uint32_t milliseconds, std::function<void()> callback) override {
    UINT_PTR id = SetTimer(nullptr, 0, std::max<std::uint32_t>(milliseconds, 1), TimerProc);
    if (!id) return 0;
    Timers()[id] = std::move(callback);
    return static_cast<int>(id);
  }

  void stopTimer(int id) override {
    KillTimer(nullptr, static_cast<UINT_PTR>(id));
    Timers().erase(static_cast<UINT_PTR>(id));
  }

  void setTitle(const std::string& title) override {
    const std::wstring text = wide(title);
    if (gApplicationWindow) SetWindowTextW(gApplicationWindow, text.c_str());
    else gApplicationWindow = CreateApplicationWindow(text);
  }

  int wheelScrollLines() override {
    UINT lines = 3;
    if (!SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) return 3;
    return lines == WHEEL_PAGESCROLL ? key::kWheelScrollsPages : static_cast<int>(lines);
  }

  Size screenSize() override { return Size{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

  Size measureText(const Font& font, const std::string& text, int wrapWidth) override {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, FontHandle(font));
    std::wstring w = DisplayText(text);
    RECT r{0, 0, wrapWidth > 0 ? wrapWidth : 0, 0};
    UINT flags = DT_CALCRECT | DT_NOPREFIX | (wrapWidth > 0 ? DT_WORDBREAK : 0);
    if (w.empty()) w = L" ";
    DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &r, flags);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return Size{r.right - r.left, r.bottom - r.top};
  }

  bool browseForFolder(FolderBrowse& request) override {
    HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    wchar_t display[261] = {};
    std::wstring title = wide(request.title);
    BROWSEINFOW bi{};
    bi.hwndOwner = request.owner ? handleOf(*request.owner) : GetActiveWindow();
    bi.pszDisplayName = display;
    bi.lpszTitle = title.c_str();
    bi.ulFlags = request.flags;
    bool chosen = false;
    if (PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&bi)) {
      wchar_t path[MAX_PATH + 1] = {};
      if (SHGetPathFromIDListW(item, path)) {
        request.path = narrow(path);
        request.imageIndex = bi.iImage;
        chosen = true;
      }
      CoTaskMemFree(item);
    }
    if (SUCCEEDED(init)) CoUninitialize();
    return chosen;
  }

 private:
  static HWND handleOf(Form& f) {
    auto* p = dynamic_cast<FormPeer*>(f.peer());
    return p ? p->hwnd() : nullptr;
  }

  void dispatch(MSG& msg) {
    if (msg.message == kWake && !msg.hwnd) return;
    if (msg.hwnd) {
      HWND root = GetAncestor(msg.hwnd, GA_ROOT);
      // A form that handles keys or the wheel itself hears them before the dialog manager would
      // take the arrows, Space or Escape for its own.
      if (FormPeer* form = PeerOfFormWindow(root)) {
        if (msg.message == WM_KEYDOWN && form->form().keyDown(static_cast<int>(msg.wParam))) return;
        if (msg.message == WM_MOUSEWHEEL && form->form().mouseWheel(GET_WHEEL_DELTA_WPARAM(msg.wParam))) return;
      }
      // Tab, arrow keys, Enter and access keys work in every form as in a dialog.
      if (PeerOfFormWindow(root) && IsDialogMessageW(root, &msg)) return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }

  std::vector<std::vector<HWND>> modalDisabled_;
};

}  // namespace

HWND ApplicationWindow() { return gApplicationWindow; }

std::unique_ptr<Backend> CreateBackend() { return std::make_unique<Win32Backend>(); }

std::string CommandLineTail() {
  const wchar_t* p = GetCommandLineW();
  if (!p) return {};
  // Skip the program name, quoted or not.
  if (*p == L'"') {
    ++p;
    while (*p && *p != L'"') ++p;
    if (*p) ++p;
  } else {
    while (*p && *p != L' ' && *p != L'\t') ++p;
  }
  while (*p == L' ' || *p == L'\t') ++p;
  return narrow(p);
}

}  // namespace ui::win32
