// The uninstall run's decisions and safety rules, free of windows and of system calls.
#include "setup/engine/uninstall_rules.h"

#include <cstddef>

namespace setup::uninstall {
namespace {

// A byte whose entry in G().leadBytes is nonzero is treated as the first byte of a two-byte
// character.
bool IsLead(char c) { return G().leadBytes[static_cast<unsigned char>(c)] != 0; }

// Folds only a through z; every other byte comes back unchanged.
char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Upper-cases single-byte letters only; a double-byte character is copied as it is, so a trail
// byte that happens to look like a letter is never changed.
std::string FoldText(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A lead byte that is the last byte has no trail byte, so it is treated as a single byte.
    if (IsLead(s[i]) && i + 1 < s.size()) {
      out += s[i];
      out += s[++i];
    } else {
      out += FoldAscii(s[i]);
    }
  }
  return out;
}

// Case-insensitive search that only matches on character boundaries.
bool ContainsNoCase(const std::string& hay, const std::string& needle) {
  const std::string h = FoldText(hay);
  const std::string n = FoldText(needle);
  // An empty needle never matches, so an empty flag or key can never count as found.
  if (n.empty()) return false;
  for (std::size_t i = 0; i + n.size() <= h.size();) {
    if (h.compare(i, n.size(), n) == 0) return true;
    // Moves forward by whole characters, so a match can never start on a trail byte.
    i += (IsLead(h[i]) && i + 1 < h.size()) ? 2 : 1;
  }
  return false;
}

// Position of the first single-byte character c at or after from; npos when none.
std::size_t FindChar(const std::string& s, char c, std::size_t from = 0) {
  // The walk always starts at 0 so that character boundaries are found correctly; from only limits
  // where a match may be reported.
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (IsLead(s[i]) && i + 1 < s.size()) {
      ++i;
      continue;
    }
    if (i >= from && s[i] == c) return i;
  }
  return std::string::npos;
}

// The parts of a path between separators ("\" and "/", both of which the system accepts).
std::vector<std::string> SplitParts(const std::string& s) {
  // "A\\B" gives "A", "", "B"; a trailing separator gives an empty last part, and "" gives one
  // empty part.
  std::vector<std::string> parts;
  std::string cur;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (IsLead(s[i]) && i + 1 < s.size()) {
      cur += s[i];
      cur += s[++i];
      continue;
    }
    if (s[i] == '\\' || s[i] == '/') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += s[i];
    }
  }
  parts.push_back(cur);
  return parts;
}

std::string WithDelimiter(const std::string& folder) {
  // Empty stays empty; otherwise "C:\A" becomes "C:\A\".
  if (folder.empty()) return folder;
  // A final 0x5C that is a trail byte is no delimiter.
  std::size_t last = std::string::npos;
  for (std::size_t i = 0; i < folder.size(); ++i) {
    if (IsLead(folder[i]) && i + 1 < folder.size()) {
      ++i;
      continue;
    }
    if (folder[i] == '\\') last = i;
  }
  return (last == folder.size() - 1) ? folder : folder + "\\";
}

// Removes only backslashes; "/" at the start stays.
std::string StripLeadingDelimiters(const std::string& path) {
  std::size_t i = 0;
  while (i < path.size() && path[i] == '\\') ++i;
  return path.substr(i);
}

}  // namespace

FileEntry SplitFileEntry(const std::string& value) {
  FileEntry e;
  const std::size_t comma = FindChar(value, ',');
  if (comma == std::string::npos) {
    e.path = value;
  } else {
    e.path = value.substr(0, comma);
    // The window includes the comma, so only four flag characters fit: "C:\A.DLL,/S/C" gives
    // ",/S/C", but in ",/S /C" the "/C" falls outside the window and is not seen.
    e.flagWindow = value.substr(comma, 5);
  }
  return e;
}

FileFlags ReadFlags(const std::string& flagWindow) {
  FileFlags f;
  // Each flag is searched on its own and without regard to case, so "/s" also marks the file as
  // shared.
  f.shared = ContainsNoCase(flagWindow, "/S");
  f.confirm = ContainsNoCase(flagWindow, "/C");
  f.leave = ContainsNoCase(flagWindow, "/L");
  f.force = ContainsNoCase(flagWindow, "/F");
  return f;
}

// Lowering is done only for a counted file marked "/S"; a count without "/S" belongs to other
// programs and is left alone.
bool NeedsLowering(std::int32_t sharedCount, const FileFlags& flags) { return sharedCount != 0 && flags.shared; }

FileAction DecideFile(std::int32_t sharedCount, std::int32_t loweredCount, const FileFlags& flags,
                      bool componentFile, bool inWindowsOrSystemFolder) {
  // Example: count 2 with "/S" gives Keep when the lowered count is 1 and AskShared when it is 0.
  // With count 0, "/C" comes before "/L", so a file with both is asked about.
  if (sharedCount != 0) {
    if (!flags.shared) return FileAction::Keep;  // the count belongs to other programs
    if (loweredCount != 0) return FileAction::Keep;
    return FileAction::AskShared;
  }
  if (flags.confirm) return FileAction::AskConfirm;
  if (flags.leave) return FileAction::Keep;
  if (flags.force) return FileAction::Delete;
  // A component file without flags is asked about only in the Windows or System folder; anywhere
  // else it is deleted.
  if (componentFile && inWindowsOrSystemFolder) return FileAction::AskComponent;
  return FileAction::Delete;
}

// Sticky answers apply to every remaining shared file; "Yes" and "No" leave the next file to be
// asked again.
bool AnswerIsSticky(const std::string& slot) { return slot == "Delete" || slot == "Save"; }
bool AnswerDeletes(const std::string& slot) { return slot == "Yes" || slot == "Delete"; }

std::string SharedQuestion(const std::string& path) {
  // The path comes first, followed by an empty line, and then the question lines.
  return path + "\r\r" + "この共有ファイルは，現在，他のどのプログラムからも使われていません．\r" +
         "しかし，今後，他のプログラムで使われる可能性があります．\r" + "このファイルを削除してもよろしいですか？";
}

std::string ConfirmQuestion(const std::string& path) {
  return path + "\r\r" + "このファイルを削除してもよろしいですか？\r" + "\r" + "<<　注意　>>\r" +
         "DLL/OCXなどは他のプログラムでも使用される可能性があります．\r" +
         "確実に使用されないことがわかっている場合のみ削除してください．";
}

std::string ComponentQuestion(const std::string& path) {
  return path + "\r\r" + "このDLL/OCXファイルは，共有登録されていませんが，\r" +
         "今後，他のプログラムで使われる可能性があります．\r" + "このファイルを削除してもよろしいですか？";
}

RegistryTarget SplitRegistryValue(const std::string& value) {
  // Uses the same seven-character token test as the install side; the token itself is not checked
  // here, since RootOfToken maps any unknown one.
  if (value.size() >= 7 && value[0] == '(' && value[6] == ')') return {value.substr(0, 7), value.substr(7)};
  return {"(Cuser)", value};
}

plat::RegRoot RootOfToken(const std::string& token) {
  if (token == "(Class)") return plat::RegRoot::ClassesRoot;
  if (token == "(Local)") return plat::RegRoot::LocalMachine;
  if (token == "(Users)") return plat::RegRoot::Users;
  // Unknown tokens, and "(Cuser)", map to the current user.
  return plat::RegRoot::CurrentUser;
}

namespace {

// Keys that belong to the system: deleting one of them, or a key above one of them, would
// take things no install put there. Relative to HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER.
const char* const kVitalKeys[] = {
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs",
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run",
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce",
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer",
    "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
    "SOFTWARE\\Classes",
    "SOFTWARE\\Policies",
    "SYSTEM\\CurrentControlSet",
    "Control Panel\\Desktop",
    "Control Panel\\International",
};

// Class keys that every program type relies on.
const char* const kVitalClassKeys[] = {
    "CLSID", "Interface", "TypeLib", "AppID", "*", "Directory", "Folder", "Drive", "AllFilesystemObjects",
    "exefile", "comfile", "batfile", "cmdfile", "lnkfile", "piffile", "dllfile", "scrfile", "txtfile",
};

// Extensions of programs and links: never given back to "no association".
const char* const kProgramExtensions[] = {"exe", "com", "bat", "cmd", "pif", "lnk", "scr", "dll", "sys"};

// True when key equals of or lies above it on part boundaries: "SOFTWARE" lies above
// "SOFTWARE\Classes", while "SOFTWARE\Clas" does not, because the next character is no "\".
bool IsAncestorOrSameKey(const std::string& key, const std::string& of) {
  const std::string k = FoldText(key);
  const std::string o = FoldText(of);
  if (k.size() > o.size()) return false;
  if (o.compare(0, k.size(), k) != 0) return false;
  return k.size() == o.size() || o[k.size()] == '\\';
}

}  // namespace

bool IsDeletableKey(plat::RegRoot root, const std::string& path) {
  // Leading and trailing "\" are removed before checking, so "\SOFTWARE\X\" is judged as
  // "SOFTWARE\X".
  std::string key = StripLeadingDelimiters(path);
  while (!key.empty() && key.back() == '\\') key.pop_back();
  if (key.empty()) return false;
  std::vector<std::string> parts = SplitParts(key);
  for (const auto& p : parts) {
    if (p.empty()) return false;  // "A\\B": not a key path an install writes
  }
  switch (root) {
    case plat::RegRoot::ClassesRoot:
      // In the class root only a one-part key is checked: "CLSID" is refused, but "CLSID\X"
      // passes. ".abc" passes only when "abc" is restorable, and "." fails because its extension
      // is empty.
      if (parts.size() == 1) {
        for (const char* vital : kVitalClassKeys) {
          if (SamePathNoCase(key, vital)) return false;
        }
        if (key[0] == '.') return IsRestorableExtension(key.substr(1));
      }
      return true;
    case plat::RegRoot::Users:
      // "U\A" is refused and "U\A\B" is allowed.
      return parts.size() >= 3;  // below a user's hive and its first level
    default:
      // The local machine, the current user and any other root: a one-part key is refused, and so
      // is any key equal to or above a listed key. A key below a listed key, such as
      // "SOFTWARE\Classes\X", passes this check.
      if (parts.size() < 2) return false;
      for (const char* vital : kVitalKeys) {
        if (IsAncestorOrSameKey(key, vital)) return false;
      }
      return true;
  }
}

bool IsUninstallEntryKey(const std::string& path) {
  static const std::string kPrefix = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
  // At least one character must follow the prefix; the prefix is compared without regard to case.
  if (path.size() <= kPrefix.size()) return false;
  if (FoldText(path.substr(0, kPrefix.size())) != FoldText(kPrefix)) return false;
  const std::string name = path.substr(kPrefix.size());
  // A single name only: "A\B", "." and ".." are refused.
  return FindChar(name, '\\') == std::string::npos && name != "." && name != "..";
}

RelateEntry SplitRelate(const std::string& value) {
  const std::size_t comma = FindChar(value, ',');
  // "abc,old" gives "abc" and "old"; later commas stay in previousType, and without a comma
  // previousType is empty.
  if (comma == std::string::npos) return {value, ""};
  return {value.substr(0, comma), value.substr(comma + 1)};
}

bool IsExtensionName(const std::string& extension) {
  return !extension.empty() && FindChar(extension, '\\') == std::string::npos &&
         FindChar(extension, '/') == std::string::npos;
}

bool IsRestorableExtension(const std::string& extension) {
  if (!IsExtensionName(extension)) return false;
  for (const char* ext : kProgramExtensions) {
    if (SamePathNoCase(extension, ext)) return false;
  }
  return true;
}

bool IsAbsolutePath(const std::string& path) {
  std::string rest;
  // "C:" alone is too short. The drive form needs a letter, ":" and "\"; the network form needs a
  // named server and share.
  if (path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
      path[1] == ':' && path[2] == '\\') {
    rest = path.substr(3);
  } else if (path.size() > 2 && path[0] == '\\' && path[1] == '\\') {
    rest = path.substr(2);
    std::vector<std::string> parts = SplitParts(rest);
    // Server and share must both be named.
    if (parts.size() < 2 || parts[0].empty() || parts[1].empty()) return false;
  } else {
    return false;
  }
  // Only the text after the prefix is checked, so the drive's own ":" is allowed, while any later
  // ":" (a stream name) rejects the path. Trail bytes are skipped.
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (IsLead(rest[i]) && i + 1 < rest.size()) {
      ++i;
      continue;
    }
    const char c = rest[i];
    if (c == '*' || c == '?' || c == ':' || c == '"' || c == '<' || c == '>' || c == '|') return false;
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  for (const auto& part : SplitParts(rest)) {
    // "C:\A\..\B" is rejected rather than resolved.
    if (part == "." || part == "..") return false;
  }
  return true;
}

bool SamePathNoCase(const std::string& a, const std::string& b) { return FoldText(a) == FoldText(b); }

bool PathIsInside(const std::string& path, const std::string& folder) {
  if (folder.empty()) return false;
  // Both sides get a final "\", so "C:\AB" is not inside "C:\A", while "C:\A" counts as inside
  // itself.
  const std::string f = FoldText(WithDelimiter(folder));
  const std::string p = FoldText(WithDelimiter(path));
  return p.size() >= f.size() && p.compare(0, f.size(), f) == 0;
}

std::string WithBackslashes(const std::string& path) {
  // Replaces byte by byte, without walking by characters.
  std::string out = path;
  for (char& c : out)
    if (c == '/') c = '\\';
  return out;
}

std::string LocalFormOfPath(const std::string& path, bool anyHost) {
  std::string p = WithBackslashes(path);
  auto startsNoCase = [&p](const std::string& prefix) {
    return p.size() >= prefix.size() && SamePathNoCase(p.substr(0, prefix.size()), prefix);
  };
  // Eight characters are dropped and "\\" is put back: "\\?\UNC\h\C$\x" becomes "\\h\C$\x".
  if (startsNoCase("\\\\?\\UNC\\")) p = "\\\\" + p.substr(8);
  else if (startsNoCase("\\\\?\\") || startsNoCase("\\\\.\\")) p = p.substr(4);
  if (p.size() > 2 && p[0] == '\\' && p[1] == '\\') {
    // "\\host\X$\rest" -> "X:\rest"
    const std::size_t hostEnd = p.find('\\', 2);
    if (hostEnd == std::string::npos) return p;
    const std::string host = p.substr(2, hostEnd - 2);
    const std::size_t shareEnd = p.find('\\', hostEnd + 1);
    const std::string share = p.substr(hostEnd + 1, shareEnd == std::string::npos ? std::string::npos : shareEnd - hostEnd - 1);
    // Only "localhost" is compared without regard to case; the two addresses must match exactly.
    const bool local = SamePathNoCase(host, "localhost") || host == "127.0.0.1" || host == "::1";
    const char d = share.empty() ? '\0' : share[0];
    // The share must be exactly a letter followed by "$": "\\localhost\C$\x" gives "C:\x", and
    // "\\localhost\C$" gives "C:\".
    if ((local || anyHost) && share.size() == 2 && share[1] == '$' && ((d >= 'A' && d <= 'Z') || (d >= 'a' && d <= 'z')))
      return std::string(1, d) + ":\\" + (shareEnd == std::string::npos ? std::string() : p.substr(shareEnd + 1));
  }
  return p;
}

bool IsRootFolder(const std::string& folder) {
  // After the final "\" is added, "C:" becomes "C:\" and counts as a root.
  if (folder.size() == 3) return true;  // "C:\" and every other three-character folder
  const std::string f = WithDelimiter(folder);
  if (f.size() == 3 && f[1] == ':') return true;
  if (f.size() > 2 && f[0] == '\\' && f[1] == '\\') {
    std::vector<std::string> parts = SplitParts(f.substr(2));
    // "\\server\share\" splits into server, share and the empty part after the last "\".
    return parts.size() <= 3;
  }
  return false;
}

std::vector<std::string> KnownFolders(const FolderTable& t, const std::vector<std::string>& extra) {
  std::vector<std::string> out;
  auto add = [&out](const std::string& f) {
    // Empty entries and "(App)" are skipped; duplicates are kept. Folders from the table come
    // first, then the extra ones.
    if (!f.empty() && f != "(App)") out.push_back(WithDelimiter(f));
  };
  for (const std::string* f :
       {&t.ProgramFilesFolder, &t.WindowsFolder, &t.SystemFolder, &t.TempFolder, &t.StartMenuFolder,
        &t.ProgramsFolder, &t.DesktopFolder, &t.StartupFolder, &t.SendToFolder, &t.CommonStartMenuFolder,
        &t.CommonProgramsFolder, &t.CommonDesktopFolder, &t.CommonStartupFolder}) {
    add(*f);
  }
  for (const auto& f : extra) add(f);
  return out;
}

bool IsKnownFolder(const std::string& folder, const std::vector<std::string>& known) {
  for (const auto& k : known) {
    // The known entries already end in "\", so "C:\WINDOWS" matches "C:\Windows\".
    if (SamePathNoCase(WithDelimiter(folder), k)) return true;
  }
  return false;
}

bool IsProtectedSetupFolder(const std::string& setupFolder, const std::vector<std::string>& known) {
  if (setupFolder.empty() || IsRootFolder(setupFolder)) return true;
  for (const auto& k : known) {
    // PathIsInside(k, setupFolder) is true when the known folder lies in the setup folder:
    // "C:\Program Files\" is protected because it is the Program Files folder, while a folder
    // below it is protected only when it holds a known folder.
    if (PathIsInside(k, setupFolder)) return true;  // equal to, or holding, a known folder
  }
  return false;
}

std::string FolderOfPath(const std::string& path) {
  std::size_t last = std::string::npos;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (IsLead(path[i]) && i + 1 < path.size()) {
      ++i;
      continue;
    }
    if (path[i] == '\\') last = i;
  }
  // The result keeps its final "\": "C:\A\B.TXT" gives "C:\A\". A trail byte equal to "\" is not
  // taken as a separator.
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string FailureEntry(const std::string& label, const std::string& path, const std::string& reason) {
  return label + path + "\r\n" + reason + "\r\n";
}

std::string SetupFolderReason(plat::ErrorCode code, bool deleteAll, const std::string& systemText) {
  // Only these two codes get the fixed text, chosen by deleteAll; any other code reports
  // systemText as it is.
  if (code == plat::err::kDirNotEmpty || code == plat::err::kAccessDenied) {
    return std::string(deleteAll ? "全ファイル・フォルダの削除を試みましたが，エラーが発生したため，"
                                 : "フォルダにファイルが残っているため，") +
           "セットアップフォルダを削除できませんでした．エクスプローラなどから，直接削除してください．";
  }
  return systemText;
}

}  // namespace setup::uninstall
