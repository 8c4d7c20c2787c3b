// setup on the headless window layer.
#include "tests/support/headless_setup.h"

#include "setup/support/globals.h"

namespace testsupport {

HeadlessSetup::HeadlessSetup(plat::MachineLayout layout, const std::string& prefix)
    : scratch(std::move(layout), prefix), machine(scratch.machine()), services(scratch.services()) {
  restart();
}

void HeadlessSetup::restart() {
  // Each start gets a new 1024×768 headless backend. The old session is destroyed when it is
  // replaced, so ui is taken again from the new one.
  session_ = std::make_unique<HeadlessApp>(std::make_unique<ui::headless::HeadlessBackend>(ui::Size{1024, 768}));
  ui = session_->ui;
  setup::ResetGlobals(services, nullptr);
}

void HeadlessSetup::medium(const std::vector<std::pair<std::string, std::string>>& files) {
  machine.putMedium("D:\\", files);
}

void HeadlessSetup::atMain(std::function<void(setup::TfrmMain&)> action) {
  // The cast assumes that the modal form named "frmMain" is a TfrmMain. The action is copied into
  // the handler.
  ui->whenModal("frmMain", [action](ui::Form& f) { action(static_cast<setup::TfrmMain&>(f)); });
}

std::vector<std::string> HeadlessSetup::boxCaptions() const {
  std::vector<std::string> out;
  for (const auto& box : ui->transcript().messageBoxes) out.push_back(box.caption);
  return out;
}

// hooks is passed as the test left it. It is empty unless the test set it.
int HeadlessSetup::run(const std::vector<std::string>& args) { return setup::SetupMain(app(), args, hooks); }

}  // namespace testsupport
