// The install and uninstall runs on the program's forms: where the engine, which knows no
// windows, meets the shell, which knows no engine. main() and the tests that start the whole
// program wire the runs in through FormsRunHooks.
#pragma once

#include "setup/shell/program.h"

namespace setup {

// The install run over frmMain, frmStatus and frmBack (the start button in setup mode).
void InstallRun();
// The uninstall run over frmMain, frmStatus, frmCustomDlg and frmBack (the action button in
// uninstall mode).
void UninstallRun();

// Both runs as the program entry's hooks.
RunHooks FormsRunHooks();

}  // namespace setup
