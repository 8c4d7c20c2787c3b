// A fresh machine with an installed program's setup folder, setup's state as uninstall start-up
// leaves it, scripted windows, and message boxes answered from a script (No to questions unless
// told otherwise), for running whole uninstalls.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/sys/posix/posix_machine.h"
#include "setup/engine/uninstall_run.h"
#include "setup/support/globals.h"
#include "tests/support/scripted_uninstall_windows.h"
#include "tests/support/setup_machine.h"

namespace setup::testing {

using Section = std::pair<std::string, std::vector<std::pair<std::string, std::string>>>;

class UninstallMachine : public ::testing::Test {
 protected:
  static constexpr const char* kRecord = "C:\\WINDOWS\\TEMP\\VSTMP1\\UNSETUP.INI";
  static constexpr const char* kSetupFolder = "C:\\Program Files\\Sample\\";
  static constexpr const char* kSharedKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

  UninstallMachine() : setup_(plat::MachineLayout::typical(), "pagina-uninstall") {}

  void SetUp() override { Prepare(); }

  // Starts again on a fresh machine with the setup folder in place, new windows and no message
  // boxes yet: each case of a table-driven test begins with it.
  void FreshMachine() {
    setup_.fresh();
    Prepare();
  }

  plat::PosixMachine& M() { return setup_.machine(); }

  // The work folder's copy of the record.
  void Record(const std::vector<Section>& sections) {
    std::string text;
    for (const auto& [name, entries] : sections) {
      text += "[" + name + "]\r\n";
      for (const auto& [k, v] : entries) text += k + "=" + v + "\r\n";
    }
    M().putFile(kRecord, text);
  }

  void SetShared(const std::string& path, std::uint32_t count) {
    ASSERT_EQ(M().registry().createKey(plat::RegRoot::LocalMachine, kSharedKey), 0u);
    ASSERT_EQ(M().registry().writeValue(plat::RegRoot::LocalMachine, kSharedKey, path, plat::RegValue::dword(count)),
              0u);
  }
  // -1 when the path has no count.
  long long Shared(const std::string& path) {
    plat::RegValue v;
    if (M().registry().readValue(plat::RegRoot::LocalMachine, kSharedKey, path, v) != 0) return -1;
    return v.asDword();
  }

  UninstallOutcome Run() { return setup::UninstallRun(windows); }

 private:
  void Prepare() {
    windows = ScriptedUninstallWindows{};
    boxes.answerQuestions(mb::kIdNo);
    G().startup.ScriptPath = kRecord;
    G().startup.WorkFolder = "C:\\WINDOWS\\TEMP\\VSTMP1\\";
    ASSERT_FALSE(G().folders.DesktopFolder.empty());
    ASSERT_FALSE(G().folders.ProgramsFolder.empty());
    windows.folderText = kSetupFolder;
    M().putFolder(kSetupFolder);
  }

  testsupport::SetupMachine setup_;

 protected:
  ScriptedUninstallWindows windows;
  testsupport::MessageBoxScript& boxes = setup_.boxes;
};

}  // namespace setup::testing
