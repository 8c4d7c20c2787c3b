// The uninstaller copy started as the system starts it, UNVOSET.EXE "<setup folder>\UNSETUP.INI",
// through the real start-up and windows on the headless window layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "setup/app/forms_runs.h"
#include "setup/shell/forms.h"
#include "tests/support/headless_setup.h"

namespace {

const std::string kApp = "C:\\Program Files\\Sample\\";
const std::string kSys = "C:\\WINDOWS\\SYSTEM32\\";
// Holds one DWORD count per library path; Install sets each library's count to 1.
const std::string kSharedKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
const std::string kEntry = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sample";

// The program path is the uninstaller copy from the first start, since the fixture is built with
// this layout.
plat::MachineLayout UninstallerLayout() {
  plat::MachineLayout layout = plat::MachineLayout::typical();
  layout.programPath = "C:\\WINDOWS\\UNVOSET.EXE";
  return layout;
}

// A machine on which Sample was installed: files, two shared libraries, the record, the
// program registry profile and the Uninstall entry, as an install leaves them.
class UninstallProgram : public ::testing::Test, public testsupport::HeadlessSetup {
 protected:
  UninstallProgram() : HeadlessSetup(UninstallerLayout(), "uninstall_program") { hooks = setup::FormsRunHooks(); }

  // Writes what an install leaves directly, without running setup. An empty option leaves out the
  // [UnSetupOption] section. The record lists both libraries with /S/R and lists itself last.
  void Install(const std::string& option) {
    plat::PosixMachine& m = machine;
    m.putFile("C:\\WINDOWS\\UNVOSET.EXE", "uninstaller");
    m.putFile(kApp + "SAMPLE.EXE", "program");
    m.putFile(kSys + "SMPA.DLL", "lib a");
    m.putFile(kSys + "SMPB.DLL", "lib b");
    m.registry().createKey(plat::RegRoot::LocalMachine, kSharedKey);
    for (const char* lib : {"SMPA.DLL", "SMPB.DLL"}) {
      m.registry().writeValue(plat::RegRoot::LocalMachine, kSharedKey, kSys + lib, plat::RegValue::dword(1));
    }
    m.registry().createKey(plat::RegRoot::LocalMachine, kEntry);
    // Program registry profile with the SAMPLE01 section, which the uninstall removes.
    m.putFile("C:\\WINDOWS\\VOSET98.INI", "[SAMPLE01]\r\nFolder=" + kApp + "\r\n");
    std::string record =
        "[Title]\r\nUnSetup=Sample\r\n"
        "[SetupFolder]\r\nFolder=" + kApp + "\r\n"
        "[DeleteFile]\r\nFile1=" + kApp + "SAMPLE.EXE\r\nFile2=" + kSys + "SMPA.DLL,/S/R\r\nFile3=" + kSys +
        "SMPB.DLL,/S/R\r\nFile4=" + kApp + "UNSETUP.INI\r\n";
    if (!option.empty()) record += "[UnSetupOption]\r\nCheckBox=" + option + "\r\n";
    record += "[UnSetupRegistryKey]\r\nKey=" + kEntry + "\r\n[ProgramID]\r\nID=SAMPLE01\r\n";
    m.putFile(kApp + "UNSETUP.INI", record);
  }

  // Starts as the system does: one argument, the record inside the setup folder.
  int Start() { return run({kApp + "UNSETUP.INI"}); }
};

TEST_F(UninstallProgram, StartedWithTheRecordItUninstallsEndToEnd) {
  Install("0,0,0,0");
  std::string startCaption;
  atMain([&](setup::TfrmMain& main) {
    startCaption = main.btnEvent.caption();
    main.btnEvent.click();
  });
  // The first shared library asks; "すべて削除(&D)" answers the second one too.
  ui->whenModal("frmCustomDlg", [](ui::Form& f) { static_cast<setup::TfrmCustomDlg&>(f).btnDelete.click(); });
  Start();

  EXPECT_EQ(startCaption, "アンセットアップ開始(&S)");
  const auto& shown = ui->transcript().modalShown;
  // A single custom dialog: the delete-all answer covers the second library without asking again.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "frmCustomDlg"), 1);
  EXPECT_TRUE(ui->transcript().stuckModals.empty());
  EXPECT_FALSE(machine.exists(kApp));
  EXPECT_FALSE(machine.exists(kSys + "SMPA.DLL"));
  EXPECT_FALSE(machine.exists(kSys + "SMPB.DLL"));
  // The Uninstall entry the record names is removed with the files.
  EXPECT_FALSE(machine.registry().keyExists(plat::RegRoot::LocalMachine, kEntry));
  EXPECT_EQ(machine.readFile("C:\\WINDOWS\\VOSET98.INI").find("SAMPLE01"), std::string::npos);
  // The uninstaller copy stays where the system keeps it.
  EXPECT_TRUE(machine.fileExists("C:\\WINDOWS\\UNVOSET.EXE"));
  ASSERT_FALSE(ui->transcript().messageBoxes.empty());
  EXPECT_EQ(ui->transcript().messageBoxes.back().caption, "完了");
  EXPECT_EQ(ui->transcript().messageBoxes.back().text, "アンセットアップを完了しました．");
}

TEST_F(UninstallProgram, FailureDetailsWaitForContinue) {
  Install("");
  // The program keeps a file open in its folder: the folder stays and is reported.
  machine.putFile(kApp + "OPEN.LOG", "in use");
  atMain([](setup::TfrmMain& main) { main.btnEvent.click(); });
  // The save-all answer keeps both libraries after one dialog.
  ui->whenModal("frmCustomDlg", [](ui::Form& f) { static_cast<setup::TfrmCustomDlg&>(f).btnSave.click(); });
  ui->answerMessageBoxes({ui::mb::kIdYes});
  std::string details, frame, caption;
  bool statusHidden = false;
  // Fires once the main form is visible with an enabled continue button; it copies the details,
  // frame caption, button caption and status visibility, then clicks to go on.
  ui->whenProcessMessages(
      [&] {
        setup::TfrmMain& main = *setup::frmMain;
        details = main.txtReadme.text();
        frame = main.fraReadme.caption();
        caption = main.btnEvent.caption();
        statusHidden = !setup::frmStatus->visible();
        main.btnEvent.click();
      },
      [] { return setup::frmMain != nullptr && setup::frmMain->visible() && setup::frmMain->btnEvent.enabled() &&
                  setup::frmMain->btnEvent.caption() == "続行(&C)"; });
  Start();

  // One failure: the folder's path in brackets, then the reason, ended by "\r\n".
  EXPECT_EQ(details, "<SetupFolder> " + kApp + "\r\n" + "フォルダにファイルが残っているため，" +
                         "セットアップフォルダを削除できませんでした．エクスプローラなどから，直接削除してください．\r\n");
  EXPECT_EQ(frame, "削除処理失敗　詳細表示");
  // The status window is hidden while the details wait for the continue click.
  EXPECT_TRUE(statusHidden);
  // "すべて保存(&A)" kept both shared libraries after one question.
  EXPECT_TRUE(machine.fileExists(kSys + "SMPA.DLL"));
  EXPECT_TRUE(machine.fileExists(kSys + "SMPB.DLL"));
  EXPECT_TRUE(machine.fileExists(kApp + "OPEN.LOG"));
  EXPECT_FALSE(machine.fileExists(kApp + "SAMPLE.EXE"));
  const std::vector<std::string> captions = boxCaptions();
  // The warning box comes just before the completion box.
  ASSERT_GE(captions.size(), 2u);
  EXPECT_EQ(captions[captions.size() - 2], "警告");
  EXPECT_EQ(captions.back(), "完了");
}

}  // namespace
