// Character steps in code page 932 text whose code page is fixed whatever the system's locale:
// profile files, the POSIX machine's names, the viewer's own files. (setup steps with the
// system's lead-byte table instead: setup/support/MBUtils.h.)
#pragma once

#include <cstddef>
#include <string_view>

namespace plat::cp932 {

inline bool isLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Byte length of the character starting at text[i]: 2 for a lead byte followed by another byte,
// else 1 (a lead byte at the end stands alone).
inline std::size_t charLength(std::string_view text, std::size_t i) {
  return (isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
}

}  // namespace plat::cp932
