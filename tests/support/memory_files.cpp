// The in-memory file system.
#include "tests/support/memory_files.h"

namespace testsupport {

void MemoryFiles::put(const std::string& path, const std::string& data) {
  files[path] = data;
  // The clock is raised before it is used, so with the clock at 1000 the first put stamps 1001 and
  // the next 1002. Each put is therefore later than any before it.
  times[path] = ++clock;
}

std::string MemoryFiles::get(const std::string& path) const {
  auto it = files.find(path);
  // "<missing>" lets a test tell an absent file from an empty one.
  return it == files.end() ? std::string("<missing>") : it->second;
}

int MemoryFiles::totalReads() const {
  int n = 0;
  // This is the sum of the per-file counts.
  for (const auto& r : reads) n += r.second;
  return n;
}

plat::ErrorCode MemoryFiles::readFile(const std::string& path, std::string& data) {
  auto it = files.find(path);
  if (it == files.end()) return plat::err::kFileNotFound;
  // Reads are counted only when the file is found.
  ++reads[path];
  data = it->second;
  return plat::err::kSuccess;
}

plat::ErrorCode MemoryFiles::writeFile(const std::string& path, const std::string& data) {
  // failWrites is checked first, so a set failure wins even over an empty path or a read-only
  // file.
  if (failWrites) return failWrites;
  if (path.empty()) return plat::err::kInvalidName;
  // A refused write leaves the file's data and its time as they were.
  if (readOnly.count(path)) return plat::err::kAccessDenied;
  put(path, data);
  return plat::err::kSuccess;
}

plat::ErrorCode MemoryFiles::stamp(const std::string& path, plat::FileStamp& out) {
  auto it = files.find(path);
  if (it == files.end()) return plat::err::kFileNotFound;
  out.size = it->second.size();
  // Every put sets a time, so a file that exists always has one here, unless setLastWriteTime
  // changed it.
  out.lastWrite = times[path];
  return plat::err::kSuccess;
}

plat::ErrorCode MemoryFiles::getAttributes(const std::string& path, std::uint32_t& attributes) {
  if (!files.count(path)) return plat::err::kFileNotFound;
  // Files are reported only as read-only or archive, never as folders, since there are no folders.
  attributes = readOnly.count(path) ? plat::attr::kReadOnly : plat::attr::kArchive;
  return plat::err::kSuccess;
}

plat::ErrorCode MemoryFiles::deleteFile(const std::string& path) {
  // Deleting ignores readOnly and leaves the file's time, read count and read-only mark in their
  // maps.
  return files.erase(path) ? plat::err::kSuccess : plat::err::kFileNotFound;
}

plat::ErrorCode MemoryFiles::setLastWriteTime(const std::string& path, plat::FileTime time) {
  // The time is stored even when no such file exists; stamp() still reports a file only if it
  // exists.
  times[path] = time;
  return plat::err::kSuccess;
}

}  // namespace testsupport
