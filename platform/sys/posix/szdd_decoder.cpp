// SZDD files on hosts without libmspack (Windows): read whole and decoded here.
#include "platform/sys/posix/host_system.h"
#include "platform/sys/posix/szdd.h"

namespace plat::posix {

ErrorCode readSzdd(const std::string& host, const std::string&, SzddHeader& header, std::string* expanded) {
  header = SzddHeader{};
  std::string bytes;
  if (ErrorCode code = host::readFile(host, bytes)) return code == err::kFileNotFound ? code : 30;
  return decodeSzdd(bytes, header, expanded);
}

}  // namespace plat::posix
