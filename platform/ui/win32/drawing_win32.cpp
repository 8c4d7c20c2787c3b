// Text, fonts and colours in the system's terms.
#include "platform/ui/win32/drawing_win32.h"

#include <map>
#include <tuple>

namespace ui::win32 {

// Turns each lone CR, lone LF or CR LF pair into exactly one CR LF. For example, "a\rb\nc\r\nd"
// becomes a\r\nb\r\nc\r\nd.
std::wstring DisplayText(const std::string& cp932) {
  std::wstring w = wide(cp932), out;
  for (size_t i = 0; i < w.size(); ++i) {
    if (w[i] == L'\r') {
      out += L"\r\n";
      // A CR followed by an LF is one break, so the LF is skipped rather than doubled.
      if (i + 1 < w.size() && w[i + 1] == L'\n') ++i;
    } else if (w[i] == L'\n') {
      out += L"\r\n";
    } else {
      out += w[i];
    }
  }
  return out;
}

HFONT FontHandle(const Font& font) {
  // Keyed by every font field the handle depends on, so models with equal fields share one handle;
  // entries are never removed.
  static std::map<std::tuple<std::string, int, int, bool, bool, bool, int>, HFONT> cache;
  auto key = std::make_tuple(font.name, font.size, font.height, font.bold, font.italic, font.underline, font.charset);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  int height = font.height;
  // An explicit pixel height wins. Otherwise points convert to pixels at the screen's vertical
  // resolution: 9 points at 96 per inch gives MulDiv(9, 96, 72) = 12.
  if (!height) {
    HDC dc = GetDC(nullptr);
    height = MulDiv(font.size, GetDeviceCaps(dc, LOGPIXELSY), 72);
    ReleaseDC(nullptr, dc);
  }
  std::wstring face = wide(font.name);
  // Negative height: the character height, as the window library's font height means.
  HFONT h = CreateFontW(-height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic, font.underline, FALSE,
                        static_cast<DWORD>(font.charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                        DEFAULT_PITCH | FF_DONTCARE, face.c_str());
  cache[key] = h;
  return h;
}

COLORREF SystemColour(std::uint32_t colour) {
  // Any other value passes through unchanged as a COLORREF.
  return colour == colour::kButtonFace ? GetSysColor(COLOR_BTNFACE) : static_cast<COLORREF>(colour);
}

}  // namespace ui::win32
