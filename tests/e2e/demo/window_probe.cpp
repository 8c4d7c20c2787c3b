// Two things the window driver cannot do with the viewer's main window:
//   window_probe panels TITLE  prints the status bar's panel texts, one line each, as UTF-8.
//     WM_GETTEXT gives only the first panel; SB_GETTEXTW needs a buffer in the window's process.
//   window_probe toolbar TITLE INDEX  presses the toolbar button at INDEX (from 0, separators
//     counted) as the toolbar itself does: WM_COMMAND with the button's command id to its parent.
//     The viewer's page commands are in menu items without a mnemonic key, which the driver cannot
//     type, and Wine does not let another process read a window's menu.
//   window_probe rect TITLE [CLASS]  prints the window's outer rectangle and its client area's
//     origin and size on the screen: "left top width height clientLeft clientTop clientWidth
//     clientHeight"; with CLASS, the same of its first child window of that class.
//   window_probe bars TITLE  prints one line per scroll bar control of the window: "H" or "V", 1 when
//     it is visible (0 when hidden), and its position.
//   window_probe move TITLE LEFT TOP WIDTH HEIGHT  moves the window without waiting for it (a
//     resize may open a message box in the program).
// TITLE is the exact caption of a visible top-level window.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <string>

namespace {

std::wstring gTitlePart;
HWND gFound = nullptr;

HWND gTop = nullptr;

BOOL CALLBACK findTop(HWND w, LPARAM) {
  if (!IsWindowVisible(w)) return TRUE;
  wchar_t title[512] = {};
  GetWindowTextW(w, title, 512);
  if (std::wstring(title) != gTitlePart) return TRUE;
  gTop = w;
  gFound = FindWindowExW(w, nullptr, STATUSCLASSNAMEW, nullptr);
  return FALSE;
}

void write(const std::wstring& text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
  bytes += '\n';
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  const std::wstring verb = argv && argc >= 3 ? argv[1] : L"";
  if (!((verb == L"panels" && argc == 3) || (verb == L"toolbar" && argc == 4) ||
        (verb == L"rect" && (argc == 3 || argc == 4)) || (verb == L"move" && argc == 7) ||
        (verb == L"bars" && argc == 3))) {
    write(L"usage: window_probe panels TITLE | window_probe toolbar TITLE INDEX | window_probe rect TITLE [CLASS] | "
          L"window_probe move TITLE LEFT TOP WIDTH HEIGHT | window_probe bars TITLE");
    return 2;
  }
  gTitlePart = argv[2];
  EnumWindows(findTop, 0);
  if (verb == L"move") {
    const bool ok = gTop && SetWindowPos(gTop, nullptr, _wtoi(argv[3]), _wtoi(argv[4]), _wtoi(argv[5]), _wtoi(argv[6]),
                                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
    if (!ok) write(L"no visible window of that title");
    LocalFree(argv);
    return ok ? 0 : 1;
  }
  if (verb == L"bars") {
    if (!gTop) {
      write(L"no visible window of that title");
      return 1;
    }
    for (HWND bar = FindWindowExW(gTop, nullptr, L"SCROLLBAR", nullptr); bar;
         bar = FindWindowExW(gTop, bar, L"SCROLLBAR", nullptr)) {
      const bool vertical = (GetWindowLongW(bar, GWL_STYLE) & SBS_VERT) != 0;
      write(std::wstring(vertical ? L"V " : L"H ") + (IsWindowVisible(bar) ? L"1 " : L"0 ") +
            std::to_wstring(GetScrollPos(bar, SB_CTL)));
    }
    LocalFree(argv);
    return 0;
  }
  if (verb == L"rect") {
    RECT outer{}, client{};
    POINT origin{};
    HWND w = gTop && argc == 4 ? FindWindowExW(gTop, nullptr, argv[3], nullptr) : gTop;
    if (!w || !GetWindowRect(w, &outer) || !GetClientRect(w, &client) || !ClientToScreen(w, &origin)) {
      write(L"no visible window of that title (or no child of that class)");
      return 1;
    }
    write(std::to_wstring(outer.left) + L" " + std::to_wstring(outer.top) + L" " + std::to_wstring(outer.right - outer.left) +
          L" " + std::to_wstring(outer.bottom - outer.top) + L" " + std::to_wstring(origin.x) + L" " +
          std::to_wstring(origin.y) + L" " + std::to_wstring(client.right) + L" " + std::to_wstring(client.bottom));
    LocalFree(argv);
    return 0;
  }
  HWND target = verb == L"panels" ? gFound : (gTop ? FindWindowExW(gTop, nullptr, TOOLBARCLASSNAMEW, nullptr) : nullptr);
  if (!target) {
    write(L"no visible window of that title with a " + std::wstring(verb == L"panels" ? L"status bar" : L"toolbar"));
    return 1;
  }
  DWORD pid = 0;
  GetWindowThreadProcessId(target, &pid);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return 1;
  constexpr SIZE_T kBuffer = 1024 * sizeof(wchar_t);
  void* remote = VirtualAllocEx(process, nullptr, kBuffer, MEM_COMMIT, PAGE_READWRITE);
  if (!remote) return 1;
  if (verb == L"toolbar") {
    const int index = _wtoi(argv[3]);
    DWORD_PTR got = 0;
    TBBUTTON button{};
    SIZE_T read = 0;
    const bool ok = SendMessageTimeoutW(target, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(remote),
                                        SMTO_ABORTIFHUNG, 5000, &got) && got &&
                    ReadProcessMemory(process, remote, &button, sizeof button, &read) && !(button.fsStyle & BTNS_SEP) &&
                    (button.fsState & TBSTATE_ENABLED) &&
                    PostMessageW(GetParent(target), WM_COMMAND, MAKEWPARAM(button.idCommand, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(target));
    if (!ok) write(L"no enabled button at that index");
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    LocalFree(argv);
    return ok ? 0 : 1;
  }
  gFound = target;
  DWORD_PTR parts = 0;
  SendMessageTimeoutW(gFound, SB_GETPARTS, 0, 0, SMTO_ABORTIFHUNG, 5000, &parts);
  int status = 0;
  for (DWORD_PTR i = 0; i < parts; ++i) {
    DWORD_PTR length = 0;
    SendMessageTimeoutW(gFound, SB_GETTEXTLENGTHW, i, 0, SMTO_ABORTIFHUNG, 5000, &length);
    if (LOWORD(length) >= 1023) {
      status = 1;
      break;
    }
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(gFound, SB_GETTEXTW, i, reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, 5000, &ignored);
    wchar_t text[1024] = {};
    SIZE_T read = 0;
    if (!ReadProcessMemory(process, remote, text, kBuffer, &read)) {
      status = 1;
      break;
    }
    text[1023] = L'\0';
    write(text);
  }
  VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  LocalFree(argv);
  return status;
}
