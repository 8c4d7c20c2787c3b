// setup started from its distribution disk, through the real start-up and windows on the
// headless window layer: the install run drives the progress window, shows its failure details
// in the main window, and stops cleanly on the abort button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/app/forms_runs.h"
#include "setup/shell/forms.h"
#include "tests/support/headless_setup.h"

namespace {

const std::string kApp = "C:\\Program Files\\Sample\\";

class InstallProgram : public ::testing::Test, public testsupport::HeadlessSetup {
 protected:
  InstallProgram() : HeadlessSetup(plat::MachineLayout::typical(), "install_program") {
    hooks = setup::FormsRunHooks();
  }

  void Medium(const std::string& script, const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<std::pair<std::string, std::string>> all = files;
    all.push_back({"SETUP.INI", script});
    all.push_back({"SETUP.EXE", "setup program"});
    medium(all);
  }

  // Presses btnEvent until the run starts (the message page, then the settings page).
  void StartTheRunWhenShown() {
    atMain([](setup::TfrmMain& main) {
      for (int i = 0; i < 3 && main.btnEvent.caption() != "セットアップ開始(&S)"; ++i) main.btnEvent.click();
      main.btnEvent.click();
    });
  }
};

TEST_F(InstallProgram, RunsOnTheRealWindowsAndShowsItsFailureDetails) {
  Medium("[Title]\r\nSetup=Sample\r\n[DefaultFolder]\r\nFolder=(Prg)\\Sample\r\n[ProgramID]\r\nID=SAMPLE01\r\n"
         "[CopyFile]\r\nFile1=(App)\\SAMPLE.EXE\r\nFile2=(App)\\GONE.TXT\r\n",
         {{"SAMPLE.EXE", "program"}});
  StartTheRunWhenShown();
  ui->answerMessageBoxes({ui::mb::kIdYes, ui::mb::kIdYes});  // create the folder; show the details
  std::string details, frame, label;
  bool statusHidden = false, endHidden = false, centred = false, frameHidden = false, abortDisabled = false;
  ui->whenProcessMessages(
      [&] {
        setup::TfrmMain& main = *setup::frmMain;
        details = main.txtReadme.text();
        frame = main.fraReadme.caption();
        statusHidden = !setup::frmStatus->visible();
        endHidden = !main.btnEnd.visible();
        centred = main.btnEvent.left() == (main.clientWidth() - main.btnEvent.width()) / 2;
        label = setup::frmStatus->lblStatus.caption();
        frameHidden = !setup::frmStatus->fraStatus.visible();
        abortDisabled = !setup::frmStatus->btnAbort.enabled();
        main.btnEvent.click();
      },
      [] { return setup::frmMain && setup::frmMain->visible() && setup::frmMain->btnEvent.caption() == "続行(&C)"; });
  run();

  EXPECT_EQ(details, "<File> D:\\GONE.TXT\r\nコピー元のファイルが見つかりません．\r\n\r\n");
  EXPECT_EQ(frame, "作成・コピー処理失敗　詳細表示");
  EXPECT_TRUE(statusHidden);
  EXPECT_TRUE(endHidden);
  EXPECT_TRUE(centred);
  EXPECT_EQ(label, "100%(2/2)");
  EXPECT_TRUE(frameHidden);
  EXPECT_TRUE(abortDisabled);
  EXPECT_EQ(machine.readFile(kApp + "SAMPLE.EXE"), "program");
  EXPECT_TRUE(machine.fileExists(kApp + "UNSETUP.INI"));
  EXPECT_TRUE(ui->transcript().stuckModals.empty());
  EXPECT_EQ(boxCaptions(), (std::vector<std::string>{"フォルダ作成", "警告", "完了"}));
  // The run's pauses are virtual: 500 + 1000 at the start; SetupSpeed (400) after phase 1, in
  // phase 2 and after each file (a missing source skips the space check); 500 before the
  // progress window returns after the details.
  EXPECT_EQ(ui->transcript().sleptMilliseconds, 500u + 1000u + 4 * 400u + 500u);
}

// The user presses abort while the second folder is announced: the first stays, the second is
// never made.
TEST_F(InstallProgram, AbortButtonStopsTheRunBeforeTheNextFolder) {
  Medium("[DefaultFolder]\r\nFolder=(Prg)\\Sample\r\n[MakeFolder]\r\nFolder1=(App)\\One\r\nFolder2=(App)\\Two\r\n",
         {});
  machine.putFolder(kApp);
  StartTheRunWhenShown();
  ui->answerMessageBoxes({ui::mb::kIdYes});  // "中断の確認"
  ui->whenProcessMessages([] { setup::frmStatus->btnAbort.click(); },
                           [] {
                             return setup::frmStatus &&
                                    setup::frmStatus->lblMessage.caption().find("Two") != std::string::npos &&
                                    setup::frmStatus->btnAbort.enabled();
                           });
  run();

  EXPECT_TRUE(machine.folderExists(kApp + "One"));
  EXPECT_FALSE(machine.folderExists(kApp + "Two"));
  EXPECT_FALSE(machine.fileExists(kApp + "UNSETUP.INI"));
  EXPECT_FALSE(machine.exists("C:\\WINDOWS\\UNVOSET.EXE"));
  EXPECT_TRUE(ui->transcript().stuckModals.empty());
  // No close question: the abort enabled the background window.
  EXPECT_EQ(boxCaptions(), (std::vector<std::string>{"中断の確認", "中断"}));
}

}  // namespace

namespace {

// A download saved under another name: no SETUP.EXE anywhere on the medium. Start-up keeps a copy
// of the running program, and the uninstaller comes from it; the Uninstall entry names a program
// that exists, and nothing is reported.
TEST_F(InstallProgram, AnInstallerUnderAnotherNamePlacesItsOwnCopyAsTheUninstaller) {
  medium({{"SETUP.INI", "[Title]\r\nSetup=Sample\r\n[DefaultFolder]\r\nFolder=(Prg)\\Sample\r\n"
                        "[CopyFile]\r\nFile1=(App)\\SAMPLE.EXE\r\n"},
          {"SAMPLE.EXE", "program"},
          {"PAGINA-SETUP.EXE", "the installer, renamed"}});
  machine.layout().programPath = "D:\\PAGINA-SETUP.EXE";
  StartTheRunWhenShown();
  ui->answerMessageBoxes({ui::mb::kIdYes});  // create the folder
  run();

  EXPECT_EQ(boxCaptions(), (std::vector<std::string>{"フォルダ作成", "完了"}));
  EXPECT_EQ(machine.readFile("C:\\WINDOWS\\UNVOSET.EXE"), "the installer, renamed");
  plat::RegValue command;
  ASSERT_EQ(services.registry.readValue(plat::RegRoot::LocalMachine,
                                        "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sample",
                                        "UninstallString", command),
            0u);
  EXPECT_EQ(command.data, "C:\\WINDOWS\\UNVOSET.EXE \"" + kApp + "UNSETUP.INI\"");
}

}  // namespace
