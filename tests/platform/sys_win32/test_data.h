// The build's test-data folder (the component libraries), as the Windows tests see it.
#pragma once

#include <cstdlib>
#include <string>

namespace plat::testing {

// A file of the build's test-data folder as a Windows path (Wine shows the Linux root as drive Z:).
inline std::string testData(const std::string& name) {
  const char* bin = std::getenv("PAGINA_BINARY_DIR");
  std::string dir = bin ? bin : ".";
  if (!dir.empty() && dir[0] == '/') dir = "Z:" + dir;
  for (char& c : dir)
    if (c == '/') c = '\\';
  return dir + "\\testdata\\" + name;
}

}  // namespace plat::testing
