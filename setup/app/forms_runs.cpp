// The runs as the program entry's hooks.
#include "setup/app/forms_runs.h"

#include "setup/shell/forms.h"

namespace setup {

void ShowFailureDetails(TfrmMain& main, TfrmStatus& status, const std::string& log, const std::string& frameCaption,
                        FailureDetailsBars bars) {
  // The install run sets the box empty before the log goes in; the uninstall run sets the log
  // straight over whatever text the box holds.
  if (bars == FailureDetailsBars::AsStartupSet) main.txtReadme.setText("");
  main.txtReadme.setText(log);
  if (bars == FailureDetailsBars::Vertical) main.txtReadme.setScrollBars(ui::ScrollBars::Vertical);
  main.btnEvent.setCaption("続行(&C)");
  main.btnEvent.setEnabled(true);
  main.fraReadme.setCaption(frameCaption);
  main.ShowReadmePage(true);
  // The main window is shown before the progress window hides, so one of the two stays on screen
  // throughout.
  main.show();
  status.hide();
}

RunHooks FormsRunHooks() {
  RunHooks hooks;
  hooks.installRun = [] { InstallRun(); };
  hooks.uninstallRun = [] { UninstallRun(); };
  return hooks;
}

}  // namespace setup
