// setupsim on Windows: the same dry run on a simulated machine in a scratch folder. Arguments
// come in as UTF-16, so any path works; the tree and messages are printed in CP932, as a
// Japanese console shows them, and the JSON document in UTF-8.
#include <fcntl.h>
#include <windows.h>
#include <io.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "platform/sys/posix/cp932.h"
#include "tools/script/default_language.h"
#include "tools/setupsim/dry_run.h"

namespace fs = std::filesystem;

namespace {

void print(std::FILE* out, const std::string& text) { std::fwrite(text.data(), 1, text.size(), out); }

// A new folder of its own in the temporary folder.
bool makeScratch(std::string& out) {
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  if (ec) return false;
  std::random_device seed;
  std::mt19937 pick(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = temp / ("setupsim-" + std::to_string(pick() % 1000000));
    if (fs::create_directory(candidate, ec)) {
      out = candidate.u8string();
      return true;
    }
  }
  return false;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(fs::path(argv[i]).u8string());
  const std::string lang = scripttools::LanguageFromWindows(GetUserDefaultUILanguage(), GetACP());
  setupsim::Options o = setupsim::ParseArguments(args, lang);
  if (o.help || !o.error.empty()) {
    if (!o.error.empty()) print(stderr, "setupsim: " + o.error + "\n");
    print(stderr, setupsim::UsageText());
    return o.help ? 0 : 2;
  }
  std::string scratch;
  if (!makeScratch(scratch)) {
    print(stderr, "setupsim: no scratch folder can be made in the temporary folder\n");
    return 2;
  }
  int status = 2;
  try {
    setupsim::Report report = setupsim::RunDryRun(o, scratch);
    if (o.json) {
      // The document's bytes as on any other system.
      _setmode(_fileno(stdout), _O_BINARY);
      print(stdout, setupsim::FormatJson(report, plat::posix::toHostName));
    } else {
      print(stdout, setupsim::FormatTree(report, o.lang));
    }
    status = report.clean() ? 0 : 1;
  } catch (const setupsim::InputError& e) {
    print(stderr, "setupsim: " + e.message + "\n");
  } catch (const std::exception& e) {
    print(stderr, std::string("setupsim: ") + e.what() + "\n");
  }
  std::fflush(stdout);
  std::error_code ec;
  fs::remove_all(fs::u8path(scratch), ec);
  return status;
}
