// The uninstall run's windows, scripted, as the uninstall tests and the engine fault tests use
// them.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "setup/engine/uninstall_run.h"

namespace setup::uninstall::testing {

struct Box {
  std::string text, caption;
  std::uint32_t flags = 0;
};

// The window side of a run, scripted: option boxes, the folder box, the four-way dialog's
// answers, and a record of what the run asked of the windows.
class ScriptedWindows : public RunWindows {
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

  bool optionChecked(int i) override { return checked[i]; }
  bool optionVisible(int i) override { return visible[i]; }
  void disableOptions() override { optionsDisabled = true; }
  void enterRunWindows() override { entered = true; }
  void showStatus(const std::string& text) override { statuses.push_back(text); }
  std::string setupFolderText() override { return folderText; }
  std::string answerSlot() override { return slot; }
  void setAnswerSlot(const std::string& a) override { slot = a; }
  void askFourWay(const std::string& message) override {
    dialogQuestions.push_back(message);
    if (!dialogAnswers.empty()) {
      slot = dialogAnswers.front();
      dialogAnswers.pop_front();
    }
  }
  void showFailureDetails(const std::string& log) override {
    detailsShown = true;
    shownLog = log;
  }
  void finishRun() override { finished = true; }
};

}  // namespace setup::uninstall::testing
