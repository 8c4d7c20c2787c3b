// Argument parsing and report printing of the script checker.
#include "tools/checker/cli.h"

#include <algorithm>
#include <climits>

#include "setup/support/globals.h"
#include "setup/support/uStrOp.h"
#include "tools/checker/scriptcheck.h"

namespace scriptcheck {

// The callback runs during ParseToolArguments and appends each --disk value to disks in the order
// given. The result is then assigned through the base class, so only the ToolArguments part is
// overwritten and the collected disks survive.
Options ParseArguments(const std::vector<std::string>& args, const std::string& defaultLang) {
  Options o;
  static_cast<scripttools::ToolArguments&>(o) = scripttools::ParseToolArguments(
      args, defaultLang, {}, {"--disk"},
      [&o](const std::string&, const std::string& value, std::string&) { o.disks.push_back(value); });
  return o;
}

std::string UsageText() {
  return "usage: scriptcheck [--lang ja|en] [--disk FOLDER]... SETUP.INI\n"
         "  Reads a setup script the way the installer does and reports what it would ignore or\n"
         "  get wrong. --disk names the folder of disk 2, 3, ... of a set, in order; a later disk\n"
         "  not named is not checked, and that is reported.\n"
         "  Exit status: 0 nothing found, 1 findings, 2 the script could not be read.\n";
}

int RunCheck(plat::Services& services, const std::string& scriptPath, const std::vector<std::string>& disks,
             const std::string& shownName, const std::string& lang,
             const std::function<void(const std::string&)>& print) {
  // Resets the installer's shared state on these services before the check. The callback given
  // always returns 1.
  setup::ResetGlobals(services, [](const std::string&, const std::string&, std::uint32_t) { return 1; });
  plat::FileStamp stamp;
  // A non-zero stamp result means the script cannot be reached, which ends the check with status 2
  // before anything is read.
  if (services.files.stamp(scriptPath, stamp) != 0) {
    print(lang == "ja" ? shownName + ": スクリプトを読めません．\n" : shownName + ": cannot read the script.\n");
    return 2;
  }
  std::string bytes;
  services.files.readFile(scriptPath, bytes);
  // A non-empty message means the text is unusable as a script, which also gives status 2.
  std::string problem = scripttools::ScriptTextProblem(bytes, shownName, lang);
  if (!problem.empty()) {
    print(problem + "\n");
    return 2;
  }
  Input input{scriptPath, {}};
  // The folders keep their order, so disks[0] stands for disk 2; each gets a trailing delimiter
  // first.
  for (const std::string& d : disks) input.disks.push_back(setup::AddPathDelimiter(d, "B"));
  std::vector<Finding> findings = CheckScript(input);
  // In the order of the script's lines; findings about no line last.
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    return (a.line == 0 ? INT_MAX : a.line) < (b.line == 0 ? INT_MAX : b.line);
  });
  for (const Finding& f : findings) {
    std::string where = f.line > 0 ? ":" + std::to_string(f.line) + ": " : ": ";
    if (!f.section.empty()) where += "[" + f.section + "]" + (f.key.empty() ? "" : " " + f.key) + ": ";
    print(shownName + where + (lang == "ja" ? f.ja : f.en) + "\n");
  }
  if (findings.empty())
    print(lang == "ja" ? shownName + ": 問題は見つかりませんでした．\n" : shownName + ": no problems found.\n");
  return findings.empty() ? 0 : 1;
}

}  // namespace scriptcheck
