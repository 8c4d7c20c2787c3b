// setup's program entry on a machine and the headless window layer, with views of the windows.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/sys/posix/posix_machine.h"
#include "platform/ui/headless/headless_backend.h"
#include "setup/shell/forms.h"
#include "tests/support/headless_setup.h"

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

// setup on the headless window layer, with views of the windows at start-up.
class SetupRun : public testsupport::HeadlessSetup {
 public:
  explicit SetupRun(plat::MachineLayout layout = plat::MachineLayout::typical());

  // Runs the program up to its first page, takes views of the main and background windows, then
  // ends it with btnEnd (answering Yes to a close question).
  void startUp(const std::vector<std::string>& args = {});
  FormView main;
  FormView back;
};

}  // namespace shelltest
