// The contract tests' machine: a fresh PosixMachine in a scratch folder (on Linux, and on Windows,
// where the dry run's program keeps its machine).
#include "tests/platform/sys/test_machine.h"
#include "tests/support/scratch_machine.h"

namespace plat::testing {
namespace {

class PosixTestMachine : public TestMachine {
 public:
  PosixTestMachine() {
    scratch_.machine().putFolder("C:\\SCRATCH");
    scratch_.machine().registry().createKey(RegRoot::CurrentUser, "Software\\PaginaTests");
  }
  Services services() override { return scratch_.machine().services(); }
  std::string scratchFolder() override { return "C:\\SCRATCH"; }
  std::string scratchKey() override { return "Software\\PaginaTests"; }
  void lockFile(const std::string& path) override { scratch_.machine().lockFile(path); }
  void unlockFile(const std::string& path) override { scratch_.machine().unlockFile(path); }

 private:
  testsupport::ScratchMachine scratch_;
};

}  // namespace

std::unique_ptr<TestMachine> makeTestMachine() { return std::make_unique<PosixTestMachine>(); }

}  // namespace plat::testing
