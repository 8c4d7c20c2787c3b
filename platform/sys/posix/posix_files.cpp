// The file system service over the machine root: directory search, folders, files, attributes.
#include "platform/sys/posix/cp932.h"
#include "platform/sys/posix/host_system.h"
#include "platform/sys/posix/posix_services.h"
#include "platform/sys/posix/wildcard.h"

namespace plat::posix {

FileTime toFileTime(std::int64_t seconds, std::int64_t nanoseconds) {
  // The result counts 100-nanosecond ticks from a point 11644473600 seconds before the host's
  // epoch, and nanoseconds below a tick are dropped. For example, seconds 1 and nanoseconds 250
  // give (1 + 11644473600) * 10000000 + 2.
  return static_cast<FileTime>((seconds + 11644473600LL) * 10000000LL + nanoseconds / 100);
}

void fromFileTime(FileTime time, std::int64_t& seconds, std::int64_t& nanoseconds) {
  // This is the inverse of toFileTime at a 100-nanosecond grain. For example, time
  // 116444736000000003 gives seconds 0 and nanoseconds 300.
  seconds = static_cast<std::int64_t>(time / 10000000ULL) - 11644473600LL;
  nanoseconds = static_cast<std::int64_t>(time % 10000000ULL) * 100;
}

namespace {

// Any listed name makes the folder non-empty. A folder that cannot be read lists nothing, so it
// also reads as empty.
bool hostFolderEmpty(const std::string& hostDir) { return host::listFolder(hostDir).empty(); }

}  // namespace

// ---- directory search and attributes ----

ErrorCode PosixFileSystem::findFiles(const std::string& pattern, std::vector<DirEntry>& out) {
  out.clear();
  WinPath path;
  if (ErrorCode e = parseWindowsPath(pattern, s_.currentDirectory(), path, true)) return e;
  // A pattern with no name part, or one ending in a separator, has nothing to match.
  if (path.parts.empty() || path.trailingSlash) return err::kFileNotFound;
  std::string name = path.parts.back();
  WinPath folder = path;
  folder.parts.pop_back();
  HostEntry dir;
  if (ErrorCode e = resolveHost(s_.root, folder, dir)) return e;
  if (!dir.exists || !dir.isDir) return err::kPathNotFound;

  auto add = [&](const std::string& entryName, const std::string& hostPath) {
    const host::Status st = host::status(hostPath);
    if (!st.exists) return;
    DirEntry entry;
    entry.name = entryName;
    std::uint32_t bits = s_.attributes.get(hostPath, st.isDir);
    // Folders always carry the directory bit on top of their stored bits. A file with no stored
    // bits reports kNormal, and a file with any bits reports just those, so kNormal never appears
    // with other bits.
    entry.attributes = st.isDir ? (bits | attr::kDirectory) : (bits ? bits : attr::kNormal);
    // Folders report size 0, whatever the host says.
    entry.size = st.isDir ? 0 : st.size;
    entry.lastWrite = st.lastWrite;
    out.push_back(entry);
  };
  // A drive root has no "." or ".." entries. Elsewhere they are added first when the pattern
  // matches them, and ".." takes the parent folder's status.
  if (!dir.isRoot) {
    if (matchesWildcard(name, ".")) add(".", dir.host);
    if (matchesWildcard(name, "..")) add("..", dir.host + "/..");
  }
  // A name ending in "." goes through the full listing and wildcard match, like a real wildcard,
  // instead of the single-name look-up.
  if (hasWildcard(name) || name.back() == '.') {
    for (const auto& [hostName, cp932] : listHostFolder(dir.host))
      if (matchesWildcard(name, cp932)) add(cp932, dir.host + "/" + hostName);
  } else {
    // A plain name matches only itself without ASCII case: a look-up, not a listing.
    for (const auto& [hostName, cp932] : indexedFolder(dir.host, &name)) add(cp932, dir.host + "/" + hostName);
  }
  // No match at all, even in an existing folder, gives kFileNotFound rather than an empty success.
  return out.empty() ? err::kFileNotFound : err::kSuccess;
}

ErrorCode PosixFileSystem::getAttributes(const std::string& path, std::uint32_t& attributes) {
  HostEntry e;
  WinPath parsed;
  if (ErrorCode code = s_.locate(path, e, &parsed)) return code;
  if (!e.exists) return err::kFileNotFound;
  // A path ending in a separator must name a folder. For a file it is an invalid name, not a
  // missing one.
  if (parsed.trailingSlash && !e.isDir) return err::kInvalidName;
  std::uint32_t bits = s_.attributes.get(e.host, e.isDir);
  attributes = e.isDir ? (bits | attr::kDirectory) : (bits ? bits : attr::kNormal);
  return err::kSuccess;
}

ErrorCode PosixFileSystem::setAttributes(const std::string& path, std::uint32_t attributes) {
  HostEntry e;
  if (ErrorCode code = s_.locate(path, e)) return code;
  if (!e.exists) return err::kFileNotFound;
  // The directory and normal bits are derived on every read, so they are stripped before storing.
  // For example, kReadOnly | kNormal is stored as kReadOnly.
  s_.attributes.set(e.host, attributes & ~(attr::kDirectory | attr::kNormal), e.isDir);
  return err::kSuccess;
}

// ---- folders ----

ErrorCode PosixFileSystem::createDirectory(const std::string& path) {
  HostEntry e;
  if (ErrorCode code = s_.locate(path, e)) return code;
  // An existing entry of any kind is reported before the new name is checked for validity.
  if (e.exists) return err::kAlreadyExists;
  if (!isValidName(e.name)) return err::kInvalidName;
  if (ErrorCode code = host::makeFolder(e.host)) return code;
  noteHostChange(e.host);
  // Any side-table bits left under this host path by an earlier entry of the same name are
  // dropped, so the new folder starts with none.
  s_.attributes.erase(e.host);
  return err::kSuccess;
}

ErrorCode PosixFileSystem::canonicalPath(const std::string& path, std::string& out) {
  WinPath p;
  if (ErrorCode code = parseWindowsPath(path, s_.currentDirectory(), p)) return code;
  // An ASCII lower-case drive letter is raised by 32, so 'c' becomes 'C'.
  if (p.drive >= 'a' && p.drive <= 'z') p.drive = static_cast<char>(p.drive - 32);
  // Each existing part as the disk spells it; from the first missing part on, as given.
  WinPath prefix = p;
  prefix.parts.clear();
  bool missing = false;
  // Each prefix is resolved on its own, and once one is missing the remaining parts are copied
  // without looking. For example, with C:\WINDOWS present, "c:\windows\new\x" gives the parts
  // WINDOWS, new and x.
  for (const std::string& part : p.parts) {
    prefix.parts.push_back(part);
    if (missing) continue;
    HostEntry e;
    if (resolveHost(s_.root, prefix, e) != err::kSuccess || !e.exists) missing = true;
    else prefix.parts.back() = e.name;
  }
  out = prefix.text();
  if (p.trailingSlash && !p.parts.empty()) out += "\\";
  return err::kSuccess;
}

ErrorCode PosixFileSystem::removeDirectory(const std::string& path) {
  HostEntry e;
  if (ErrorCode code = s_.locate(path, e)) return code;
  if (!e.exists) return err::kFileNotFound;
  if (!e.isDir) return err::kDirectory;
  // The drive root and read-only folders are refused before the host is touched.
  if (e.isRoot || (s_.attributes.get(e.host, true) & attr::kReadOnly)) return err::kAccessDenied;
  // Emptiness is checked here, so a non-empty folder reports kDirNotEmpty whatever the host's
  // rmdir would say.
  if (!hostFolderEmpty(e.host)) return err::kDirNotEmpty;
  if (ErrorCode code = host::removeFolder(e.host)) return code;
  noteHostChange(e.host);
  s_.attributes.erase(e.host);
  return err::kSuccess;
}

// ---- files ----

ErrorCode PosixFileSystem::deleteFile(const std::string& path) {
  HostEntry e;
  if (ErrorCode code = s_.locate(path, e)) return code;
  if (!e.exists) return err::kFileNotFound;
  if (e.isDir || (s_.attributes.get(e.host, false) & attr::kReadOnly)) return err::kAccessDenied;
  // A host path in locked stands for a file another program holds open, so it is kept.
  if (s_.locked.count(e.host)) return err::kSharingViolation;
  if (ErrorCode code = host::removeFile(e.host)) return code;
  noteHostChange(e.host);
  s_.attributes.erase(e.host);
  return err::kSuccess;
}

ErrorCode PosixFileSystem::copyFile(const std::string& source, const std::string& target, bool failIfExists) {
  HostEntry from, to;
  if (ErrorCode code = s_.locate(source, from)) return code;
  if (!from.exists) return err::kFileNotFound;
  if (from.isDir) return err::kAccessDenied;
  if (ErrorCode code = s_.locate(target, to)) return code;
  if (to.exists) {
    // Copying a file onto itself, under any spelling that resolves to the same host path, is
    // refused before failIfExists is looked at.
    if (to.host == from.host) return err::kSharingViolation;
    if (failIfExists) return err::kFileExists;
    if (to.isDir || (s_.attributes.get(to.host, false) & attr::kReadOnly)) return err::kAccessDenied;
    if (s_.locked.count(to.host)) return err::kSharingViolation;
  } else if (!isValidName(to.name)) {
    return err::kInvalidName;
  }
  std::string data;
  if (ErrorCode code = host::readFile(from.host, data)) return code;
  // The source's time is read after its bytes. If the source vanished in between, the copy stops
  // before anything is written.
  const host::Status st = host::status(from.host);
  if (!st.exists) return err::kFileNotFound;
  // Written beside the target and renamed over it, so a failed copy leaves the old target whole.
  // Copies are not flushed (the system's copy does not wait for the disk either).
  std::string temp = to.parentHost + "/.copy-in-progress.tmp";
  // On a failed write or rename, the temporary file is removed below and the old target is left as
  // it was.
  ErrorCode code = host::writeFile(temp, data, false);
  if (code == err::kSuccess) {
    // A failed time update is ignored, and the copy still goes on.
    host::setWriteTime(temp, st.lastWrite);
    code = host::replace(temp, to.host);
  }
  if (code) {
    host::removeFile(temp);
    noteHostChange(temp);
    return code;
  }
  noteHostChange(temp);
  noteHostChange(to.host);
  // The target takes the source's stored attribute bits, replacing its own.
  s_.attributes.set(to.host, s_.attributes.get(from.host, false));
  // Like the system's copy, the copy takes the source's streams along, the Internet mark too.
  if (s_.fromInternet.count(from.host)) s_.fromInternet.insert(to.host);
  else s_.fromInternet.erase(to.host);
  return err::kSuccess;
}

ErrorCode PosixFileSystem::deleteStream(const std::string& path, const std::string& stream) {
  HostEntry entry;
  if (ErrorCode code = s_.locate(path, entry)) return code;
  if (!entry.exists) return err::kFileNotFound;
  // Only the Internet mark is kept as a stream. Any other stream name on an existing file succeeds
  // and changes nothing.
  if (equalsNoCase(stream, "Zone.Identifier")) s_.fromInternet.erase(entry.host);
  return err::kSuccess;
}

ErrorCode PosixFileSystem::moveFile(const std::string& source, const std::string& target) {
  HostEntry from, to;
  WinPath toPath;
  if (ErrorCode code = s_.locate(source, from)) return code;
  if (!from.exists) return err::kFileNotFound;
  if (from.isRoot) return err::kAccessDenied;
  if (s_.locked.count(from.host)) return err::kSharingViolation;
  if (ErrorCode code = s_.locate(target, to, &toPath)) return code;
  std::string destination = to.host;
  if (to.exists) {
    // Unlike a copy, a move never replaces another entry. An existing target is allowed only when
    // it resolves to the source itself.
    if (to.host != from.host) return err::kAlreadyExists;
    // Same entry under another spelling: a change of letter case only.
    destination = to.parentHost + "/" + toHostName(toPath.parts.back());
  } else if (!isValidName(to.name)) {
    return err::kInvalidName;
  }
  // Moving a folder under itself is refused. The added "/" keeps a sibling such as /r/C/AB from
  // matching the source /r/C/A.
  if (from.isDir && destination.compare(0, from.host.size() + 1, from.host + "/") == 0)
    return err::kSharingViolation;
  if (ErrorCode code = host::replace(from.host, destination)) return code;
  noteHostChange(from.host);
  noteHostChange(destination);
  // The side-table bits follow the entry to its new host path.
  s_.attributes.rename(from.host, destination);
  return err::kSuccess;
}

ErrorCode PosixFileSystem::readFile(const std::string& path, std::string& data) {
  HostEntry e;
  if (ErrorCode code = s_.locate(path, e)) return code;
  if (!e.exists) return err::kFileNotFound;
  if (e.isDir) return err::kAccessDenied;
  return host::readFile(e.host, data);
}

ErrorCode PosixFileSystem::writeFile(const std::string& path, const std::string& data) {
  HostEntry e;
  if (ErrorCode code = s_.locate(path, e)) return code;
  // A new file starts with only the archive bit. An existing file keeps its bits, and the archive
  // bit is added below.
  std::uint32_t bits = attr::kArchive;
  if (e.exists) {
    bits = s_.attributes.get(e.host, e.isDir);
    if (e.isDir || (bits & attr::kReadOnly)) return err::kAccessDenied;
    if (s_.locked.count(e.host)) return err::kSharingViolation;
  } else if (!isValidName(e.name)) {
    return err::kInvalidName;
  }
  // Written beside the target, flushed, and renamed over it in one step: until the new bytes are
  // complete on the disk the old file stays whole, whenever the program or the machine stops.
  const std::string temp = e.host + kReplaceSuffix;
  ErrorCode written = host::writeFile(temp, data, true);
  if (written == err::kSuccess) written = host::replace(temp, e.host);
  if (written) {
    host::removeFile(temp);
    noteHostChange(temp);
    return written;
  }
  // This makes the rename itself survive a machine stop, after host::writeFile has already flushed
  // the data.
  host::syncFolder(e.parentHost);
  noteHostChange(temp);
  noteHostChange(e.host);
  s_.attributes.set(e.host, bits | attr::kArchive);
  return err::kSuccess;
}

ErrorCode PosixFileSystem::stamp(const std::string& path, FileStamp& out) {
  HostEntry e;
  if (ErrorCode code = s_.locate(path, e)) return code;
  if (!e.exists) return err::kFileNotFound;
  if (e.isDir) return err::kAccessDenied;
  const host::Status st = host::status(e.host);
  // The entry may have gone between locate and this status call.
  if (!st.exists) return err::kFileNotFound;
  out.size = st.size;
  out.lastWrite = st.lastWrite;
  return err::kSuccess;
}

ErrorCode PosixFileSystem::setLastWriteTime(const std::string& path, FileTime time) {
  HostEntry e;
  if (ErrorCode code = s_.locate(path, e)) return code;
  if (!e.exists) return err::kFileNotFound;
  // Folder times can be set even when the folder is read-only. Only read-only files are refused.
  if (!e.isDir && (s_.attributes.get(e.host, false) & attr::kReadOnly)) return err::kAccessDenied;
  return host::setWriteTime(e.host, time);
}

// ---- drives ----

ErrorCode PosixFileSystem::freeSpace(const std::string& rootPath, std::uint64_t& freeBytes) {
  WinPath p;
  if (ErrorCode code = parseWindowsPath(rootPath, s_.currentDirectory(), p)) return code;
  // Each drive is a folder named by its letter under the root. For example, D: maps to root +
  // "/D".
  std::string drive = s_.root + "/" + std::string(1, p.drive);
  if (!hostIsDir(drive)) return err::kPathNotFound;
  // A size set in the layout for this drive letter is returned without asking the host.
  auto it = s_.layout.freeBytes.find(p.drive);
  if (it != s_.layout.freeBytes.end()) {
    freeBytes = it->second;
    return err::kSuccess;
  }
  return host::freeSpace(drive, freeBytes);
}

ErrorCode PosixFileSystem::freeSpaceExtended(const std::string& rootPath, std::uint64_t& freeBytes) {
  // When the layout says the extended call is absent, the call fails as a missing export.
  if (!s_.layout.hasExtendedFreeSpace) return err::kProcNotFound;
  return freeSpace(rootPath, freeBytes);
}

ErrorCode PosixFileSystem::freeSpaceClusters(const std::string& rootPath, std::uint64_t& freeBytes) {
  return freeSpace(rootPath, freeBytes);
}

std::string PosixFileSystem::currentDirectory() {
  return s_.currentDirectory();
}

ErrorCode PosixFileSystem::setCurrentDirectory(const std::string& path) {
  HostEntry e;
  WinPath parsed;
  if (ErrorCode code = s_.locate(path, e, &parsed)) return code;
  if (!e.exists) return err::kPathNotFound;
  if (!e.isDir) return err::kDirectory;
  // The normalised absolute text is stored, so later relative paths resolve against it and not
  // against what was typed.
  s_.currentFolder = parsed.text();
  return err::kSuccess;
}

}  // namespace plat::posix
