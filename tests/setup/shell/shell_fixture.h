// A machine, the headless window layer and setup's program entry, with views of the windows.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/sys/posix/posix_machine.h"
#include "platform/ui/headless/headless_backend.h"
#include "setup/shell/forms.h"
#include "setup/shell/program.h"
#include "tests/support/headless_app.h"
#include "tests/support/scratch_machine.h"

namespace shelltest {

// What a person sees of one control (or of the form itself, under the form's name).
struct ControlView {
  std::string caption;
  std::string text;
  bool enabled = false;
  bool visible = false;
  bool checked = false;
  ui::ScrollBars scrollBars = ui::ScrollBars::None;
  bool readOnly = false;
  ui::Rect bounds;
};
using FormView = std::map<std::string, ControlView>;
FormView Capture(ui::Form& form);

// A script file's text from lines (CRLF line ends).
std::string Script(const std::vector<std::string>& lines);

// The application and its headless backend (ui) come first: they outlive the machine.
class SetupRun : public testsupport::HeadlessApp {
 public:
  explicit SetupRun(plat::MachineLayout layout = plat::MachineLayout::typical());

  // Puts files on the distribution drive beside D:\SETUP.EXE.
  void medium(const std::vector<std::pair<std::string, std::string>>& files);
  // Queues an action for the main window's next wait.
  void atMain(std::function<void(setup::TfrmMain&)> action);
  int run(const std::vector<std::string>& args = {});

  // Runs the program up to its first page, takes views of the main and background windows, then
  // ends it with btnEnd (answering Yes to a close question).
  void startUp(const std::vector<std::string>& args = {});
  FormView main;
  FormView back;

  testsupport::ScratchMachine scratch;
  plat::PosixMachine& machine;
  plat::Services& services;
  setup::RunHooks hooks;
};

}  // namespace shelltest
