// The service implementations over a machine root (faults are planned by a wrapper, FaultyServices).
#pragma once

#include "platform/sys/posix/machine_state.h"
#include "platform/sys/services.h"

namespace plat::posix {

using State = PosixMachine::State;

// Holds a reference to the machine's State, so it must not outlive the State it was built on; the
// other three services share that same State.
class PosixFileSystem : public FileSystem {
 public:
  explicit PosixFileSystem(State& state) : s_(state) {}
  ErrorCode findFiles(const std::string& pattern, std::vector<DirEntry>& out) override;
  ErrorCode getAttributes(const std::string& path, std::uint32_t& attributes) override;
  ErrorCode setAttributes(const std::string& path, std::uint32_t attributes) override;
  ErrorCode createDirectory(const std::string& path) override;
  ErrorCode removeDirectory(const std::string& path) override;
  ErrorCode deleteFile(const std::string& path) override;
  ErrorCode copyFile(const std::string& source, const std::string& target, bool failIfExists) override;
  ErrorCode moveFile(const std::string& source, const std::string& target) override;
  ErrorCode readFile(const std::string& path, std::string& data) override;
  ErrorCode writeFile(const std::string& path, const std::string& data) override;
  ErrorCode stamp(const std::string& path, FileStamp& out) override;
  ErrorCode setLastWriteTime(const std::string& path, FileTime time) override;
  ErrorCode freeSpaceExtended(const std::string& rootPath, std::uint64_t& freeBytes) override;
  ErrorCode freeSpaceClusters(const std::string& rootPath, std::uint64_t& freeBytes) override;
  std::string currentDirectory() override;
  // Relative paths given to any service are then taken from this folder (and "C:name" from it
  // when it is on drive C). The folder is kept as given, normalized, not in its on-disk case.
  ErrorCode setCurrentDirectory(const std::string& path) override;
  // A plain path deletes one entry, a folder with its contents; a wildcard in the last part
  // deletes every matching file and folder in that folder and in all sub-folders below it.
  ErrorCode shellDelete(const std::string& pathOrPattern) override;
  ErrorCode lzExpand(const std::string& source, const std::string& target) override;
  ErrorCode lzExpandedName(const std::string& source, std::string& name) override;
  // The machine knows one stream, the Internet mark "Zone.Identifier" (PosixMachine::markFromInternet).
  ErrorCode deleteStream(const std::string& path, const std::string& stream) override;

  ErrorCode canonicalPath(const std::string& path, std::string& out) override;

 private:
  ErrorCode freeSpace(const std::string& rootPath, std::uint64_t& freeBytes);
  // Deletes one entry (a folder with its contents); a locked file inside stops it.
  ErrorCode deleteTree(const HostEntry& entry, const std::string& windowsPath);
  // Walks one host folder: a matching entry is deleted whole and not descended into, a
  // non-matching folder is searched in turn; matched records whether anything matched, and the
  // first error stops the whole walk.
  ErrorCode shellDeleteIn(const std::string& hostDir, const std::string& windowsDir, const std::string& pattern,
                          bool& matched);
  // Shared with the other services, so a change made through one of them is seen by all at once.
  State& s_;
};

// Each change saves the whole registry file before returning, and each lookup first reloads the
// file if it changed on disk.
class PosixRegistry : public Registry {
 public:
  explicit PosixRegistry(State& state) : s_(state) {}
  ErrorCode createKey(RegRoot root, const std::string& path) override;
  bool keyExists(RegRoot root, const std::string& path) override;
  ErrorCode readValue(RegRoot root, const std::string& path, const std::string& name, RegValue& out) override;
  ErrorCode writeValue(RegRoot root, const std::string& path, const std::string& name, const RegValue& value) override;
  ErrorCode deleteValue(RegRoot root, const std::string& path, const std::string& name) override;
  ErrorCode deleteKeyTree(RegRoot root, const std::string& path) override;
  ErrorCode listSubKeys(RegRoot root, const std::string& path, std::vector<std::string>& names) override;
  ErrorCode listValues(RegRoot root, const std::string& path, std::vector<std::string>& names) override;

 private:
  State& s_;
};

// Requests that leave no file behind are pushed onto the State's journal; links are written and
// read through the State's file service rather than the host directly.
class PosixShell : public Shell {
 public:
  explicit PosixShell(State& state) : s_(state) {}
  std::string specialFolder(int csidl) override;
  ErrorCode createShellLink(const std::string& linkPath, const ShellLinkData& link) override;
  ErrorCode readShellLink(const std::string& linkPath, ShellLinkData& link) override;
  ErrorCode execute(const std::string& verb, const std::string& file, const std::string& parameters,
                    const std::string& directory) override;
  void changeNotify(std::int32_t eventId, std::uint32_t flags, const std::string& path) override;
  // Journals the request and returns the layout's restartAnswer, so a test picks the button by
  // editing layout() beforehand.
  int restartDialog() override;

 private:
  State& s_;
};

// Layout values are read on every call, so edits made through layout() show at the next call.
class PosixSystemInfo : public SystemInfo {
 public:
  explicit PosixSystemInfo(State& state) : s_(state) {}
  std::int32_t platformId() override;
  std::string programPath() override;
  std::string windowsDirectory() override;
  std::string systemDirectory() override;
  std::string tempDirectory() override;
  // Names are kept case-folded in a machine-wide set; this instance holds at most one, and a name
  // already in the set fails.
  bool acquireNamedMutex(const std::string& name) override;
  // Removes only the mutex this instance holds; with none held it does nothing.
  void releaseNamedMutex() override;
  bool mapString(const std::string& text, std::uint32_t flags, std::string& out) override;
  std::vector<std::pair<std::uint8_t, std::uint8_t>> leadByteRanges() override;
  std::string errorMessage(std::int32_t code) override;
  std::string fileVersion(const std::string& path) override;
  LibraryCallStatus callExport(const std::string& libraryPath, const std::string& exportName,
                               std::int32_t& result) override;
  // Succeeds only for an existing file, which is then journaled; nothing is played.
  bool playSound(const std::string& path) override;
  // Journaled as "fineTimer" with "on" or "off".
  bool fineTimer(bool on) override;

 private:
  State& s_;
  // The case-folded name of the mutex this instance holds; empty when it holds none.
  std::string held_;
};

// FILETIME <-> host time.
FileTime toFileTime(std::int64_t seconds, std::int64_t nanoseconds);
void fromFileTime(FileTime time, std::int64_t& seconds, std::int64_t& nanoseconds);

}  // namespace plat::posix
