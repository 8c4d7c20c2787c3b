// setup's globals over a scratch machine.
#include "tests/support/setup_machine.h"

#include <utility>

#include "setup/support/globals.h"

namespace testsupport {
namespace {

// Adds a backslash unless the path is empty or already ends in one, so a file name can be appended
// straight onto any folder in the table: "C:\WINDOWS" becomes "C:\WINDOWS\", "C:\WINDOWS\" stays
// as it is, and an empty path stays empty instead of becoming a lone "\".
std::string Folder(const std::string& path) { return path.empty() || path.back() == '\\' ? path : path + "\\"; }

// The table as start-up fills it from the system, the special folders and the program's drive.
void FillFolderTable(plat::PosixMachine& machine) {
  setup::FolderTable& f = setup::G().folders;
  plat::SystemInfo& system = machine.system();
  plat::Shell& shell = machine.shell();
  f.WindowsFolder = Folder(system.windowsDirectory());
  f.SystemFolder = Folder(system.systemDirectory());
  f.TempFolder = Folder(system.tempDirectory());
  f.ProgramFilesFolder = Folder(machine.layout().programFilesDirectory);
  // Takes the first three characters of the Windows folder, e.g. "C:\" from "C:\WINDOWS\", so it
  // must come after WindowsFolder is set; SourceDrive takes the program path's first three
  // characters in the same way.
  f.BootDrive = f.WindowsFolder.substr(0, 3);
  f.SourceDrive = machine.layout().programPath.substr(0, 3);
  f.StartMenuFolder = Folder(shell.specialFolder(plat::csidl::kStartMenu));
  f.ProgramsFolder = Folder(shell.specialFolder(plat::csidl::kPrograms));
  f.DesktopFolder = Folder(shell.specialFolder(plat::csidl::kDesktopDirectory));
  f.StartupFolder = Folder(shell.specialFolder(plat::csidl::kStartup));
  f.SendToFolder = Folder(shell.specialFolder(plat::csidl::kSendTo));
  f.CommonStartMenuFolder = Folder(shell.specialFolder(plat::csidl::kCommonStartMenu));
  f.CommonProgramsFolder = Folder(shell.specialFolder(plat::csidl::kCommonPrograms));
  f.CommonDesktopFolder = Folder(shell.specialFolder(plat::csidl::kCommonDesktopDirectory));
  f.CommonStartupFolder = Folder(shell.specialFolder(plat::csidl::kCommonStartup));
}

}  // namespace

SetupMachine::SetupMachine(plat::MachineLayout layout, const std::string& prefix)
    : scratch_(std::move(layout), prefix) {
  // The constructor and fresh() both end in start(), so each one leaves the globals set up over
  // the current scratch machine.
  start();
}

void SetupMachine::fresh(plat::MachineLayout layout) {
  scratch_.reset(std::move(layout));
  start();
}

void SetupMachine::start() {
  // The script is replaced before ResetGlobals is handed its handler, and the folder table is
  // filled only after the reset, over the same machine.
  boxes = MessageBoxScript{};
  setup::ResetGlobals(services(), boxes.handler());
  FillFolderTable(machine());
}

}  // namespace testsupport
