// The scratch folder and machine.
#include "tests/support/scratch_machine.h"

#include <filesystem>
#include <random>
#include <stdexcept>
#include <utility>

namespace testsupport {

// Host paths are UTF-8; the folder's own name is ASCII.
ScratchFolder::ScratchFolder(const std::string& prefix) {
  namespace fs = std::filesystem;
  // A name ends in a number from 0 to 999999, for example "pagina-123456". A name that already
  // exists makes create_directory return false, and another number is tried, up to 100 times.
  std::random_device seed;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path dir = fs::temp_directory_path() / (prefix + "-" + std::to_string(seed() % 1000000));
    if (fs::create_directory(dir)) {
      path_ = dir.u8string();
      return;
    }
  }
  // This is reached only after 100 tries have all met existing folders.
  throw std::runtime_error("cannot make a scratch folder for " + prefix);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing; a folder that cannot be removed is
  // left behind.
  std::filesystem::remove_all(std::filesystem::u8path(path_), ignored);
}

ScratchMachine::ScratchMachine(plat::MachineLayout layout, const std::string& prefix) : folder_(prefix) {
  reset(std::move(layout));
}

// The services refer to the machine, so they go first.
ScratchMachine::~ScratchMachine() { open(nullptr); }

void ScratchMachine::open(std::unique_ptr<plat::PosixMachine> machine) {
  // The services refer to the current machine, so they are released before the machine is
  // replaced.
  services_.reset();
  machine_ = std::move(machine);
  // With a null machine, both the machine and the services stay empty.
  if (machine_) services_ = std::make_unique<plat::Services>(machine_->services());
}

void ScratchMachine::reset(plat::MachineLayout layout) {
  open(nullptr);
  std::error_code ignored;
  // The old root is wiped, so the fresh machine starts from nothing the previous one left.
  std::filesystem::remove_all(std::filesystem::u8path(root()), ignored);
  open(std::make_unique<plat::PosixMachine>(plat::PosixMachine::fresh(root(), std::move(layout))));
}

void ScratchMachine::reopen() {
  // The layout is copied before the machine is released. The root's files stay, so the reopened
  // machine sees them.
  plat::MachineLayout layout = machine_->layout();
  open(nullptr);
  open(std::make_unique<plat::PosixMachine>(root(), std::move(layout)));
}

}  // namespace testsupport
