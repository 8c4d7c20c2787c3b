// The uninstall run on the shell's forms: the main window, the progress window, the four-way
// dialog and the background.
#include <cstdint>
#include <string>

#include "platform/ui/application.h"
#include "setup/app/forms_runs.h"
#include "setup/engine/uninstall_run.h"
#include "setup/shell/forms.h"

namespace setup {
namespace {

// The poll interval while the failure details wait for the continue button, and the pause between
// hiding the main window and showing the progress window again.
constexpr std::uint32_t kPollMs = 200;
constexpr std::uint32_t kPauseMs = 500;

// Adapts the forms to the engine's UninstallWindows; the background form is held by pointer
// because the uninstall run may go on without one.
class FormsUninstallWindows : public UninstallWindows {
 public:
  FormsUninstallWindows(TfrmMain& main, TfrmStatus& status, TfrmCustomDlg& dialog, TfrmBack* back)
      : main_(main), status_(status), dialog_(dialog), back_(back) {}

  // Options 0 to 3 are the four shortcut check boxes of the main form, mapped by Option below.
  bool OptionChecked(int index) override { return Option(index).checked(); }
  bool OptionVisible(int index) override { return Option(index).visible(); }
  void DisableOptions() override {
    for (int i = 0; i < 4; ++i) Option(i).setEnabled(false);
  }

  // Swaps the windows first, then hides the end button and centres the event button, the same
  // layout the install run prepares.
  void EnterRunWindows() override {
    main_.hide();
    status_.show();
    main_.btnEnd.setVisible(false);
    main_.btnEvent.setLeft((main_.clientWidth() - main_.btnEvent.width()) / 2);
  }

  // Pumps messages right after the caption changes, so the new text is painted before the run goes
  // on.
  void Announce(const std::string& text) override {
    status_.lblMessage.setCaption(text);
    main_.application().processMessages();
  }

  std::string FolderText() override { return main_.txtFolder.text(); }

  // The main form's lblFormShare caption serves as the answer slot that the engine reads and
  // writes.
  std::string AnswerSlot() override { return main_.lblFormShare.caption(); }
  void SetAnswerSlot(const std::string& answer) override { main_.lblFormShare.setCaption(answer); }
  void AskFourWay(const std::string& message) override {
    dialog_.lblMessage.setCaption(message);
    dialog_.showModal();
  }

  void ShowFailureDetails(const std::string& log) override {
    ui::Application& app = main_.application();
    setup::ShowFailureDetails(main_, status_, log, "削除処理失敗　詳細表示", FailureDetailsBars::Vertical);
    // btnEventClick disables the button when "続行(&C)" is pressed. A program that is
    // ending (its main window closed some other way) stops waiting too.
    while (main_.btnEvent.enabled() && !app.terminated()) {
      app.sleep(kPollMs);
      app.processMessages();
    }
    // Once the user continues, the main window hides and the progress window comes back half a
    // second later.
    main_.hide();
    app.sleep(kPauseMs);
    status_.show();
  }

  void FinishRun() override {
    if (back_ != nullptr) back_->setEnabled(true);
    // Enables the background form only when there is one, then sets the main form's modal result
    // to 1, as the install run's end does.
    main_.setModalResult(1);
  }

 private:
  ui::CheckBox& Option(int index) {
    switch (index) {
      case 0: return main_.chkSCutDesktop;
      case 1: return main_.chkSCutStartMenu;
      case 2: return main_.chkSCutStartUp;
      default: return main_.chkSCutSendTo;
    }
  }

  TfrmMain& main_;
  TfrmStatus& status_;
  TfrmCustomDlg& dialog_;
  TfrmBack* back_;
};

}  // namespace

void UninstallRun() {
  // frmBack may be null and is passed as a pointer; the other three forms must exist.
  if (frmMain == nullptr || frmStatus == nullptr || frmCustomDlg == nullptr) return;
  FormsUninstallWindows windows(*frmMain, *frmStatus, *frmCustomDlg, frmBack);
  UninstallRun(windows);
}

}  // namespace setup
