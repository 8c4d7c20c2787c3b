// The shell service: special folders from the layout, real shell-link files, and a journal of
// the requests that leave no file behind (open a program or document, notifications, restart).
#include "platform/sys/posix/cp932.h"
#include "platform/sys/posix/host_system.h"
#include "platform/sys/posix/posix_services.h"
#include "platform/sys/posix/shell_link_format.h"

namespace plat::posix {
namespace {

// The target as seen from the link's folder ("..\..\Program Files\A.EXE"); "" across drives.
std::string relativePath(const WinPath& linkFolder, const WinPath& target) {
  // Across drives, or for a target that is a bare drive, there is no relative form and "" is
  // returned.
  if (linkFolder.drive != target.drive || target.parts.empty()) return {};
  std::size_t common = 0;
  // Counts leading folder names shared without case, but never the target's last part, so its own
  // name is always written. Example: folder C:\A\B and target C:\A\C\X.EXE share one part, giving
  // "..\" then "C\X.EXE", i.e. "..\C\X.EXE".
  while (common < linkFolder.parts.size() && common + 1 < target.parts.size() &&
         equalsNoCase(linkFolder.parts[common], target.parts[common]))
    ++common;
  std::string out;
  for (std::size_t i = common; i < linkFolder.parts.size(); ++i) out += "..\\";
  // A target in the link's own folder gets ".\" instead: folder C:\A with target C:\A\X.EXE gives
  // ".\X.EXE".
  if (out.empty()) out = ".\\";
  for (std::size_t i = common; i < target.parts.size(); ++i) out += (i > common ? "\\" : "") + target.parts[i];
  return out;
}

bool isAddress(const std::string& file) {
  // URLs and mailto addresses skip the file check in execute and are journaled as given.
  return file.find("://") != std::string::npos || file.compare(0, 7, "mailto:") == 0;
}

}  // namespace

std::string PosixShell::specialFolder(int csidl) {
  auto it = s_.layout.specialFolders.find(csidl);
  if (it == s_.layout.specialFolders.end()) return {};
  // Without a final "\" (found by stepping whole characters, so a trail byte is never taken for one).
  std::string path = it->second;
  std::size_t last = std::string::npos;
  // Steps whole characters and keeps the offset of the last one, so a trail byte equal to "\" at
  // the end of a double-byte character is not taken for a separator.
  for (std::size_t i = 0; i < path.size(); i += charLength(path, i)) last = i;
  // The size test keeps a drive root such as "C:\" whole.
  if (path.size() > 3 && last == path.size() - 1 && path[last] == '\\') path.pop_back();
  return path;
}

ErrorCode PosixShell::createShellLink(const std::string& linkPath, const ShellLinkData& link) {
  WinPath linkParsed, targetParsed;
  HostEntry linkEntry;
  // The link path has to resolve; its parsed form supplies the link's folder for the relative
  // target.
  if (ErrorCode e = s_.locate(linkPath, linkEntry, &linkParsed)) return e;
  LinkTargetFacts facts;
  std::string relative;
  HostEntry target;
  // A target that does not parse still yields a link, with no relative path and default facts;
  // facts are filled only for a target that exists.
  if (parseWindowsPath(link.target, s_.currentDirectory(), targetParsed) == err::kSuccess) {
    WinPath linkFolder = linkParsed;
    if (!linkFolder.parts.empty()) linkFolder.parts.pop_back();
    relative = relativePath(linkFolder, targetParsed);
    if (resolveHost(s_.root, targetParsed, target) == err::kSuccess && target.exists) {
      const host::Status st = host::status(target.host);
      std::uint32_t bits = s_.attributes.get(target.host, target.isDir);
      // Folders always carry the directory bit; a file with no stored bits is reported as normal.
      facts.attributes = target.isDir ? (bits | attr::kDirectory) : (bits ? bits : attr::kNormal);
      // The size is cut to 32 bits for the link's record.
      facts.size = target.isDir ? 0 : static_cast<std::uint32_t>(st.size);
      facts.writeTime = st.lastWrite;
    }
  }
  std::string bytes;
  if (!encodeShellLink(link, relative, facts, bytes)) return err::kInvalidParameter;
  // Written through the file service, so the same path handling and locks as any other write
  // apply.
  return s_.fileSystem->writeFile(linkPath, bytes);
}

ErrorCode PosixShell::readShellLink(const std::string& linkPath, ShellLinkData& link) {
  std::string bytes;
  if (ErrorCode e = s_.fileSystem->readFile(linkPath, bytes)) return e;
  if (!decodeShellLink(bytes, link)) return 1392;  // the file or directory is corrupted
  return err::kSuccess;
}

ErrorCode PosixShell::execute(const std::string& verb, const std::string& file, const std::string& parameters,
                              const std::string& directory) {
  if (!isAddress(file)) {
    WinPath parsed;
    // Relative files resolve against the given directory, or the current one when it is empty.
    std::string base = directory.empty() ? s_.currentDirectory() : directory;
    HostEntry entry;
    // A path that cannot be parsed or resolved gives path-not-found and a resolved but absent file
    // gives file-not-found; neither is journaled.
    if (parseWindowsPath(file, base, parsed) != err::kSuccess ||
        resolveHost(s_.root, parsed, entry) != err::kSuccess)
      return err::kPathNotFound;
    if (!entry.exists) return err::kFileNotFound;
  }
  // The arguments are journaled exactly as given, not normalized.
  s_.journal.push_back({"execute", {verb, file, parameters, directory}});
  return err::kSuccess;
}

void PosixShell::changeNotify(std::int32_t eventId, std::uint32_t flags, const std::string& path) {
  s_.journal.push_back({"changeNotify", {std::to_string(eventId), std::to_string(flags), path}});
}

int PosixShell::restartDialog() {
  s_.journal.push_back({"restartDialog", {}});
  return s_.layout.restartAnswer;
}

}  // namespace plat::posix
