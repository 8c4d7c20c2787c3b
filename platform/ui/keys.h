// Keys and the mouse wheel as the window layer reports them: key codes are the system's virtual
// key numbers, a wheel movement is in the system's units (one notch is kWheelNotch).
#pragma once

namespace ui::key {
constexpr int kBack = 0x08;
constexpr int kEscape = 0x1B;
constexpr int kSpace = 0x20;
constexpr int kPageUp = 0x21;
constexpr int kPageDown = 0x22;
constexpr int kEnd = 0x23;
constexpr int kHome = 0x24;
constexpr int kLeft = 0x25;
constexpr int kUp = 0x26;
constexpr int kRight = 0x27;
constexpr int kDown = 0x28;
constexpr int kF11 = 0x7A;
constexpr int kWheelNotch = 120;
// The wheel setting "one screen per notch" rather than a number of lines.
constexpr int kWheelScrollsPages = -1;
}  // namespace ui::key
