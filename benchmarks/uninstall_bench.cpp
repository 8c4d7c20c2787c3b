// The uninstall run deleting 10,000 recorded files on a POSIX machine against `rm -rf` of the
// same tree. A plain timing program: it prints times and the ratio, it asserts nothing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sys/posix/posix_machine.h"
#include "setup/engine/uninstall_run.h"
#include "setup/support/globals.h"
#include "tests/support/scripted_uninstall_windows.h"
#include "tests/support/setup_machine.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

std::string Name(int i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "F%05d.DAT", i);
  return buf;
}

// The files straight into the host folder: the set-up is not what is measured.
void Fill(const std::string& hostFolder, int files) {
  std::filesystem::create_directories(hostFolder);
  for (int i = 1; i <= files; ++i) std::ofstream(hostFolder + "/" + Name(i)) << std::string(200, 'x');
}

}  // namespace

int main(int argc, char** argv) {
  const int files = argc > 1 ? std::atoi(argv[1]) : 10000;
  testsupport::SetupMachine setup;
  plat::PosixMachine& machine = setup.machine();
  setup::G().startup.ScriptPath = "C:\\WINDOWS\\TEMP\\VSTMP1\\UNSETUP.INI";

  const std::string app = "C:\\Program Files\\Bench\\";
  machine.putFolder(app + "DATA");
  Fill(machine.hostPath(app + "DATA"), files);
  std::string record = "[SetupFolder]\r\nFolder=" + app + "\r\n[DeleteFolder]\r\nFolder1=" + app + "DATA\\\r\n[DeleteFile]\r\n";
  for (int i = 1; i <= files; ++i) record += "File" + std::to_string(i) + "=" + app + "DATA\\" + Name(i) + "\r\n";
  machine.putFile(setup::G().startup.ScriptPath, record);

  // The user deletes every shared file unasked.
  setup::testing::ScriptedUninstallWindows windows;
  windows.folderText = app;
  windows.slot = "Delete";
  auto start = Clock::now();
  const setup::UninstallOutcome out = setup::UninstallRun(windows);
  const double uninstall = Seconds(start);

  // The baseline: the same tree removed by the system's own tool.
  const std::string baseline = setup.folder() + "/rm-target";
  Fill(baseline, files);
  start = Clock::now();
  const std::string cmd = "rm -rf '" + baseline + "'";
  if (std::system(cmd.c_str()) != 0) std::printf("rm -rf failed\n");
  const double remove = Seconds(start);

  std::printf("uninstall run, %d recorded files: %.3f s (%d failures); rm -rf: %.3f s; ratio %.1f\n", files,
              uninstall, out.failureCount, remove, remove > 0 ? uninstall / remove : 0.0);
  return 0;
}
