// Code page 932 conversion at the API boundary, run-time modules and COM start-up.
#include "platform/sys/win32/win32_util.h"

#include <objbase.h>

#include "platform/sys/win32/syscalls.h"

namespace plat::win32 {

// Converts in two passes: the first call, with no buffer, returns the count of wide characters,
// and the second fills a string of that size. Empty input and a failed conversion both give an
// empty string. Without MB_ERR_INVALID_CHARS, bytes that are not valid text are replaced instead
// of failing, unlike wideExactly.
std::wstring wide(const std::string& cp932) {
  if (cp932.empty()) return std::wstring();
  int n = MultiByteToWideChar(kTextCodePage, 0, cp932.data(), static_cast<int>(cp932.size()), nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(kTextCodePage, 0, cp932.data(), static_cast<int>(cp932.size()), &out[0], n);
  return out;
}

// The length counts wide characters, so the text need not end in a null. A character with no code
// page 932 form becomes the code page's default character.
std::string narrow(const wchar_t* text, size_t length) {
  if (length == 0) return std::string();
  int n = WideCharToMultiByte(kTextCodePage, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::string();
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(kTextCodePage, 0, text, static_cast<int>(length), &out[0], n, nullptr, nullptr);
  return out;
}

// WC_NO_BEST_FIT_CHARS stops a character from turning into a look-alike, so `lossy` reports every
// one that could not be kept. `out` holds the converted text even when the result is false.
bool narrowExactly(const std::wstring& text, std::string& out) {
  out.clear();
  if (text.empty()) return true;
  BOOL lossy = FALSE;
  int n = WideCharToMultiByte(kTextCodePage, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), nullptr,
                              0, nullptr, &lossy);
  if (n <= 0) return false;
  out.assign(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(kTextCodePage, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), &out[0], n,
                      nullptr, &lossy);
  return !lossy;
}

// Fails when the sizing pass fails, or when the second pass writes a different count than it
// reported.
bool wideExactly(const std::string& cp932, std::wstring& out) {
  out.clear();
  if (cp932.empty()) return true;
  const int size = static_cast<int>(cp932.size());
  int n = MultiByteToWideChar(kTextCodePage, MB_ERR_INVALID_CHARS, cp932.data(), size, nullptr, 0);
  if (n <= 0) return false;
  out.assign(static_cast<size_t>(n), L'\0');
  return MultiByteToWideChar(kTextCodePage, MB_ERR_INVALID_CHARS, cp932.data(), size, &out[0], n) == n;
}

// Without a short name, the lossy text from narrowExactly is returned, not an empty string. The
// first GetShortPathNameW call returns the size including the terminator (say 12), and the second
// returns the length without it (11). A second result at or above the buffer size means the name
// grew between the calls.
std::string narrowPath(const std::wstring& path) {
  std::string out;
  if (narrowExactly(path, out)) return out;
  DWORD n = sys().GetShortPathNameW(path.c_str(), nullptr, 0);
  if (n == 0) return out;
  std::wstring shortPath(n, L'\0');
  n = sys().GetShortPathNameW(path.c_str(), &shortPath[0], n);
  if (n == 0 || n >= shortPath.size()) return out;
  shortPath.resize(n);
  std::string shortOut;
  return narrowExactly(shortPath, shortOut) ? shortOut : out;
}

// Closes through sys(), so a test that replaces CloseHandle sees every close.
Handle::~Handle() {
  if (h != INVALID_HANDLE_VALUE) sys().CloseHandle(h);
}

// GetModuleHandleW takes no reference, but LoadLibraryW does. That reference is never freed, so a
// module loaded here stays loaded for the rest of the process.
HMODULE systemModule(const wchar_t* name) {
  HMODULE m = GetModuleHandleW(name);
  return m ? m : LoadLibraryW(name);
}

// The function-local static runs CoInitialize once, on the thread that calls first. Its result is
// ignored, so a failure is not retried.
void ensureCom() {
  static const HRESULT once = CoInitialize(nullptr);
  (void)once;
}

}  // namespace plat::win32
