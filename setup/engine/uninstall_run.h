// The uninstall run: undoes a recorded install from the work folder's copy of its record.
#pragma once

#include <string>

namespace setup {

// What the uninstall run needs of the windows. The program's forms implement it
// (setup/app/uninstall_forms.cpp); tests may script it directly. Option index 0..3:
// chkSCutDesktop, chkSCutStartMenu, chkSCutStartUp, chkSCutSendTo in their uninstall roles.
class UninstallWindows {
 public:
  virtual ~UninstallWindows() = default;

  // Main window state, read when the run starts.
  virtual bool OptionChecked(int index) = 0;
  virtual bool OptionVisible(int index) = 0;
  virtual void DisableOptions() = 0;
  // The text of the read-only folder box txtFolder.
  virtual std::string FolderText() = 0;

  // Hide the main window, show the progress window, hide btnEnd and centre btnEvent.
  virtual void EnterRunWindows() = 0;
  // The progress window's message, then let pending messages run.
  virtual void Announce(const std::string& text) = 0;

  // The answer slot (lblFormShare's caption) and the four-way dialog shown modally.
  virtual std::string AnswerSlot() = 0;
  virtual void SetAnswerSlot(const std::string& answer) = 0;
  virtual void AskFourWay(const std::string& message) = 0;

  // Shows the failure log in the main window and waits until the user presses "続行(&C)".
  virtual void ShowFailureDetails(const std::string& log) = 0;
  // Enable the background window and close the main window with modal result 1.
  virtual void FinishRun() = 0;
};

struct UninstallOutcome {
  bool stopped = false;  // ended at the unknown setup folder, nothing changed
  bool deleteAll = false;
  std::string extraPatterns;
  std::string failureLog;
  int failureCount = 0;
};

// The whole run on the given windows, over the program's services.
UninstallOutcome UninstallRun(UninstallWindows& windows);

// Deletes a registry key with all its sub-keys. token is a root token such as "(Class)"; every
// token other than "(Class)", "(Local)" and "(Users)" means HKEY_CURRENT_USER. An empty path,
// a whole hive and the system's own keys are never deleted.
void DeleteRegistryKey(const std::string& token, const std::string& path);

}  // namespace setup
