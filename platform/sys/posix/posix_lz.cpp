// LZ (SZDD) expansion; files that are not compressed are copied as they are.
#include "platform/sys/posix/cp932.h"
#include "platform/sys/posix/posix_services.h"
#include "platform/sys/posix/szdd.h"

namespace plat::posix {

ErrorCode PosixFileSystem::lzExpand(const std::string& source, const std::string& target) {
  HostEntry from, to;
  if (ErrorCode code = s_.locate(source, from)) return code;
  if (!from.exists) return err::kFileNotFound;
  if (from.isDir) return err::kAccessDenied;
  if (ErrorCode code = s_.locate(target, to)) return code;
  if (to.exists && (to.isDir || (s_.attributes.get(to.host, false) & attr::kReadOnly))) return err::kAccessDenied;
  if (!to.exists && !isValidName(to.name)) return err::kInvalidName;

  // Any temporary file lies outside the drives, so no half-made file ever shows in a folder.
  SzddHeader header;
  std::string data;
  if (ErrorCode code = readSzdd(from.host, s_.root + "/.expand.tmp", header, &data)) return code;
  if (!header.compressed) {
    if (ErrorCode code = readFile(source, data)) return code;
  }
  return writeFile(target, data);
}

ErrorCode PosixFileSystem::lzExpandedName(const std::string& source, std::string& name) {
  HostEntry from;
  if (ErrorCode code = s_.locate(source, from)) return code;
  if (!from.exists) return err::kFileNotFound;
  name = source;
  if (from.isDir) return err::kSuccess;
  SzddHeader header;
  if (readSzdd(from.host, s_.root + "/.expand.tmp", header, nullptr) != err::kSuccess || !header.compressed)
    return err::kSuccess;
  name = szddExpandedName(name, header.missingChar);
  return err::kSuccess;
}

}  // namespace plat::posix
