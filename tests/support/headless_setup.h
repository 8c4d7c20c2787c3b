// setup started through its real program entry, start-up and forms on the headless window layer,
// on a fresh scratch machine: the shell's scenario tests and the engine's whole-program tests.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/sys/posix/posix_machine.h"
#include "platform/ui/headless/headless_backend.h"
#include "setup/shell/forms.h"
#include "setup/shell/program.h"
#include "tests/support/headless_app.h"
#include "tests/support/scratch_machine.h"

namespace testsupport {

class HeadlessSetup {
  // The application and its backend come first: they outlive the machine.
  std::unique_ptr<HeadlessApp> session_;

 public:
  explicit HeadlessSetup(plat::MachineLayout layout = plat::MachineLayout::typical(),
                         const std::string& prefix = "pagina-setup-run");

  // Puts files on the distribution drive beside D:\SETUP.EXE.
  void medium(const std::vector<std::pair<std::string, std::string>>& files);
  // Queues an action for the main window's next wait.
  void atMain(std::function<void(setup::TfrmMain&)> action);
  // The program run with these arguments (after the program name); its exit code.
  int run(const std::vector<std::string>& args = {});
  // A new window layer and fresh globals for a later start of the program on the same machine:
  // an application that has ended does not start again.
  void restart();

  ui::Application& app() { return session_->app; }
  // The captions of the message boxes this start of the program has shown, in order.
  std::vector<std::string> boxCaptions() const;

  ui::headless::HeadlessBackend* ui = nullptr;
  ScratchMachine scratch;
  plat::PosixMachine& machine;
  plat::Services& services;
  // The runs behind the main window's action button; none unless the test sets them.
  setup::RunHooks hooks;
};

}  // namespace testsupport
