// The runs as the program entry's hooks.
#include "setup/app/forms_runs.h"

namespace setup {

RunHooks FormsRunHooks() {
  RunHooks hooks;
  hooks.installRun = [] { InstallRun(); };
  hooks.uninstallRun = [] { UninstallRun(); };
  return hooks;
}

}  // namespace setup
