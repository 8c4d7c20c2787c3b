// Multi-byte-safe byte search: the lead-byte test, the step from one character to the next and
// searches that step over double-byte characters, so a trail byte such as the 0x5C of "ソ" is
// never taken for "\". Every walk over a text in setup steps with NextChar.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace setup {

// True when the byte is in the lead-byte set filled from the system at start-up (ResetGlobals).
bool IsLeadByte(std::uint8_t b);

// Index of the character after the one that starts at byte i: i + 2 for a lead byte with a byte
// after it, i + 1 otherwise (a lead byte at the end stands alone).
std::size_t NextChar(const std::string& text, std::size_t i);

// 0-based index of the last character c (a single-byte character) in text; npos when none.
std::size_t LastCharIndex(const std::string& text, char c);

// 1-based byte position of the first occurrence of needle in haystack that starts on a character
// boundary; 0 when there is none or the needle is empty. Case matters.
int MBPos(const std::string& needle, const std::string& haystack);

}  // namespace setup
