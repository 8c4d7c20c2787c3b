// How the script tools read a setup script and its medium: the checks of what a command line
// names, and the copy list with the disk each entry lies on. scriptcheck and the dry run both
// read through here, over the installer's own profile engine and entry parsers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "setup/engine/script_entries.h"

namespace scripttools {

// The command line both tools share: -h/--help, --lang ja|en and one script; the tool's own
// options are the flags (no value) and the valued options, handed to own(name, value), which may
// set error. A value missing, an unknown option or a second script is an error too.
struct ToolArguments {
  std::string script;
  std::string lang = "en";  // "ja" or "en"
  bool help = false;
  std::string error;
};
using OwnOption = std::function<void(const std::string& name, const std::string& value, std::string& error)>;
ToolArguments ParseToolArguments(const std::vector<std::string>& args, const std::string& defaultLang,
                                 const std::vector<std::string>& flags, const std::vector<std::string>& valued,
                                 const OwnOption& own);

// Why a script or a medium folder named on a command line cannot be used ("" when it can), in
// the language given ("ja" or "en"). hostPath is a path of the computer the tool runs on;
// shownName, the way the message names it, is CP932 like the message.
std::string ScriptFileProblem(const std::string& hostPath, const std::string& shownName, const std::string& lang);
// The same for a script's bytes already read (a binary file is refused).
std::string ScriptTextProblem(const std::string& bytes, const std::string& shownName, const std::string& lang);
std::string MediumFolderProblem(const std::string& hostPath, const std::string& shownName, const std::string& lang);

// The first number whose value is empty: where the installer stops reading a numbered list.
int ListEnd(const std::string& scriptPath, const std::string& section, const std::string& word);

// One "CopyFile" entry as the install run takes it apart.
struct ScriptCopyEntry {
  int number = 0;
  std::string key;       // "File3"
  std::string raw;       // as written
  std::string expanded;  // path tokens replaced with the current folder table
  setup::CopyEntry entry;
  int disk = 1;          // 1 + the disk-change markers up to and including this entry
  bool compressed = false;  // the source ends in "_" and is expanded rather than copied
};
// The entries up to the first empty one. The program-wide services and folder table of setup
// (setup::G()) must be set.
std::vector<ScriptCopyEntry> ReadCopyEntries(const std::string& scriptPath);

}  // namespace scripttools
