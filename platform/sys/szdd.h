// SZDD, the compressed-file format of the system's LZ expansion (files such as "README.TX_"),
// decoded by our own code on every system, so that no path length or old file function limits it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/sys/types.h"

namespace plat {

struct SzddHeader {
  bool compressed = false;  // false: the file has no SZDD signature and is used as it is
  char missingChar = '\0';  // the last character of the expanded name that "_" stands for
  std::uint32_t length = 0;  // expanded size
};

// The format itself: a file's bytes to its header and, given expanded, its contents.
// 13 (ERROR_INVALID_DATA) when the data is damaged.
ErrorCode decodeSzdd(const std::string& bytes, SzddHeader& header, std::string* expanded);

// The expanded name of a compressed file called name, by the rule of the system's
// GetExpandedName: in a file name with an extension, a final "_" becomes the stored character
// (in the case of the nearest letter before it), and is dropped when the header stores none.
// Other names stay as they are. Unlike the system's function, a trail byte 0x5C (表, ソ) is never
// taken for a "\".
std::string szddExpandedName(const std::string& name, char missingChar);

}  // namespace plat
