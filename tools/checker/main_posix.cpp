// scriptcheck on Linux: the script's folder and the other disks are mapped as drives of a
// scratch machine, so the script is read exactly as the installer reads it.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/sys/posix/cp932.h"
#include "platform/sys/posix/posix_machine.h"
#include "tools/checker/cli.h"
#include "tools/script/default_language.h"
#include "tools/script/script_reading.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  scriptcheck::Options o =
      scriptcheck::ParseArguments(args, scripttools::LanguageFromEnvironment(std::getenv));
  // Help exits 0 and a usage error exits 2; both print the usage text to stderr.
  if (o.help || !o.error.empty()) {
    if (!o.error.empty()) std::cerr << "scriptcheck: " << o.error << "\n";
    std::cerr << scriptcheck::UsageText();
    return o.help ? 0 : 2;
  }
  std::string problem = scripttools::ScriptFileProblem(o.script, plat::posix::fromHostName(o.script), o.lang);
  // Disk folders are checked only while nothing is wrong yet, so at most one problem is reported.
  for (size_t i = 0; problem.empty() && i < o.disks.size(); ++i)
    problem = scripttools::MediumFolderProblem(o.disks[i], plat::posix::fromHostName(o.disks[i]), o.lang);
  if (!problem.empty()) {
    std::cerr << "scriptcheck: " << plat::posix::toHostName(problem) << "\n";
    return 2;
  }
  std::error_code ec;
  fs::path script = fs::absolute(o.script, ec);
  // mkdtemp replaces the XXXXXX in place, so scratch then names the created folder that is removed
  // at the end.
  char scratch[] = "/tmp/scriptcheck-XXXXXX";
  if (!mkdtemp(scratch)) {
    std::perror("scriptcheck");
    return 2;
  }
  // Stays 2 if an exception is thrown before RunCheck returns.
  int status = 2;
  try {
    plat::PosixMachine machine = plat::PosixMachine::fresh(std::string(scratch) + "/machine");
    // Disk 1 is M:, the next disks N:, O:, ...
    auto mapDrive = [&](char letter, const fs::path& folder) {
      fs::path link = fs::path(machine.root()) / std::string(1, letter);
      // Any existing entry for the drive letter is cleared first, because create_directory_symlink
      // fails when the link already exists.
      fs::remove_all(link);
      fs::create_directory_symlink(fs::absolute(folder), link);
    };
    mapDrive('M', script.parent_path());
    std::vector<std::string> disks;
    // At most 12 further disks are mapped, to N: through Y:. Disks beyond that get no drive and
    // are not passed to the check.
    for (size_t i = 0; i < o.disks.size() && i < 12; ++i) {
      char letter = static_cast<char>('N' + i);
      mapDrive(letter, o.disks[i]);
      disks.push_back(std::string(1, letter) + ":\\");
    }
    // The script is addressed by its file name on M:, converted from the host encoding.
    std::string winScript = "M:\\" + plat::posix::fromHostName(script.filename().string());
    plat::Services services = machine.services();
    status = scriptcheck::RunCheck(services, winScript, disks, o.script, o.lang,
                                   [](const std::string& line) { std::cout << plat::posix::toHostName(line); });
  } catch (const std::exception& e) {
    std::cerr << "scriptcheck: " << e.what() << "\n";
  }
  // The scratch folder is removed whether the check returned or threw.
  fs::remove_all(scratch, ec);
  return status;
}
