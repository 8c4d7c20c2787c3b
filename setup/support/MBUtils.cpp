// Lead-byte test, character stepping and the character-boundary searches.
#include "setup/support/MBUtils.h"

#include "setup/support/globals.h"

namespace setup {

// Reports lead bytes from the table that ResetGlobals fills, and walks texts one character at a
// time. Searches therefore only match at the start of a character.
bool IsLeadByte(std::uint8_t b) { return G().leadBytes[b] != 0; }

std::size_t NextChar(const std::string& text, std::size_t i) {
  // A lead byte in the last position advances by one, so loops bounded by size() still end.
  return (IsLeadByte(static_cast<std::uint8_t>(text[i])) && i + 1 < text.size()) ? i + 2 : i + 1;
}

std::size_t LastCharIndex(const std::string& text, char c) {
  std::size_t last = std::string::npos;
  for (std::size_t i = 0; i < text.size(); i = NextChar(text, i))
    if (text[i] == c) last = i;
  return last;
}

int MBPos(const std::string& needle, const std::string& haystack) {
  if (needle.empty()) return 0;
  const std::size_t n = haystack.size();
  for (std::size_t i = 0; i < n; i = NextChar(haystack, i)) {
    // The test runs only at character starts, so a match that begins on a trail byte is skipped.
    // For example, MBPos("b", "ab") returns 2.
    if (haystack[i] == needle[0] && haystack.compare(i, needle.size(), needle) == 0)
      return static_cast<int>(i + 1);
  }
  return 0;
}

}  // namespace setup
