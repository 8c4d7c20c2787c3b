// Command line of the script checker, shared by the native and the Windows program.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/sys/services.h"
#include "tools/script/script_reading.h"

namespace scriptcheck {

// The script as given, the language, help and a usage error (when not empty); and:
struct Options : scripttools::ToolArguments {
  std::vector<std::string> disks;  // folders of disks 2, 3, ...
};

// Parses the arguments after the program name. The default language comes from defaultLang.
Options ParseArguments(const std::vector<std::string>& args, const std::string& defaultLang);

std::string UsageText();

// Checks the script (a Windows path on the given machine) and prints one line per finding,
// CP932 text handed to print. Returns the exit status: 0 clean, 1 findings, 2 unusable input.
int RunCheck(plat::Services& services, const std::string& scriptPath, const std::vector<std::string>& disks,
             const std::string& shownName, const std::string& lang,
             const std::function<void(const std::string&)>& print);

}  // namespace scriptcheck
