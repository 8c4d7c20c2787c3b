// Page turns of the real viewer, timed here from the toolbar click to the page painted: panel 2
// shows the new page number and no window of the viewer has a paint pending. The reader pauses
// on every page as a reader does; then cold jumps to the last page, each after the last page has
// left the viewer's cache. Prints one line per figure; the viewer's peak working set at the end.
//   viewer_turns PROGRAM BOOK PAGES DWELL_MS [SHOT_FILE]
// With SHOT_FILE the driver waits, before closing the viewer, until that file exists (the caller
// takes a screenshot and then creates it).
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "benchmarks/win32/bench_clock.h"

namespace {

// Toolbar buttons from 0, separators counted.
constexpr int kNextPage = 5;
constexpr int kFirstPage = 8;
constexpr int kLastPage = 9;
constexpr DWORD kTimeoutMs = 120000;

using bench::Fail;
using bench::Now;

struct Viewer {
  PROCESS_INFORMATION process{};
  HWND top = nullptr, toolbar = nullptr, status = nullptr;
  void* remote = nullptr;  // a buffer in the viewer's memory for the controls' answers

  // Sends a message whose answer the control writes into `remote`, and copies it here.
  bool ask(HWND w, UINT message, WPARAM wParam, void* out, SIZE_T size) {
    DWORD_PTR result = 0;
    SIZE_T read = 0;
    return SendMessageTimeoutW(w, message, wParam, reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, 5000,
                               &result) &&
           ReadProcessMemory(process.hProcess, remote, out, size, &read) && read == size;
  }
  std::wstring panel(int index) {
    wchar_t text[256] = {};
    if (!ask(status, SB_GETTEXTW, static_cast<WPARAM>(index), text, sizeof text)) return {};
    text[255] = L'\0';
    return text;
  }
  static BOOL CALLBACK Pending(HWND w, LPARAM found) {
    if (GetUpdateRect(w, nullptr, FALSE)) *reinterpret_cast<bool*>(found) = true;
    return TRUE;
  }
  bool paintPending() {
    bool found = GetUpdateRect(top, nullptr, FALSE) != FALSE;
    EnumChildWindows(top, Pending, reinterpret_cast<LPARAM>(&found));
    return found;
  }
  // Milliseconds from the click until panel 2 reads `expected` and nothing waits to be painted;
  // `numberedMs` tells when the panel changed.
  double waitShown(const std::wstring& expected, double start, double* numberedMs = nullptr) {
    bool numbered = false;
    while (Now() - start < kTimeoutMs) {
      if (!numbered && panel(1) == expected) {
        numbered = true;
        if (numberedMs) *numberedMs = Now() - start;
      }
      if (numbered && !paintPending()) return Now() - start;
      Sleep(1);
    }
    Fail("page not shown in time");
  }
  // A left click in the middle of the button, as the mouse gives it to the toolbar.
  double click(int button, const std::wstring& expected, double* numberedMs = nullptr) {
    RECT r{};
    if (!ask(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(button), &r, sizeof r)) Fail("no toolbar button");
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    const double start = Now();
    PostMessageW(toolbar, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(toolbar, WM_LBUTTONUP, 0, at);
    return waitShown(expected, start, numberedMs);
  }
};

BOOL CALLBACK FindTop(HWND w, LPARAM param) {
  auto* v = reinterpret_cast<Viewer*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid != v->process.dwProcessId || !IsWindowVisible(w)) return TRUE;
  HWND status = FindWindowExW(w, nullptr, STATUSCLASSNAMEW, nullptr);
  HWND toolbar = FindWindowExW(w, nullptr, TOOLBARCLASSNAMEW, nullptr);
  if (!status || !toolbar) return TRUE;
  v->top = w;
  v->status = status;
  v->toolbar = toolbar;
  return FALSE;
}

std::wstring PageText(int page) { return std::to_wstring(page) + L"page"; }

void Report(const char* name, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  const double median = ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;
  std::printf("%s median_ms %.2f max_ms %.2f count %u\n", name, median, ms.back(), static_cast<unsigned>(ms.size()));
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 5) {
    std::printf("usage: viewer_turns PROGRAM BOOK PAGES DWELL_MS [SHOT_FILE]\n");
    return 2;
  }
  const std::wstring program = argv[1], book = argv[2];
  const int pages = _wtoi(argv[3]);
  const DWORD dwell = static_cast<DWORD>(_wtoi(argv[4]));
  const std::wstring shot = argc > 5 ? argv[5] : L"";
  if (pages < 6) Fail("a book of at least six pages is needed");

  Viewer v;
  std::wstring line = L"\"" + program + L"\" \"" + book + L"\"";
  std::wstring folder = program.substr(0, program.find_last_of(L"\\/"));
  STARTUPINFOW si{};
  si.cb = sizeof si;
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si,
                      &v.process))
    Fail("cannot start the viewer");
  WaitForInputIdle(v.process.hProcess, kTimeoutMs);
  const double started = Now();
  while (!v.top && Now() - started < kTimeoutMs) {
    EnumWindows(FindTop, reinterpret_cast<LPARAM>(&v));
    if (!v.top) Sleep(20);
  }
  if (!v.top) Fail("no viewer window");
  v.remote = VirtualAllocEx(v.process.hProcess, nullptr, 4096, MEM_COMMIT, PAGE_READWRITE);
  if (!v.remote) Fail("no buffer in the viewer");
  std::printf("open_ms %.2f\n", v.waitShown(PageText(1), started));
  Sleep(dwell);

  std::vector<double> sequential;
  for (int page = 2; page <= pages; ++page) {
    double numbered = 0;
    const double ms = v.click(kNextPage, PageText(page), &numbered);
    sequential.push_back(ms);
    std::printf("turn %d numbered %.2f painted %.2f\n", page, numbered, ms);
    Sleep(dwell);
  }
  Report("sequential", sequential);

  // The last page leaves the cache after a few turns elsewhere; each jump decodes it anew.
  std::vector<double> jumps, firsts;
  for (int round = 0; round < 3; ++round) {
    firsts.push_back(v.click(kFirstPage, PageText(1)));
    std::printf("jump_first %.2f\n", firsts.back());
    Sleep(dwell);
    for (int page = 2; page <= 4; ++page) {
      v.click(kNextPage, PageText(page));
      Sleep(dwell);
    }
    const double ms = v.click(kLastPage, PageText(pages));
    jumps.push_back(ms);
    std::printf("jump_last %.2f\n", ms);
    Sleep(dwell);
  }
  Report("cold_jump_last", jumps);
  Report("cold_jump_first", firsts);

  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(v.process.hProcess, &memory, sizeof memory))
    std::printf("peak_working_set_bytes %lu\n", static_cast<unsigned long>(memory.PeakWorkingSetSize));
  if (!shot.empty()) {
    std::printf("screenshot\n");
    std::fflush(stdout);
    const double asked = Now();
    while (GetFileAttributesW(shot.c_str()) == INVALID_FILE_ATTRIBUTES && Now() - asked < kTimeoutMs) Sleep(50);
  }
  std::fflush(stdout);
  PostMessageW(v.top, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(v.process.hProcess, 30000) != WAIT_OBJECT_0) {
    TerminateProcess(v.process.hProcess, 1);
    Fail("the viewer did not close");
  }
  LocalFree(argv);
  return 0;
}
