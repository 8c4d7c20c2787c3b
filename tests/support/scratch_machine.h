// Scratch space for tests: a temporary folder removed with everything in it, and a fresh POSIX
// machine laid out in one.
#pragma once

#include <memory>
#include <string>

#include "platform/sys/posix/posix_machine.h"

namespace testsupport {

// A new, empty folder under the system's temporary folder; removed, with all it holds, when the
// object goes.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix = "pagina");
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A fresh POSIX machine in its own scratch folder, with its services.
class ScratchMachine {
 public:
  explicit ScratchMachine(plat::MachineLayout layout = plat::MachineLayout::typical(),
                          const std::string& prefix = "pagina-machine");
  ~ScratchMachine();

  plat::PosixMachine& machine() { return *machine_; }
  // The machine's services; replaced by reset() and reopen().
  plat::Services& services() { return *services_; }
  // The machine root (a host folder) and the scratch folder that holds it.
  std::string root() const { return folder_.path() + "/m"; }
  const std::string& folder() const { return folder_.path(); }

  // Starts again with a fresh machine built from this layout.
  void reset(plat::MachineLayout layout = plat::MachineLayout::typical());
  // The same root opened again, as a later program run would see it.
  void reopen();

 private:
  void open(std::unique_ptr<plat::PosixMachine> machine);

  ScratchFolder folder_;
  std::unique_ptr<plat::PosixMachine> machine_;
  std::unique_ptr<plat::Services> services_;
};

}  // namespace testsupport
