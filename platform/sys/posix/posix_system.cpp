// The system-information service: values from the layout, the machine's mutex set, string
// mappings, messages, and the host's libraries standing in for the machine's.
#include "platform/sys/posix/cp932.h"
#include "platform/sys/posix/host_system.h"
#include "platform/sys/posix/posix_services.h"
#include "platform/sys/posix/text_maps.h"

namespace plat::posix {
std::int32_t PosixSystemInfo::platformId() {
  return s_.layout.platformId;
}

std::string PosixSystemInfo::programPath() {
  return s_.layout.programPath;
}

std::string PosixSystemInfo::windowsDirectory() {
  return s_.layout.windowsDirectory;
}

std::string PosixSystemInfo::systemDirectory() {
  return s_.layout.systemDirectory;
}

std::string PosixSystemInfo::tempDirectory() {
  return s_.layout.tempDirectory;
}

bool PosixSystemInfo::acquireNamedMutex(const std::string& name) {
  if (!held_.empty()) return false;  // one guard per program
  // Folded first so that names differing only in case are the same mutex.
  std::string key = foldCase(name);
  // Insertion fails when the name is already in the machine's set, held by this or another
  // program.
  if (!s_.mutexes.insert(key).second) return false;
  held_ = key;
  return true;
}

void PosixSystemInfo::releaseNamedMutex() {
  if (held_.empty()) return;
  s_.mutexes.erase(held_);
  held_.clear();
}

bool PosixSystemInfo::mapString(const std::string& text, std::uint32_t flags, std::string& out) {
  return mapCp932(text, flags, out);
}

std::vector<std::pair<std::uint8_t, std::uint8_t>> PosixSystemInfo::leadByteRanges() {
  // Fixed byte ranges, the same on every machine whatever the layout says.
  return {{0x81, 0x9F}, {0xE0, 0xFC}};
}

std::string PosixSystemInfo::errorMessage(std::int32_t code) {
  return systemMessage(code);
}

std::string PosixSystemInfo::fileVersion(const std::string& path) {
  HostEntry entry;
  // Only an existing file can have a version; a folder or a missing path gives "".
  if (s_.locate(path, entry) != err::kSuccess || !entry.exists || entry.isDir) return {};
  // Each listed program is resolved and compared by host path, so the layout key may differ in
  // case or form from the asked path; the first match in map order wins.
  for (const auto& [program, version] : s_.layout.fileVersions) {
    HostEntry listed;
    if (s_.locate(program, listed) == err::kSuccess && listed.host == entry.host) return version;
  }
  return {};
}

LibraryCallStatus PosixSystemInfo::callExport(const std::string& libraryPath, const std::string& exportName,
                                              std::int32_t& result) {
  HostEntry entry;
  // A library that cannot be located, or is a folder or absent, reports LoadFailed without
  // reaching the host; otherwise the host loads it and runs the export.
  if (s_.locate(libraryPath, entry) != err::kSuccess || !entry.exists || entry.isDir)
    return LibraryCallStatus::LoadFailed;
  return host::callExport(entry.host, exportName, result);
}

bool PosixSystemInfo::playSound(const std::string& path) {
  HostEntry entry;
  // Journaled only after the file check passes.
  if (s_.locate(path, entry) != err::kSuccess || !entry.exists || entry.isDir) return false;
  s_.journal.push_back({"playSound", {path}});
  return true;
}

bool PosixSystemInfo::fineTimer(bool on) {
  // Journaled and reported as successful for both settings.
  s_.journal.push_back({"fineTimer", {on ? "on" : "off"}});
  return true;
}

}  // namespace plat::posix
