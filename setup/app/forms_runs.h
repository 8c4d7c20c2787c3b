// The install and uninstall runs on the program's forms: where the engine, which knows no
// windows, meets the shell, which knows no engine. main() and the tests that start the whole
// program wire the runs in through FormsRunHooks.
#pragma once

#include <string>

#include "setup/shell/program.h"

namespace setup {

// The install run over frmMain, frmStatus and frmBack (the start button in setup mode).
void InstallRun();
// The uninstall run over frmMain, frmStatus, frmCustomDlg and frmBack (the action button in
// uninstall mode).
void UninstallRun();

class TfrmMain;
class TfrmStatus;

// The failure log of a run in the main window's read-me page under frameCaption, with btnEvent
// as "続行(&C)" and the progress window hidden. The install run keeps the scroll bars that
// start-up set and empties the box first; the uninstall run sets vertical bars.
enum class FailureDetailsBars { AsStartupSet, Vertical };
void ShowFailureDetails(TfrmMain& main, TfrmStatus& status, const std::string& log, const std::string& frameCaption,
                        FailureDetailsBars bars);

// Both runs as the program entry's hooks.
RunHooks FormsRunHooks();

}  // namespace setup
