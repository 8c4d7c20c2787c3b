// The install run on the shell's forms: the main window, the progress window and the background.
#include "setup/app/forms_runs.h"
#include "setup/engine/install_run.h"
#include "setup/shell/forms.h"

namespace setup {
namespace {

// Adapts the three forms to the engine's InstallWindows calls: each override reads or sets one
// control or window, and the adapter holds nothing but the three references.
class FormsInstallWindows : public InstallWindows {
 public:
  FormsInstallWindows(TfrmMain& main, TfrmStatus& status, TfrmBack& back) : main_(main), status_(status), back_(back) {}

  std::string FolderText() override { return main_.txtFolder.text(); }
  bool OverwriteChecked() override { return main_.chkOverWrite.checked(); }
  // Boxes 0 to 3 are the desktop, start menu, start-up and send-to check boxes; any other index
  // reads send-to.
  bool ShortcutChecked(int box) override {
    switch (box) {
      case 0: return main_.chkSCutDesktop.checked();
      case 1: return main_.chkSCutStartMenu.checked();
      case 2: return main_.chkSCutStartUp.checked();
      default: return main_.chkSCutSendTo.checked();
    }
  }
  void PrepareMainForRun() override {
    main_.btnEnd.setVisible(false);
    // Centres the event button in the client area once the end button is hidden; for a 400 pixel
    // client and a 100 pixel button, left becomes 150.
    main_.btnEvent.setLeft((main_.clientWidth() - main_.btnEvent.width()) / 2);
  }
  void ShowMain() override { main_.show(); }
  void HideMain() override { main_.hide(); }
  bool MainEnabled() override { return main_.enabled(); }
  void SetMainModalResult(int result) override { main_.setModalResult(result); }
  void EnableBackground() override { back_.setEnabled(true); }

  void ShowStatus() override { status_.show(); }
  void HideStatus() override { status_.hide(); }
  void CloseStatus() override { status_.close(); }
  void SetMessage(const std::string& text) override { status_.lblMessage.setCaption(text); }
  void SetAbortEnabled(bool enabled) override { status_.btnAbort.setEnabled(enabled); }
  void ShowProgressFrame(bool visible) override { status_.fraStatus.setVisible(visible); }
  // Reads the position back after setting it, and the run labels the progress with that read value
  // rather than with its own percent.
  int SetProgressPosition(int position) override {
    status_.prgStatus.setPosition(position);
    return status_.prgStatus.position();
  }
  void SetProgressLabel(const std::string& text) override { status_.lblStatus.setCaption(text); }

  void ShowFailureDetails(const std::string& log) override {
    // Qualified with setup:: because this member's own name would otherwise hide the free function
    // of the same name.
    setup::ShowFailureDetails(main_, status_, log, "作成・コピー処理失敗　詳細表示", FailureDetailsBars::AsStartupSet);
  }
  bool EventButtonEnabled() override { return main_.btnEvent.enabled(); }

  void ProcessMessages() override { main_.application().processMessages(); }
  void Sleep(int milliseconds) override {
    // Negative waits become 0 before the cast to an unsigned count, where -1 would otherwise turn
    // into 4294967295 ms, about 49 days.
    main_.application().sleep(static_cast<std::uint32_t>(milliseconds < 0 ? 0 : milliseconds));
  }

 private:
  TfrmMain& main_;
  TfrmStatus& status_;
  TfrmBack& back_;
};

}  // namespace

void InstallRun() {
  // Does nothing unless all three forms exist, since the adapter binds references to them.
  if (!frmMain || !frmStatus || !frmBack) return;
  FormsInstallWindows windows(*frmMain, *frmStatus, *frmBack);
  InstallRun(windows);
}

}  // namespace setup
