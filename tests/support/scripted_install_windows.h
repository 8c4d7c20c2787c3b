// The install run's windows, scripted, as the install tests, the engine fault tests and the
// install benchmark use them: what the user typed and checked, and a record of what the run showed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "setup/engine/install_run.h"

namespace setup::testing {

// The windows as the run sees them, recorded; ProcessMessages runs the test's hook, which plays
// the user (pressing abort, the continue button).
class ScriptedInstallWindows : public InstallWindows {
 public:
  std::string folder = "C:\\Program Files\\Sample";
  bool overwrite = true;
  bool boxes[4] = {true, true, true, true};

  std::vector<std::string> messages;
  std::vector<std::string> labels;
  std::vector<int> sleeps;
  std::uint64_t clock = 0;
  bool mainEnabled = true, mainVisible = true, backEnabled = false;
  bool statusVisible = false, statusClosed = false, abortEnabled = false, frameVisible = false;
  bool prepared = false;
  int modalResult = 0;
  int position = 0;
  std::string details;
  bool eventEnabled = false;
  std::function<void(ScriptedInstallWindows&)> onMessages;

  std::string FolderText() override { return folder; }
  bool OverwriteChecked() override { return overwrite; }
  bool ShortcutChecked(int box) override { return boxes[box]; }
  void PrepareMainForRun() override { prepared = true; }
  void ShowMain() override { mainVisible = true; }
  void HideMain() override { mainVisible = false; }
  bool MainEnabled() override { return mainEnabled; }
  void SetMainModalResult(int result) override { modalResult = result; }
  void EnableBackground() override { backEnabled = true; }
  void ShowStatus() override { statusVisible = true; }
  void HideStatus() override { statusVisible = false; }
  void CloseStatus() override {
    statusVisible = false;
    statusClosed = true;
  }
  void SetMessage(const std::string& text) override { messages.push_back(text); }
  void SetAbortEnabled(bool enabled) override { abortEnabled = enabled; }
  void ShowProgressFrame(bool visible) override { frameVisible = visible; }
  int SetProgressPosition(int p) override {
    position = p < 0 ? 0 : p > 100 ? 100 : p;
    return position;
  }
  void SetProgressLabel(const std::string& text) override { labels.push_back(text); }
  void ShowFailureDetails(const std::string& log) override {
    details = log;
    eventEnabled = true;
    mainVisible = true;
    statusVisible = false;
  }
  bool EventButtonEnabled() override { return eventEnabled; }
  void ProcessMessages() override {
    if (onMessages) onMessages(*this);
    // The user reads the details and presses the continue button.
    if (eventEnabled && clock > 0) eventEnabled = false;
  }
  void Sleep(int ms) override {
    sleeps.push_back(ms);
    clock += static_cast<std::uint64_t>(ms);
  }
  // Messages that start with prefix.
  int CountMessages(const std::string& prefix) const {
    int n = 0;
    for (const auto& m : messages) n += m.compare(0, prefix.size(), prefix) == 0;
    return n;
  }
};

}  // namespace setup::testing
