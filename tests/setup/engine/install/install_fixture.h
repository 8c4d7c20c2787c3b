// A fresh machine with a distribution medium on D:\, setup's state as start-up leaves it, every
// message box recorded and answered from a script (Yes to questions unless told otherwise), and
// scripted windows on a virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/sys/posix/posix_machine.h"
#include "setup/engine/install_run.h"
#include "setup/support/globals.h"
#include "tests/support/scripted_install_windows.h"
#include "tests/support/setup_machine.h"

namespace setup::testing {

class InstallTest : public ::testing::Test {
 protected:
  InstallTest() : setup_(plat::MachineLayout::typical(), "pagina-install") {}

  void SetUp() override { Prepare(); }

  // Starts again on a fresh machine with new windows and boxes: each case of a table-driven test
  // begins with it, so that nothing of the last case stays.
  void FreshMachine() {
    setup_.fresh();
    Prepare();
  }

  // What start-up leaves for an install from D:\ (a derived fixture adds to it).
  virtual void Prepare() {
    windows = ScriptedInstallWindows{};
    boxes.answerQuestions(mb::kIdYes);
    StartupValues& sv = G().startup;
    sv.SetupMode = "SETUP";
    sv.ProgramFolder = "D:\\";
    sv.WorkFolder = "C:\\WINDOWS\\TEMP\\VSTMP1\\";
    sv.ScriptPath = sv.WorkFolder + "SETUP.INI";
    sv.SetupSpeed = 400;
    sv.SetupTitle = "Sample";
    sv.UnSetupTitle = "Sample";
    sv.ProgramID = "SAMPLE01";
    machine().putFolder(sv.WorkFolder);
    machine().putFile("D:\\SETUP.EXE", "setup program");
  }

  plat::PosixMachine& machine() { return setup_.machine(); }
  plat::Services& sys() { return setup_.services(); }
  // A host folder of the test's own, removed with the machine.
  const std::string& hostFolder() const { return setup_.folder(); }

  // The setup script (already in the work folder, as start-up leaves it).
  void Script(const std::string& text) { machine().putFile(G().startup.ScriptPath, text); }

  void Run() { InstallRun(windows); }

  std::string Record() { return machine().readFile("C:\\Program Files\\Sample\\UNSETUP.INI"); }
  bool RecordExists() { return machine().fileExists("C:\\Program Files\\Sample\\UNSETUP.INI"); }

  plat::RegValue RegValue(plat::RegRoot root, const std::string& key, const std::string& name) {
    plat::RegValue value;
    if (sys().registry.readValue(root, key, name, value) != 0) return plat::RegValue{};
    return value;
  }

 private:
  testsupport::SetupMachine setup_;

 protected:
  ScriptedInstallWindows windows;
  testsupport::MessageBoxScript& boxes = setup_.boxes;
};

}  // namespace setup::testing
