// setup's state over a fresh scratch machine, as the engine's tests and benchmarks start a run:
// the machine's services, the folder table filled from its system and special folders, and the
// message boxes answered from a script.
#pragma once

#include <string>

#include "platform/sys/posix/posix_machine.h"
#include "tests/support/message_boxes.h"
#include "tests/support/scratch_machine.h"

namespace testsupport {

class SetupMachine {
 public:
  explicit SetupMachine(plat::MachineLayout layout = plat::MachineLayout::typical(),
                        const std::string& prefix = "pagina-setup");

  // Starts again: a fresh machine, a new message-box script, setup's globals over them.
  void fresh(plat::MachineLayout layout = plat::MachineLayout::typical());

  plat::PosixMachine& machine() { return scratch_.machine(); }
  plat::Services& services() { return scratch_.services(); }
  // A host folder beside the machine for the test's own files; removed with it.
  const std::string& folder() const { return scratch_.folder(); }

  MessageBoxScript boxes;

 private:
  void start();

  ScratchMachine scratch_;
};

}  // namespace testsupport
