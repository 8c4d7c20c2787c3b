// The few calls of the computer a machine root lives on. Host paths are UTF-8 with "/" between
// the machine's own parts. One implementation per host: host_system_posix.cpp here, and
// machine_host.cpp in platform/sys/win32 for a machine root on Windows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sys/services.h"
#include "platform/sys/types.h"

namespace plat::posix::host {

struct Status {
  bool exists = false;  // an entry is there under exactly this name (a dangling link counts)
  bool isDir = false;   // a folder, or a link to one
  std::uint64_t size = 0;
  FileTime lastWrite = 0;
};
Status status(const std::string& path);

// Tells one state of an entry from another as far as the host shows it (what it is, when and how
// it was last changed), so a side file or a folder listing is read again only when it changed.
struct Identity {
  bool present = false;
  bool isDir = false;
  std::uint64_t parts[6] = {};
  bool operator==(const Identity& o) const {
    for (int i = 0; i < 6; ++i)
      if (parts[i] != o.parts[i]) return false;
    return present == o.present && isDir == o.isDir;
  }
  bool operator!=(const Identity& o) const { return !(*this == o); }
};
Identity identity(const std::string& path);

// Names in a folder, without "." and "..", in the host's order; empty when it cannot be read.
std::vector<std::string> listFolder(const std::string& folder);

ErrorCode makeFolder(const std::string& path);  // err::kAlreadyExists when something is there
ErrorCode removeFolder(const std::string& path);
ErrorCode removeFile(const std::string& path);
// Renames in one step; a file at the target is replaced.
ErrorCode replace(const std::string& from, const std::string& to);
ErrorCode readFile(const std::string& path, std::string& data);
// Creates or truncates; flushed to the disk before returning when asked.
ErrorCode writeFile(const std::string& path, const std::string& data, bool flush);
ErrorCode setWriteTime(const std::string& path, FileTime time);
// Makes a rename in the folder durable, where the host needs to be told.
void syncFolder(const std::string& folder);
ErrorCode freeSpace(const std::string& path, std::uint64_t& freeBytes);

// Calls a library's export that takes nothing and returns a number.
LibraryCallStatus callExport(const std::string& libraryPath, const std::string& exportName, std::int32_t& result);

// CP932 <-> UTF-16. Unconvertible input gives false.
bool cp932ToUtf16(const std::string& cp932, std::u16string& out);
bool utf16ToCp932(const std::u16string& text, std::string& out);

}  // namespace plat::posix::host
