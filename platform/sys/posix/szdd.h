// SZDD files of the simulated machine's host: read with libmspack, or by our own decoder.
#pragma once

#include <string>

#include "platform/sys/szdd.h"

namespace plat::posix {

using plat::decodeSzdd;
using plat::SzddHeader;

// Reads the header of a host file and, given expanded, its expanded bytes. Errors: 2 the file
// is missing, 30 it cannot be read, 13 the data is damaged. scratch is a host path the
// implementation may use for a temporary file.
ErrorCode readSzdd(const std::string& host, const std::string& scratch, SzddHeader& header, std::string* expanded);

}  // namespace plat::posix
