// The one window procedure of the backend's own classes, their registration, and the window
// property that ties every window of the backend to its peer.
#include "platform/ui/win32/window_win32.h"

#include <set>
#include <string>

namespace ui::win32 {

namespace {

constexpr wchar_t kPeerProperty[] = L"UiPeer";

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowPeer* peer = PeerOfWindow(hwnd);
  if (!peer || peer->hwnd() != hwnd) return DefWindowProcW(hwnd, message, wParam, lParam);
  const LRESULT result = peer->handle(message, wParam, lParam);
  // A window the system destroys on its own (with its owner) must not keep its property.
  if (message == WM_NCDESTROY) RemovePropW(hwnd, kPeerProperty);
  return result;
}

}  // namespace

WindowPeer* PeerOfWindow(HWND hwnd) {
  return hwnd ? static_cast<WindowPeer*>(GetPropW(hwnd, kPeerProperty)) : nullptr;
}

WindowPeer::~WindowPeer() {
  for (HWND helper : helpers_)
    if (IsWindow(helper)) RemovePropW(helper, kPeerProperty);
  destroyWindow();
}

LRESULT WindowPeer::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

void WindowPeer::bind(HWND hwnd) {
  hwnd_ = hwnd;
  if (hwnd_) SetPropW(hwnd_, kPeerProperty, this);
}

void WindowPeer::destroyWindow() {
  if (!hwnd_) return;
  RemovePropW(hwnd_, kPeerProperty);
  DestroyWindow(hwnd_);
  hwnd_ = nullptr;
}

void WindowPeer::speakFor(HWND helper) {
  if (!helper) return;
  SetPropW(helper, kPeerProperty, this);
  helpers_.push_back(helper);
}

const wchar_t* Registered(const WindowClass& windowClass) {
  static std::set<std::wstring> registered;
  if (!registered.insert(windowClass.name).second) return windowClass.name;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = windowClass.style;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  if (windowClass.programIcon) {
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    if (!wc.hIcon) wc.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  }
  if (windowClass.arrowCursor) wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = windowClass.name;
  RegisterClassExW(&wc);
  return windowClass.name;
}

}  // namespace ui::win32
