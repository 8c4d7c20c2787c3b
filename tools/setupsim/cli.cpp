// Command line of the dry run.
#include <algorithm>
#include <iterator>
#include <sstream>

#include "tools/setupsim/dry_run.h"

namespace setupsim {

namespace {
// Every word --answers may hold. The check only rejects words; it does not translate them.
const std::string kAnswers[] = {"yes", "no", "ok", "cancel", "delete", "save"};
}

Options ParseArguments(const std::vector<std::string>& args, const std::string& defaultLang) {
  Options o;
  // Called by the shared parser for each tool option. "--json" is the only flag, so any name that
  // reaches the final branch is "--answers".
  auto own = [&o](const std::string& name, const std::string& value, std::string& error) {
    if (name == "--json") {
      o.json = true;
    } else if (name == "--disk") {
      o.disks.push_back(value);
    } else if (name == "--folder") {
      o.folder = value;
    } else {
      // Splits on commas and keeps every word, unknown ones included. error names the last unknown
      // word, and "a,,b" yields an empty word that is reported too.
      std::stringstream list(value);
      for (std::string answer; std::getline(list, answer, ',');) {
        if (std::find(std::begin(kAnswers), std::end(kAnswers), answer) == std::end(kAnswers))
          error = "unknown answer \"" + answer + "\" (yes, no, ok, cancel, delete, save)";
        // Repeated --answers options append, so their lists join in the order given.
        o.answers.push_back(answer);
      }
    }
  };
  // Assigns only the shared base part of Options. The tool's own fields, already filled by own
  // during the call, survive the assignment.
  static_cast<scripttools::ToolArguments&>(o) =
      scripttools::ParseToolArguments(args, defaultLang, {"--json"}, {"--disk", "--folder", "--answers"}, own);
  return o;
}

std::string UsageText() {
  return "usage: setupsim [--disk FOLDER]... [--folder PATH] [--answers A,B,...] [--lang ja|en] [--json] SETUP.INI\n"
         "  Runs the installer on a fresh simulated Windows machine with the script's folder as disk 1\n"
         "  in drive D:, then the uninstall from the record it leaves, and prints what each did.\n"
         "  --disk     the folder of disk 2, 3, ... of a set, in order\n"
         "  --folder   the setup folder typed on the settings page (default: the proposed one)\n"
         "  --answers  answers to the questions in the order they come: yes, no, ok, cancel, and\n"
         "             for the uninstaller's shared-file dialog delete and save; then the defaults\n"
         "  --json     a JSON document instead of the tree\n"
         "  Exit status: 0 installed and uninstalled with nothing unexpected left, 1 otherwise,\n"
         "  2 the input could not be used.\n";
}

}  // namespace setupsim
