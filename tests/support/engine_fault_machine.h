// The setup engine on a contract-test machine (the POSIX machine natively, the real system under
// Wine) whose services are wrapped in FaultyServices: one fault test source runs against both.
// Every folder the runs touch lies in the machine's scratch folder; the Uninstall entry and the
// association have names of their own and go with the fixture.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sys/faulty_services.h"
#include "tests/platform/sys/test_machine.h"
#include "tests/support/message_boxes.h"

namespace setup::testing {

class EngineFaultMachine : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }
  void TearDown() override { Finish(); }
  // Starts again on a fresh machine: each case of a table-driven test begins with it.
  void FreshMachine() {
    Finish();
    Start();
  }

  // Set-up and checks go round the faults.
  plat::Services raw() { return machine_->services(); }
  plat::FaultPlan& plan() { return faulty_->plan(); }
  plat::testing::TestMachine& machine() { return *machine_; }

  // The scratch folder's layout ("\"-terminated).
  std::string root() const { return root_; }
  std::string app() const { return root_ + "Program Files\\Sample\\"; }
  std::string disk() const { return root_ + "DISK\\"; }
  std::string windowsFolder() const { return root_ + "WINDOWS\\"; }
  std::string workFolder() const { return root_ + "WINDOWS\\TEMP\\VSTMP1\\"; }
  // A registry key of the test's own under HKEY_CURRENT_USER, and the Uninstall entry.
  std::string userKey() const { return machine_->scratchKey(); }
  std::string entryName() const { return entry_; }
  std::string entryKey() const { return "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + entry_; }
  // A file extension of the machine's own for associations; its keys go with the fixture too.
  std::string extension() const { return extension_; }

  // Files and folders made or read without faults; put() makes the missing folders.
  void put(const std::string& path, const std::string& bytes);
  void putFolder(const std::string& folder);
  std::string read(const std::string& path);
  bool fileExists(const std::string& path);
  bool exists(const std::string& path);
  // Names in a folder, "." and ".." left out.
  std::vector<std::string> names(const std::string& folder);

  // Start-up's values for an install from disk() of script into app(), or for the uninstall of a
  // record lying in app() (its copy in the work folder is what the run reads).
  void prepareInstall(const std::string& script);
  void prepareUninstall(const std::string& record);

  // Off for a test whose plan only counts calls (a fault that is never meant to fire).
  bool requireFired = true;

  // Message boxes shown, answered Yes to questions and OK to reports unless told otherwise.
  testsupport::MessageBoxScript boxes;

 private:
  void Start();
  // Every planned fault must have fired: a fault that never met its call proves nothing.
  void Finish();
  void RemoveRegistryTraces();

  std::unique_ptr<plat::testing::TestMachine> machine_;
  std::unique_ptr<plat::FaultyServices> faulty_;
  std::unique_ptr<plat::Services> services_;
  std::string root_;
  std::string entry_;
  std::string extension_;
};

}  // namespace setup::testing
