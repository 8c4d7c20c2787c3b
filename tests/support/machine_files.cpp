#include "tests/support/machine_files.h"

#include <cstdint>

#include "platform/sys/cp932_chars.h"

namespace testsupport {

namespace {

// Offset of the last "\" of a path that stands as a character of its own (npos when none).
std::size_t LastDelimiter(const std::string& path) {
  std::size_t last = std::string::npos;
  for (std::size_t i = 0; i < path.size(); i += plat::cp932::charLength(path, i))
    if (path[i] == '\\') last = i;
  return last;
}

}  // namespace

plat::ErrorCode MakeFolders(plat::FileSystem& files, const std::string& folder) {
  for (std::size_t at = 0; at <= folder.size(); at += at < folder.size() ? plat::cp932::charLength(folder, at) : 1) {
    if (at < folder.size() && folder[at] != '\\') continue;
    const std::string level = folder.substr(0, at);
    std::uint32_t attributes = 0;
    // "C:" is the drive itself; a level already there is left as it is.
    if (level.size() <= 2 || files.getAttributes(level, attributes) == plat::err::kSuccess) continue;
    if (plat::ErrorCode code = files.createDirectory(level)) return code;
  }
  return plat::err::kSuccess;
}

plat::ErrorCode PutFile(plat::FileSystem& files, const std::string& path, const std::string& bytes) {
  const std::size_t slash = LastDelimiter(path);
  if (slash != std::string::npos)
    if (plat::ErrorCode code = MakeFolders(files, path.substr(0, slash))) return code;
  return files.writeFile(path, bytes);
}

std::vector<plat::DirEntry> FoundEntries(plat::FileSystem& files, const std::string& pattern) {
  std::vector<plat::DirEntry> entries, out;
  if (files.findFiles(pattern, entries) != plat::err::kSuccess) return out;
  for (plat::DirEntry& e : entries)
    if (e.name != "." && e.name != "..") out.push_back(std::move(e));
  return out;
}

}  // namespace testsupport
