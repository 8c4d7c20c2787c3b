// Text, fonts and colours in the system's terms, for every peer that draws or sets a text.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/sys/win32/win32_util.h"
#include "platform/ui/control.h"

namespace ui::win32 {

// CP932 <-> UTF-16, the one pair of all Win32 code.
using plat::win32::narrow;
using plat::win32::wide;
// A cached font object for a model font (never freed while the program runs).
HFONT FontHandle(const Font& font);
// Label and caption text with every line break as CR LF, which the system's drawing expects.
std::wstring DisplayText(const std::string& cp932);
// A model colour as the system's: "the button face" becomes the system's current one.
COLORREF SystemColour(std::uint32_t colour);

}  // namespace ui::win32
