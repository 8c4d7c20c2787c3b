// Reading a setup script and its medium for the script tools.
#include "tools/script/script_reading.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "setup/support/path_tokens.h"
#include "setup/support/script_names.h"
#include "setup/support/uIniFile.h"

namespace scripttools {

namespace fs = std::filesystem;

// Walks the arguments once, left to right. A later --lang overrides an earlier one, and error
// keeps only the last problem found, because each branch assigns it. own may also set error, and a
// later branch can overwrite it.
ToolArguments ParseToolArguments(const std::vector<std::string>& args, const std::string& defaultLang,
                                 const std::vector<std::string>& flags, const std::vector<std::string>& valued,
                                 const OwnOption& own) {
  ToolArguments o;
  // Any default other than "ja" becomes "en", so a system language the tools do not speak never
  // trips the --lang check below.
  o.lang = defaultLang == "ja" ? "ja" : "en";
  auto among = [](const std::vector<std::string>& names, const std::string& a) {
    return std::find(names.begin(), names.end(), a) != names.end();
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-h" || a == "--help") {
      o.help = true;
    } else if (a == "--lang" && i + 1 < args.size()) {
      o.lang = args[++i];
    } else if (among(flags, a)) {
      own(a, "", o.error);
    } else if (among(valued, a) && i + 1 < args.size()) {
      own(a, args[++i], o.error);
    } else if (a.rfind("--", 0) == 0) {
      o.error = "unknown or incomplete option " + a;
    } else if (o.script.empty()) {
      o.script = a;
    } else {
      o.error = "more than one script given";
    }
  }
  // Checked after the loop, so only the value given last is judged.
  if (o.lang != "ja" && o.lang != "en") o.error = "--lang must be ja or en";
  // Help alone needs no script, and an error already found is kept in place of the missing-script
  // one.
  if (!o.help && o.error.empty() && o.script.empty()) o.error = "no script given";
  return o;
}

std::string ScriptFileProblem(const std::string& hostPath, const std::string& shownName, const std::string& lang) {
  const bool ja = lang == "ja";
  std::error_code ec;
  // With an error_code, a path that cannot be examined is reported as missing rather than
  // throwing.
  fs::file_status status = fs::status(fs::u8path(hostPath), ec);
  if (ec || !fs::exists(status))
    return ja ? shownName + ": スクリプトがありません．" : shownName + ": no such file.";
  if (!fs::is_regular_file(status))
    return ja ? shownName + ": ファイルではありません．" : shownName + ": not a file.";
  std::ifstream in(fs::u8path(hostPath), std::ios::binary);
  if (!in) return ja ? shownName + ": スクリプトを読めません．" : shownName + ": cannot read the script.";
  // Reads in 64 KiB blocks and tests only the gcount bytes of each block. A zero byte ends the
  // check at the first block that holds it, without loading the whole file.
  std::string buffer(65536, '\0');
  while (in) {
    in.read(&buffer[0], static_cast<std::streamsize>(buffer.size()));
    std::string problem = ScriptTextProblem(buffer.substr(0, static_cast<std::size_t>(in.gcount())), shownName, lang);
    if (!problem.empty()) return problem;
  }
  return "";
}

std::string ScriptTextProblem(const std::string& bytes, const std::string& shownName, const std::string& lang) {
  // A script is CP932 text, which never holds a zero byte; the installer would read such a file
  // as a few broken lines.
  if (bytes.find('\0') == std::string::npos) return "";
  return lang == "ja" ? shownName + ": テキストファイルではありません(バイナリファイルです)．"
                      : shownName + ": a binary file, not a setup script.";
}

std::string MediumFolderProblem(const std::string& hostPath, const std::string& shownName, const std::string& lang) {
  std::error_code ec;
  if (fs::is_directory(fs::u8path(hostPath), ec)) return "";
  return lang == "ja" ? shownName + ": ディスクのフォルダがありません．" : shownName + ": no such disk folder.";
}

// Counts up from word1 until a value reads empty. Example: File1 and File2 set and File3 empty
// gives 3, even when File4 is set.
int ListEnd(const std::string& scriptPath, const std::string& section, const std::string& word) {
  int n = 1;
  while (!setup::ReadProfileValue(section, word + std::to_string(n), "", scriptPath).empty()) ++n;
  return n;
}

std::vector<ScriptCopyEntry> ReadCopyEntries(const std::string& scriptPath) {
  std::vector<ScriptCopyEntry> out;
  // The disk number carries across entries: a disk-change marker moves its own entry and every
  // later one to the next disk.
  int disk = 1;
  for (int n = 1;; ++n) {
    ScriptCopyEntry e;
    e.number = n;
    e.key = setup::Numbered(setup::key::kFile, n);
    e.raw = setup::ReadProfileValue(setup::section::kCopyFile, e.key, "", scriptPath);
    // The first empty value ends the list, just where ListEnd stops.
    if (e.raw.empty()) break;
    e.expanded = setup::ExpandPathTokens(e.raw);
    e.entry = setup::ParseCopyEntry(e.expanded);
    if (e.entry.diskChange) ++disk;
    e.disk = disk;
    e.compressed = setup::EndsWithChar(e.entry.sourceName, '_');
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace scripttools
