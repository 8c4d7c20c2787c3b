// SZDD, the compressed-file format of the system's LZ expansion (files such as "README.TX_").
#pragma once

#include <cstdint>
#include <string>

#include "platform/sys/types.h"

namespace plat::posix {

struct SzddHeader {
  bool compressed = false;  // false: the file has no SZDD signature and is used as it is
  char missingChar = '\0';  // the last character of the expanded name that "_" stands for
  std::uint32_t length = 0;  // expanded size
};

// Reads the header of a host file and, given expanded, its expanded bytes. Errors: 2 the file
// is missing, 30 it cannot be read, 13 the data is damaged. scratch is a host path the
// implementation may use for a temporary file.
ErrorCode readSzdd(const std::string& host, const std::string& scratch, SzddHeader& header, std::string* expanded);

// The format itself: a file's bytes to its header and, given expanded, its contents.
ErrorCode decodeSzdd(const std::string& bytes, SzddHeader& header, std::string* expanded);

}  // namespace plat::posix
