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
  char missing = header.missingChar;
  // Only a final "_" that is a character of its own stands for the stored last character.
  std::size_t last = std::string::npos;
  for (std::size_t i = 0; i < name.size(); i += charLength(name, i)) last = i;
  if (missing == '\0' || last == std::string::npos || name[last] != '_' || charLength(name, last) != 1)
    return err::kSuccess;
  // The stored character follows the case of the file name's own letters.
  std::size_t base = 0;
  for (std::size_t i = 0; i < name.size(); i += charLength(name, i))
    if (charLength(name, i) == 1 && (name[i] == '\\' || name[i] == '/' || name[i] == ':')) base = i + 1;
  bool lower = false, upper = false;
  for (std::size_t i = base; i < name.size(); i += charLength(name, i)) {
    if (charLength(name, i) != 1) continue;
    if (name[i] >= 'a' && name[i] <= 'z') lower = true;
    if (name[i] >= 'A' && name[i] <= 'Z') upper = true;
  }
  if (missing >= 'A' && missing <= 'Z' && lower && !upper) missing = static_cast<char>(missing - 'A' + 'a');
  if (missing >= 'a' && missing <= 'z' && !(lower && !upper)) missing = static_cast<char>(missing - 'a' + 'A');
  name[last] = missing;
  return err::kSuccess;
}

}  // namespace plat::posix
