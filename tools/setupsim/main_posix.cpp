// setupsim on Linux: the dry run in a scratch folder, printed in UTF-8.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/sys/posix/cp932.h"
#include "tools/script/default_language.h"
#include "tools/setupsim/dry_run.h"

namespace fs = std::filesystem;

// Exits with 0 for help or a clean report, 1 when the report is not clean, and 2 for a usage
// error, a scratch folder that cannot be made, or any exception from the dry run.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // The environment lookup is handed over as std::getenv itself, so the language follows the
  // process environment.
  setupsim::Options o = setupsim::ParseArguments(args, scripttools::LanguageFromEnvironment(std::getenv));
  if (o.help || !o.error.empty()) {
    if (!o.error.empty()) std::cerr << "setupsim: " << o.error << "\n";
    std::cerr << setupsim::UsageText();
    return o.help ? 0 : 2;
  }
  // mkdtemp fills in the trailing six X characters in place, so after it succeeds `scratch` holds
  // the path of the new folder.
  std::string scratch = (fs::temp_directory_path() / "setupsim-XXXXXX").string();
  if (!mkdtemp(scratch.data())) {
    std::perror("setupsim");
    return 2;
  }
  // Stays 2 unless the report is produced and printed, so every caught exception exits with 2.
  int status = 2;
  try {
    setupsim::Report report = setupsim::RunDryRun(o, scratch);
    // The JSON formatter applies toHostName to each string before escaping it, while the tree is
    // built in full and then converted as one text.
    std::cout << (o.json ? setupsim::FormatJson(report, plat::posix::toHostName)
                         : plat::posix::toHostName(setupsim::FormatTree(report, o.lang)));
    status = report.clean() ? 0 : 1;
  } catch (const setupsim::InputError& e) {
    std::cerr << "setupsim: " << plat::posix::toHostName(e.message) << "\n";
  } catch (const std::exception& e) {
    std::cerr << "setupsim: " << e.what() << "\n";
  }
  // The error_code overload makes a failed clean-up quiet, so it cannot replace the dry run's
  // status.
  std::error_code ec;
  fs::remove_all(scratch, ec);
  return status;
}
