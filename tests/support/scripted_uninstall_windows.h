// The uninstall run's windows, scripted, as the uninstall tests, the engine fault tests and the
// uninstall benchmark use them.
#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "setup/engine/uninstall_run.h"

namespace setup::testing {

// The window side of a run, scripted: option boxes, the folder box, the four-way dialog's
// answers, and a record of what the run asked of the windows.
class ScriptedUninstallWindows : public UninstallWindows {
 public:
  std::array<bool, 4> checked{};
  std::array<bool, 4> visible{true, true, true, true};
  std::string folderText;
  std::string slot = "Can't Delete";  // the label's design caption
  std::deque<std::string> dialogAnswers;
  std::vector<std::string> dialogQuestions;
  std::vector<std::string> statuses;
  bool optionsDisabled = false, entered = false, finished = false, detailsShown = false;
  std::string shownLog;

  bool OptionChecked(int i) override { return checked[i]; }
  bool OptionVisible(int i) override { return visible[i]; }
  void DisableOptions() override { optionsDisabled = true; }
  std::string FolderText() override { return folderText; }
  void EnterRunWindows() override { entered = true; }
  void Announce(const std::string& text) override { statuses.push_back(text); }
  std::string AnswerSlot() override { return slot; }
  void SetAnswerSlot(const std::string& a) override { slot = a; }
  void AskFourWay(const std::string& message) override {
    dialogQuestions.push_back(message);
    if (!dialogAnswers.empty()) {
      slot = dialogAnswers.front();
      dialogAnswers.pop_front();
    }
  }
  void ShowFailureDetails(const std::string& log) override {
    detailsShown = true;
    shownLog = log;
  }
  void FinishRun() override { finished = true; }
};

}  // namespace setup::testing
