// Command line of the dry run.
#include <sstream>

#include "tools/setupsim/dry_run.h"

namespace setupsim {

namespace {
const char* const kAnswers[] = {"yes", "no", "ok", "cancel", "delete", "save"};
}

Options ParseArguments(const std::vector<std::string>& args, const std::string& defaultLang) {
  Options o;
  o.lang = defaultLang == "ja" ? "ja" : "en";
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool takesValue = a == "--disk" || a == "--folder" || a == "--answers" || a == "--lang";
    if (a == "-h" || a == "--help") {
      o.help = true;
    } else if (a == "--json") {
      o.json = true;
    } else if (takesValue && i + 1 < args.size()) {
      const std::string& v = args[++i];
      if (a == "--disk") o.disks.push_back(v);
      else if (a == "--folder") o.folder = v;
      else if (a == "--lang") o.lang = v;
      else {
        std::stringstream list(v);
        for (std::string answer; std::getline(list, answer, ',');) {
          bool known = false;
          for (const char* k : kAnswers) known = known || answer == k;
          if (!known) o.error = "unknown answer \"" + answer + "\" (yes, no, ok, cancel, delete, save)";
          o.answers.push_back(answer);
        }
      }
    } else if (a.rfind("--", 0) == 0) {
      o.error = "unknown or incomplete option " + a;
    } else if (o.script.empty()) {
      o.script = a;
    } else {
      o.error = "more than one script given";
    }
  }
  if (o.lang != "ja" && o.lang != "en") o.error = "--lang must be ja or en";
  if (!o.help && o.error.empty() && o.script.empty()) o.error = "no script given";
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
