// The scratch folder and machine.
#include "tests/support/scratch_machine.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <utility>

namespace testsupport {

ScratchFolder::ScratchFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder from " + pattern);
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

ScratchMachine::ScratchMachine(plat::MachineLayout layout, const std::string& prefix) : folder_(prefix) {
  reset(std::move(layout));
}

// The services refer to the machine, so they go first.
ScratchMachine::~ScratchMachine() { open(nullptr); }

void ScratchMachine::open(std::unique_ptr<plat::PosixMachine> machine) {
  services_.reset();
  machine_ = std::move(machine);
  if (machine_) services_ = std::make_unique<plat::Services>(machine_->services());
}

void ScratchMachine::reset(plat::MachineLayout layout) {
  open(nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(root(), ignored);
  open(std::make_unique<plat::PosixMachine>(plat::PosixMachine::fresh(root(), std::move(layout))));
}

void ScratchMachine::reopen() {
  plat::MachineLayout layout = machine_->layout();
  open(nullptr);
  open(std::make_unique<plat::PosixMachine>(root(), std::move(layout)));
}

}  // namespace testsupport
