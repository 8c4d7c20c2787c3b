// The contract tests' machine: a fresh PosixMachine in a temporary folder (on Linux, and on
// Windows, where the dry run's program keeps its machine).
#include <filesystem>
#include <random>
#include <stdexcept>

#include "platform/sys/posix/posix_machine.h"
#include "tests/platform/sys/test_machine.h"

namespace plat::testing {
namespace {

// Host paths are UTF-8 (the folder's name is made of ASCII, the machine's own names are not).
std::string makeTempRoot() {
  namespace fs = std::filesystem;
  std::random_device seed;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path dir = fs::temp_directory_path() / ("pagina-machine-" + std::to_string(seed() % 1000000));
    if (fs::create_directory(dir)) return dir.u8string();
  }
  throw std::runtime_error("no temporary folder can be made");
}

class PosixTestMachine : public TestMachine {
 public:
  PosixTestMachine() : root_(makeTempRoot()), machine_(PosixMachine::fresh(root_ + "/m")) {
    machine_.putFolder("C:\\SCRATCH");
    machine_.registry().createKey(RegRoot::CurrentUser, "Software\\PaginaTests");
  }
  ~PosixTestMachine() override {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::u8path(root_), ignored);
  }
  Services services() override { return machine_.services(); }
  std::string scratchFolder() override { return "C:\\SCRATCH"; }
  std::string scratchKey() override { return "Software\\PaginaTests"; }
  void lockFile(const std::string& path) override { machine_.lockFile(path); }
  void unlockFile(const std::string& path) override { machine_.unlockFile(path); }

 private:
  std::string root_;
  PosixMachine machine_;
};

}  // namespace

std::unique_ptr<TestMachine> makeTestMachine() { return std::make_unique<PosixTestMachine>(); }

}  // namespace plat::testing
