// The install and uninstall runs of the real setup program against the system's own copy and
// delete commands, all timed here. Each run is timed from the click on its start button to the
// completion message; each command from its start to its end.
//   setup_run install SETUP_EXE                 answers the folder question with Yes
//   setup_run uninstall UNINSTALLER RECORD
//   setup_run command "COMMAND LINE"
// Prints "<verb>_ms <milliseconds>".
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

#include "benchmarks/win32/bench_clock.h"

namespace {

constexpr DWORD kTimeoutMs = 1800000;

using bench::Fail;
using bench::Now;

struct Search {
  DWORD pid;
  std::wstring title;    // the window's caption contains it; empty: any
  std::wstring button;   // a child button of exactly this caption; empty: none needed
  HWND window = nullptr, found = nullptr;
};

BOOL CALLBACK FindButton(HWND w, LPARAM param) {
  auto* s = reinterpret_cast<Search*>(param);
  wchar_t text[256] = {};
  GetWindowTextW(w, text, 256);
  if (s->button == text && IsWindowVisible(w) && IsWindowEnabled(w)) {
    s->found = w;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK FindTop(HWND w, LPARAM param) {
  auto* s = reinterpret_cast<Search*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid != s->pid || !IsWindowVisible(w)) return TRUE;
  wchar_t title[512] = {};
  GetWindowTextW(w, title, 512);
  if (std::wstring(title).find(s->title) == std::wstring::npos) return TRUE;
  if (!s->button.empty()) {
    EnumChildWindows(w, FindButton, param);
    if (!s->found) return TRUE;
  }
  s->window = w;
  return FALSE;
}

// Waits for a visible window of the process; polls often, so the wait adds little to a run.
Search WaitFor(DWORD pid, const std::wstring& title, const std::wstring& button = L"") {
  const double start = Now();
  while (Now() - start < kTimeoutMs) {
    Search s{pid, title, button};
    EnumWindows(FindTop, reinterpret_cast<LPARAM>(&s));
    if (s.window) return s;
    Sleep(2);
  }
  Fail("window did not appear");
}

PROCESS_INFORMATION Start(const std::wstring& program, const std::wstring& arguments) {
  std::wstring line = L"\"" + program + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
  std::wstring folder = program.substr(0, program.find_last_of(L"\\/") + 1);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(program.empty() ? nullptr : program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &si, &pi))
    Fail("cannot start the program");
  return pi;
}

void Finish(PROCESS_INFORMATION& pi) {
  if (WaitForSingleObject(pi.hProcess, 120000) != WAIT_OBJECT_0) Fail("the program did not end");
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

// One run of setup: its start button clicked, the questions answered, until the completion box.
double TimedRun(PROCESS_INFORMATION& pi, const std::wstring& startButton, bool folderQuestion) {
  Search main = WaitFor(pi.dwProcessId, L"", startButton);
  const double start = Now();
  PostMessageW(main.found, BM_CLICK, 0, 0);
  if (folderQuestion) PostMessageW(WaitFor(pi.dwProcessId, L"フォルダ作成").window, WM_COMMAND, IDYES, 0);
  HWND done = WaitFor(pi.dwProcessId, L"完了").window;
  const double ms = Now() - start;
  PostMessageW(done, WM_COMMAND, IDOK, 0);
  return ms;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  const std::wstring verb = argv && argc >= 3 ? argv[1] : L"";
  double ms = 0;
  if (verb == L"install" && argc == 3) {
    PROCESS_INFORMATION pi = Start(argv[2], L"");
    ms = TimedRun(pi, L"セットアップ開始(&S)", true);
    Finish(pi);
  } else if (verb == L"uninstall" && argc == 4) {
    PROCESS_INFORMATION pi = Start(argv[2], argv[3]);
    ms = TimedRun(pi, L"アンセットアップ開始(&S)", false);
    Finish(pi);
  } else if (verb == L"command" && argc == 3) {
    std::wstring line = argv[2];
    // The command's console output goes nowhere, as the setup program writes none.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE nul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = si.hStdError = nul;
    PROCESS_INFORMATION pi{};
    const double start = Now();
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi))
      Fail("cannot start the command");
    CloseHandle(nul);
    WaitForSingleObject(pi.hProcess, kTimeoutMs);
    ms = Now() - start;
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    if (code != 0) Fail("the command failed");
  } else {
    std::printf("usage: setup_run install SETUP_EXE | uninstall UNINSTALLER RECORD | command \"LINE\"\n");
    return 2;
  }
  std::printf("%ls_ms %.2f\n", verb.c_str(), ms);
  LocalFree(argv);
  return 0;
}
