// The scenario fixture: views of the windows.
#include "shell_fixture.h"

#include <gtest/gtest.h>

#include <utility>

namespace shelltest {

namespace {

// Records one ControlView per control, depth-first, keyed by name(), so a repeated name keeps the
// last one seen. Text and readOnly come only from a TextControl, scrollBars only from a Memo and
// checked only from a CheckBox; other controls keep the ControlView defaults.
void CaptureTree(ui::Control& c, FormView& view) {
  ControlView v;
  v.caption = c.caption();
  if (auto* t = dynamic_cast<ui::TextControl*>(&c)) {
    v.text = t->text();
    v.readOnly = t->readOnly();
  }
  if (auto* m = dynamic_cast<ui::Memo*>(&c)) v.scrollBars = m->scrollBars();
  if (auto* b = dynamic_cast<ui::CheckBox*>(&c)) v.checked = b->checked();
  v.enabled = c.enabled();
  v.visible = c.visible();
  v.bounds = c.bounds();
  view[c.name()] = v;
  for (ui::Control* child : c.children()) CaptureTree(*child, view);
}

}  // namespace

FormView Capture(ui::Form& form) {
  FormView view;
  CaptureTree(form, view);
  return view;
}

std::string Script(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

SetupRun::SetupRun(plat::MachineLayout layout) : HeadlessSetup(std::move(layout), "shell_test") {}

void SetupRun::startUp(const std::vector<std::string>& args) {
  atMain([this](setup::TfrmMain& m) {
    main = Capture(m);
    if (setup::frmBack) back = Capture(*setup::frmBack);
    // Queued before the click, so if btnEnd asks the close question it gets Yes and the run ends.
    ui->answerMessageBox(ui::mb::kIdYes);
    m.btnEnd.click();
  });
  run(args);
}

}  // namespace shelltest
