// Start-up of setup: the single-instance guard, the mode, the work folder, the header keys and
// the first page of the main window, as the user sees them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/shell/paths.h"
#include "setup/support/globals.h"
#include "shell_fixture.h"

namespace {

using shelltest::Script;
using shelltest::SetupRun;

const std::string kReminder = "※　処理を開始する前に，必ずすべてのプログラムを終了させてください．";
const std::string kCannotGoOn = "セットアップ・アンセットアップ(アンインストール)は続行できません．";
const std::string kBasicScriptForMode = Script({"[Title]", "Setup=セットアップ側"});

TEST(Entry, SecondInstanceEndsSilentlyWithoutWindowsOrWorkFolder) {
  SetupRun s;
  s.medium({{"SETUP.INI", Script({"[Title]", "Setup=A"})}});
  // Holding the guard mutex before run() puts the program in the place of a second copy started
  // while the first still runs.
  s.machine.holdMutex("VORSETUP");
  EXPECT_EQ(s.run(), setup::exitcode::kAlreadyRunning);
  EXPECT_TRUE(s.ui->transcript().modalShown.empty());
  EXPECT_TRUE(s.ui->transcript().messageBoxes.empty());
  // VSTMP1 is the first work folder a normal start makes (see the WorkFolder tests), so its
  // absence shows start-up stopped before any work folder was made.
  EXPECT_FALSE(s.machine.folderExists("C:\\WINDOWS\\TEMP\\VSTMP1"));
}

TEST(Entry, CommandLineSplitsAtBlanksAndKeepsQuotedPartsWhole) {
  struct Case {
    std::string line;
    std::vector<std::string> args;
  };
  // An empty line gives no arguments. Runs of blanks, and blanks at either end, split and vanish.
  // Quotes keep a path with blanks whole and are removed. An unquoted path with a blank splits in
  // two. An empty quoted pair gives one empty argument.
  for (const Case& c : {Case{"", {}}, Case{"  a  b ", {"a", "b"}},
                        Case{"\"C:\\Program Files\\テスト\\UNSETUP.INI\" extra",
                             {"C:\\Program Files\\テスト\\UNSETUP.INI", "extra"}},
                        Case{"C:\\Program Files\\UNSETUP.INI", {"C:\\Program", "Files\\UNSETUP.INI"}},
                        Case{"\"\"", {""}}}) {
    EXPECT_EQ(setup::SplitCommandLine(c.line), c.args) << c.line;
  }
}

// Each failed lookup adds one line ending in "\r", in the order Windows folder, system folder,
// script. One more "\r" and kCannotGoOn follow, so "everything missing" expects win + sys + ini +
// "\r" + kCannotGoOn. In this state btnEvent is off and btnEnd has the short caption and closes
// with no message box.
TEST(FirstState, StartUpErrorsAreListedInOrderAndOnlyTheEndButtonWorks) {
  struct Case {
    const char* name;
    bool noWindows, noSystem, script;
    std::string lines;
  };
  const std::string win = "【致命的エラー  →  Windowsフォルダ取得失敗】\r";
  const std::string sys = "【致命的エラー  →  WindowsSystemフォルダ取得失敗】\r";
  const std::string ini = "【致命的エラー  →  iniファイル読み込み失敗】\r";
  for (const Case& c : {Case{"no script", false, false, false, ini}, Case{"no Windows folder", true, false, true, win},
                        Case{"no system folder", false, true, true, sys},
                        Case{"everything missing", true, true, false, win + sys + ini}}) {
    SCOPED_TRACE(c.name);
    plat::MachineLayout layout = plat::MachineLayout::typical();
    // An empty directory in the layout makes that folder lookup fail during start-up.
    if (c.noWindows) layout.windowsDirectory = "";
    if (c.noSystem) layout.systemDirectory = "";
    SetupRun s(layout);
    // Without SETUP.INI on the medium the script read fails, which gives the ini error line.
    if (c.script) s.medium({{"SETUP.INI", Script({"[Title]", "Setup=A"})}});
    s.startUp();
    EXPECT_EQ(s.main["lblMessage"].caption, c.lines + "\r" + kCannotGoOn);
    EXPECT_EQ(s.main["btnEvent"].caption, "セットアップ開始(&S)");
    EXPECT_FALSE(s.main["btnEvent"].enabled);
    EXPECT_EQ(s.main["btnEnd"].caption, "終了(&E)");
    EXPECT_TRUE(s.main["btnEnd"].enabled);
    EXPECT_TRUE(s.main["grpMessage"].visible);
    EXPECT_TRUE(s.main["grpSetupFolder"].visible);
    EXPECT_FALSE(s.main["fraReadme"].visible);
    EXPECT_EQ(s.main["txtFolder"].text, "") << "nothing of the script is read";
    EXPECT_TRUE(s.ui->transcript().messageBoxes.empty()) << "btnEnd closes without the question";
    EXPECT_TRUE(s.ui->transcript().stuckModals.empty());
  }
}

// The Title drives frmMain's caption, both background titles and UnSetupTitle. The missing
// Message2 still takes an empty line, so Message1 and Message3 sit two line ends apart.
// "(Prg)\\テスト" expands under Program Files and gains a trailing backslash. Only the start-menu
// (Sta) and send-to (Sen) shortcut boxes are enabled, yet all five boxes start checked.
TEST(FirstState, SetupSettingsPageFromTheHeaderKeys) {
  SetupRun s;
  s.medium({{"SETUP.INI", Script({"[Title]", "Setup=テストソフト", "[DefaultFolder]", "Folder=(Prg)\\テスト",
                                  "[TopMessage]", "Message1=ようこそ", "Message3=三行目", "[ShortCut]",
                                  "Name1=(Sta)\\テスト\\起動", "Name2=(Sen)\\テスト"})}});
  s.startUp();
  EXPECT_EQ(s.main["frmMain"].caption, "テストソフト");
  EXPECT_EQ(s.main["lblMessage"].caption, "ようこそ\r\r三行目\r\r\r\r" + kReminder);
  EXPECT_EQ(s.main["txtFolder"].text, "C:\\Program Files\\テスト\\");
  EXPECT_EQ(s.main["btnEvent"].caption, "セットアップ開始(&S)");
  EXPECT_TRUE(s.main["btnEvent"].enabled);
  EXPECT_EQ(s.main["btnEnd"].caption, "セットアップ終了(&E)");
  EXPECT_TRUE(s.main["btnEnd"].enabled);
  for (const char* on : {"txtFolder", "btnRefer", "chkOverWrite", "chkSCutStartMenu", "chkSCutSendTo"})
    EXPECT_TRUE(s.main[on].enabled) << on;
  for (const char* off : {"chkSCutDesktop", "chkSCutStartUp"}) EXPECT_FALSE(s.main[off].enabled) << off;
  for (const char* box : {"chkOverWrite", "chkSCutDesktop", "chkSCutStartMenu", "chkSCutStartUp", "chkSCutSendTo"})
    EXPECT_TRUE(s.main[box].checked) << box;
  EXPECT_FALSE(s.main["fraReadme"].visible);
  EXPECT_TRUE(s.main["grpOption"].visible);
  EXPECT_EQ(s.back["lblBackTitle1"].caption, "テストソフト");
  EXPECT_EQ(s.back["lblBackTitle2"].caption, "テストソフト");
  // The background title label is as wide as the 1024-pixel screen less 24.
  EXPECT_EQ(s.back["lblBackTitle1"].bounds.width, 1024 - 24);
  EXPECT_EQ(setup::G().startup.SetupMode, "SETUP");
  EXPECT_EQ(setup::G().startup.UnSetupTitle, "テストソフト") << "the setup title is the default";
  // In the normal state btnEnd raises the close question, so the first message box is that
  // question.
  EXPECT_EQ(s.ui->transcript().messageBoxes.at(0).caption, "終了確認");
}

TEST(FirstState, MessageWithoutTopMessageKeysAndTitleDefault) {
  SetupRun s;
  s.medium({{"SETUP.INI", Script({"[Extend]", "SetupSpeed=10"})}});
  s.startUp();
  // With no TopMessage keys the message is one default line, a blank line and the reminder. With
  // no Title the caption falls back to a fixed default, and with no DefaultFolder the proposal is
  // the bare Program Files folder.
  EXPECT_EQ(s.main["lblMessage"].caption, "セットアップを行います．\r\r" + kReminder);
  EXPECT_EQ(s.main["frmMain"].caption, "Vornik Setup 98");
  EXPECT_EQ(s.main["txtFolder"].text, "C:\\Program Files\\");
}

TEST(FirstState, ReadmePageWithTitleAndScrollBarsOrSettingsWhenTheFileIsMissing) {
  struct Case {
    const char* name;
    std::string bars;  // "" = key missing
    bool fileThere;
    ui::ScrollBars expected;
  };
  // ScrollBars values are matched exactly, so "ssboth" falls back to Vertical like a missing key.
  // When the readme file is absent, the settings page shows with no error box and the bars stay
  // Vertical even though ssBoth was asked for.
  for (const Case& c : {Case{"both", "ssBoth", true, ui::ScrollBars::Both},
                        Case{"horizontal", "ssHorizontal", true, ui::ScrollBars::Horizontal},
                        Case{"default", "", true, ui::ScrollBars::Vertical},
                        Case{"case matters", "ssboth", true, ui::ScrollBars::Vertical},
                        Case{"file missing", "ssBoth", false, ui::ScrollBars::Vertical}}) {
    SCOPED_TRACE(c.name);
    SetupRun s;
    // The leading backslash in File is relative to the medium, which is why the file is placed as
    // "DOC\\README.TXT".
    std::vector<std::string> lines = {"[Readme]", "File=\\DOC\\README.TXT", "Title=お読みください"};
    if (!c.bars.empty()) lines.push_back("ScrollBars=" + c.bars);
    std::vector<std::pair<std::string, std::string>> files = {{"SETUP.INI", Script(lines)}};
    if (c.fileThere) files.push_back({"DOC\\README.TXT", "一行目\r\n\r\n表示テスト\r\n"});
    s.medium(files);
    s.startUp();
    if (c.fileThere) {
      EXPECT_TRUE(s.main["fraReadme"].visible);
      EXPECT_FALSE(s.main["grpMessage"].visible);
      EXPECT_EQ(s.main["fraReadme"].caption, "お読みください");
      // The file's final CRLF is dropped from the shown text, while the empty line inside it is
      // kept.
      EXPECT_EQ(s.main["txtReadme"].text, "一行目\r\n\r\n表示テスト");
      EXPECT_EQ(s.main["btnEvent"].caption, "セットアップ続行(&C)");
      EXPECT_TRUE(s.main["btnEvent"].enabled);
      EXPECT_EQ(s.main["btnEnd"].caption, "セットアップ終了(&E)");
    } else {
      EXPECT_FALSE(s.main["fraReadme"].visible);
      EXPECT_EQ(s.main["btnEvent"].caption, "セットアップ開始(&S)");
      EXPECT_TRUE(s.ui->transcript().messageBoxes.size() == 1) << "no error, only the close question";
    }
    EXPECT_EQ(s.main["txtReadme"].scrollBars, c.expected);
  }
}

// With the record's path as its only argument, setup runs in UNSETUP mode on a copy in the work
// folder. UnSetup names both windows. The folder is shown read-only but enabled, btnRefer is off
// and chkOverWrite is hidden. CheckBox is four comma-separated flags for the four boxes in order,
// so "1,0,1,1" checks the first, third and fourth. Only the exact "DeleteAll" switches to the
// single widened delete-everything box and hides the other three. "deleteall" matches nothing and
// leaves every box unchecked.
TEST(FirstState, UninstallPageFromTheRecordOptions) {
  struct Case {
    std::string value;
    bool deleteAll;
    bool checked[4];
  };
  for (const Case& c : {Case{"1,0,1,1", false, {true, false, true, true}}, Case{"0,1,0,0", false, {false, true, false, false}},
                        Case{"DeleteAll", true, {true, false, false, false}},
                        Case{"deleteall", false, {false, false, false, false}}}) {
    SCOPED_TRACE(c.value);
    SetupRun s;
    // The path holds a blank but is passed as one argument, so it is not split.
    const std::string record = "C:\\Program Files\\テスト ソフト\\UNSETUP.INI";
    s.machine.putFile(record, Script({"[SetupFolder]", "Folder=C:\\Program Files\\テスト ソフト\\", "[UnSetupOption]",
                                      "CheckBox=" + c.value, "[Title]", "Setup=テスト", "UnSetup=テスト削除"}));
    s.startUp({record});
    auto& m = s.main;
    EXPECT_EQ(setup::G().startup.SetupMode, "UNSETUP");
    EXPECT_EQ(setup::G().startup.ScriptPath, "C:\\WINDOWS\\TEMP\\VSTMP1\\UNSETUP.INI");
    EXPECT_EQ(m["frmMain"].caption, "テスト削除");
    EXPECT_EQ(s.back["lblBackTitle1"].caption, "テスト削除");
    EXPECT_EQ(m["lblMessage"].caption,
              "アンセットアップ(アンインストール)を行います．\r\r開始するには，「アンセットアップ開始(S)」を選択してください．\r");
    EXPECT_EQ(m["grpSetupFolder"].caption, "アンセットアップ(アンインストール)フォルダ");
    EXPECT_EQ(m["txtFolder"].text, "C:\\Program Files\\テスト ソフト\\");
    EXPECT_TRUE(m["txtFolder"].enabled);
    EXPECT_TRUE(m["txtFolder"].readOnly);
    EXPECT_FALSE(m["btnRefer"].enabled);
    EXPECT_EQ(m["btnEvent"].caption, "アンセットアップ開始(&S)");
    EXPECT_TRUE(m["btnEvent"].enabled);
    EXPECT_EQ(m["btnEnd"].caption, "アンセットアップ終了(&E)");
    EXPECT_EQ(m["grpOption"].caption, "アンセットアップ(アンインストール)オプション");
    EXPECT_FALSE(m["chkOverWrite"].visible);
    EXPECT_EQ(m["fraShortCut"].caption, "ファイルの追加削除");
    EXPECT_EQ(m["fraShortCut"].bounds, (ui::Rect{8, 16, 457, 65}));
    EXPECT_TRUE(m["lblUnSetupInfo"].visible);
    EXPECT_EQ(m["lblUnSetupInfo"].bounds.top, 35);
    const char* boxes[] = {"chkSCutDesktop", "chkSCutStartMenu", "chkSCutStartUp", "chkSCutSendTo"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m[boxes[i]].checked, c.checked[i]) << boxes[i];
    if (c.deleteAll) {
      EXPECT_EQ(m["chkSCutDesktop"].caption, "アンセットアップ(アンインストール)フォルダ以下の全ファイル・フォルダ");
      EXPECT_EQ(m["chkSCutDesktop"].bounds.width, 441);
      EXPECT_TRUE(m["chkSCutDesktop"].enabled);
      for (int i = 1; i < 4; ++i) EXPECT_FALSE(m[boxes[i]].visible) << boxes[i];
    } else {
      EXPECT_EQ(m["chkSCutDesktop"].caption, "*.INIファイル");
      EXPECT_EQ(m["chkSCutStartMenu"].caption, "*.GIDファイル");
      EXPECT_TRUE(m["chkSCutDesktop"].enabled);
      EXPECT_TRUE(m["chkSCutStartMenu"].enabled);
      // In the file-type layout only the first two boxes have captions and can be used. The last
      // two stay visible, empty and disabled even when their flag checks them.
      for (int i = 2; i < 4; ++i) {
        EXPECT_EQ(m[boxes[i]].caption, "");
        EXPECT_FALSE(m[boxes[i]].enabled);
        EXPECT_TRUE(m[boxes[i]].visible);
      }
    }
  }
}

// Only the exact name "UNSETUP.INI" selects UNSETUP mode and the record's title. Lower case or an
// added suffix keeps SETUP mode and the medium's script.
TEST(Mode, RecordNameDecidesTheModeByteForByte) {
  struct Case {
    std::string name;
    std::string mode;
  };
  for (const Case& c : {Case{"UNSETUP.INI", "UNSETUP"}, Case{"unsetup.ini", "SETUP"}, Case{"UNSETUP.INI.BAK", "SETUP"}}) {
    SCOPED_TRACE(c.name);
    SetupRun s;
    s.medium({{"SETUP.INI", Script({"[Title]", "Setup=セットアップ側"})}});
    s.machine.putFile("C:\\APP\\" + c.name, Script({"[Title]", "Setup=記録側", "[SetupFolder]", "Folder=C:\\APP\\"}));
    s.startUp({"C:\\APP\\" + c.name});
    EXPECT_EQ(setup::G().startup.SetupMode, c.mode);
    EXPECT_EQ(s.main["frmMain"].caption, c.mode == "SETUP" ? "セットアップ側" : "記録側");
  }
}

// With VSTMP1..VSTMPn already present, the first free number n+1 is taken: 0 present gives VSTMP1
// and 2 present gives VSTMP3. With all 99 numbers taken, VSTMP99 is reused. The copy is read
// inside atMain while the folder still exists. After the run, every VSTMP1..99 folder is gone,
// including those made beforehand.
TEST(WorkFolder, FirstFreeNumberIsTakenAndTheScriptCopiedThere) {
  struct Case {
    int present;
    std::string expected;
  };
  for (const Case& c : {Case{0, "C:\\WINDOWS\\TEMP\\VSTMP1\\"}, Case{2, "C:\\WINDOWS\\TEMP\\VSTMP3\\"},
                        Case{99, "C:\\WINDOWS\\TEMP\\VSTMP99\\"}}) {
    SCOPED_TRACE(c.present);
    SetupRun s;
    s.medium({{"SETUP.INI", Script({"[Title]", "Setup=コピー確認"})}});
    for (int n = 1; n <= c.present; ++n) s.machine.putFolder("C:\\WINDOWS\\TEMP\\VSTMP" + std::to_string(n));
    std::string copy;
    s.atMain([&](setup::TfrmMain& m) {
      copy = s.machine.readFile(c.expected + "SETUP.INI");
      m.btnEnd.click();
    });
    // Answers the close question that btnEnd raises in the normal state.
    s.ui->answerMessageBox(ui::mb::kIdYes);
    s.run();
    EXPECT_EQ(setup::G().startup.WorkFolder, c.expected);
    EXPECT_EQ(copy, Script({"[Title]", "Setup=コピー確認"}));
    for (int n = 1; n <= 99; ++n)
      ASSERT_FALSE(s.machine.folderExists("C:\\WINDOWS\\TEMP\\VSTMP" + std::to_string(n))) << n;
  }
}

// Here every number is taken, so VSTMP99 is reused and first emptied, subfolders included. Because
// no medium is set, the script read then fails instead of picking up the old copy's title.
TEST(WorkFolder, AReusedLastFolderIsEmptiedSoAStaleScriptIsNeverRead) {
  SetupRun s;
  for (int n = 1; n <= 99; ++n) s.machine.putFolder("C:\\WINDOWS\\TEMP\\VSTMP" + std::to_string(n));
  s.machine.putFile("C:\\WINDOWS\\TEMP\\VSTMP99\\SETUP.INI", Script({"[Title]", "Setup=古い"}));
  s.machine.putFile("C:\\WINDOWS\\TEMP\\VSTMP99\\OLD\\X.TXT", "old");
  s.startUp();
  EXPECT_EQ(s.main["lblMessage"].caption, "【致命的エラー  →  iniファイル読み込み失敗】\r\r" + kCannotGoOn);
  EXPECT_NE(s.main["frmMain"].caption, "古い");
}

// The mode comes from the argument's name before the record is read, so a missing record still
// gives UNSETUP together with the ini read error and the error-state btnEnd caption.
TEST(Mode, MissingUninstallRecordIsAStartUpError) {
  SetupRun s;
  s.medium({{"SETUP.INI", kBasicScriptForMode}});
  s.startUp({"C:\\Program Files\\消えた\\UNSETUP.INI"});
  EXPECT_EQ(setup::G().startup.SetupMode, "UNSETUP");
  EXPECT_EQ(s.main["lblMessage"].caption, "【致命的エラー  →  iniファイル読み込み失敗】\r\r" + kCannotGoOn);
  EXPECT_EQ(s.main["btnEnd"].caption, "終了(&E)");
}

TEST(HeaderKeys, SetupSpeedIsADecimalOfAtLeastOneOrAStartUpError) {
  struct Case {
    const char* line;  // nullptr = no key
    // Zero can mark the error case because every accepted speed is at least 1.
    int speed;         // 0 = start-up error
  };
  // A missing key gives 400, and values below 1 become 1 (0 and -5 both give 1). Letters, hex and
  // the 11-digit value are start-up errors that name the key, turn btnEvent off and show no
  // message box.
  for (const Case& c : {Case{nullptr, 400}, Case{"SetupSpeed=0", 1}, Case{"SetupSpeed=-5", 1}, Case{"SetupSpeed=250", 250},
                        Case{"SetupSpeed=abc", 0}, Case{"SetupSpeed=0x10", 0}, Case{"SetupSpeed=99999999999", 0}}) {
    SCOPED_TRACE(c.line ? c.line : "missing");
    SetupRun s;
    std::vector<std::string> lines = {"[Extend]"};
    if (c.line) lines.push_back(c.line);
    s.medium({{"SETUP.INI", Script(lines)}});
    s.startUp();
    if (c.speed) {
      EXPECT_EQ(setup::G().startup.SetupSpeed, c.speed);
      EXPECT_TRUE(s.main["btnEvent"].enabled);
    } else {
      EXPECT_FALSE(s.main["btnEvent"].enabled);
      EXPECT_EQ(s.main["btnEnd"].caption, "終了(&E)");
      EXPECT_NE(s.main["lblMessage"].caption.find("SetupSpeed"), std::string::npos);
      EXPECT_NE(s.main["lblMessage"].caption.find(kCannotGoOn), std::string::npos);
      EXPECT_TRUE(s.ui->transcript().messageBoxes.empty());
    }
  }
}

TEST(HeaderKeys, OptionsEnabledOnlyOffForFalseAndShortcutBoxesFollowTheirLocations) {
  struct Case {
    const char* name;
    std::string enabled;
    std::vector<std::string> shortcuts;
    bool folderOn;
    bool boxes[4];  // desktop, start menu, startup, send to
  };
  // Only "False" turns off the folder field, btnRefer and chkOverWrite, and then the shortcut
  // boxes stay off too. Lower-case "false" changes nothing. Location tokens match in any case, so
  // "(sen)" enables send-to and "(C_Dsk)" enables the desktop box. The empty Name2 ends the list,
  // so Name3's "(Sta)" is never read.
  for (const Case& c : {Case{"common desktop", "", {"(C_Dsk)\\A"}, true, {true, false, false, false}},
                        Case{"lower-case false", "false", {"(Sup)\\A", "(sen)\\B"}, true, {false, false, true, true}},
                        Case{"False", "False", {"(Dsk)\\A", "(Sta)\\B"}, false, {false, false, false, false}},
                        Case{"gap ends the list", "", {"(Dsk)\\A", "", "(Sta)\\B"}, true, {true, false, false, false}}}) {
    SCOPED_TRACE(c.name);
    SetupRun s;
    std::vector<std::string> lines = {"[Extend]", "Enabled=" + c.enabled, "[ShortCut]"};
    for (size_t i = 0; i < c.shortcuts.size(); ++i) lines.push_back("Name" + std::to_string(i + 1) + "=" + c.shortcuts[i]);
    s.medium({{"SETUP.INI", Script(lines)}});
    s.startUp();
    for (const char* name : {"txtFolder", "btnRefer", "chkOverWrite"}) EXPECT_EQ(s.main[name].enabled, c.folderOn) << name;
    const char* boxes[] = {"chkSCutDesktop", "chkSCutStartMenu", "chkSCutStartUp", "chkSCutSendTo"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.main[boxes[i]].enabled, c.boxes[i]) << boxes[i];
  }
}

TEST(HeaderKeys, ProposedFolderFromDefaultRememberedAndRegistry) {
  struct Case {
    const char* name;
    std::string reference;  // [DefaultFolder] ReferRegistry
    bool remembered;
    std::string expected;
  };
  // The proposal starts at DefaultFolder, is replaced by the folder remembered under the ProgramID
  // section, and then by a non-empty ReferRegistry value, which gains a trailing backslash. A path
  // with no root token reads the current user. A missing key or an empty value keeps the
  // remembered folder. With no comma, the key's default value is read.
  for (const Case& c : {Case{"default only", "", false, "C:\\Program Files\\既定\\"},
                        Case{"remembered wins over default", "", true, "E:\\前回\\"},
                        Case{"registry wins over remembered", "(Local)\\SOFTWARE\\Vornik\\Test\\,InstallDir", true,
                             "F:\\レジストリ\\"},
                        Case{"no root token reads the current user", "Software\\Vornik,Dir", true, "G:\\ユーザー\\"},
                        Case{"missing key leaves the proposal", "(Local)SOFTWARE\\Missing,InstallDir", true, "E:\\前回\\"},
                        Case{"empty value leaves the proposal", "(Local)SOFTWARE\\Vornik\\Test,Empty", true, "E:\\前回\\"},
                        Case{"no value name reads the default value", "(Class)\\.tst", false, "H:\\既定値\\"}}) {
    SCOPED_TRACE(c.name);
    SetupRun s;
    auto& reg = s.machine.registry();
    // The registry is seeded before start-up; createKey must return 0 before its values are
    // written.
    ASSERT_EQ(reg.createKey(plat::RegRoot::LocalMachine, "SOFTWARE\\Vornik\\Test"), 0u);
    reg.writeValue(plat::RegRoot::LocalMachine, "SOFTWARE\\Vornik\\Test", "InstallDir", plat::RegValue::string("F:\\レジストリ"));
    reg.writeValue(plat::RegRoot::LocalMachine, "SOFTWARE\\Vornik\\Test", "Empty", plat::RegValue::string(""));
    ASSERT_EQ(reg.createKey(plat::RegRoot::CurrentUser, "Software\\Vornik"), 0u);
    reg.writeValue(plat::RegRoot::CurrentUser, "Software\\Vornik", "Dir", plat::RegValue::string("G:\\ユーザー"));
    ASSERT_EQ(reg.createKey(plat::RegRoot::ClassesRoot, ".tst"), 0u);
    reg.writeValue(plat::RegRoot::ClassesRoot, ".tst", "", plat::RegValue::string("H:\\既定値"));
    // The remembered folder sits in a section named by the script's ProgramID, here TESTAPP.
    if (c.remembered) s.machine.putFile("C:\\WINDOWS\\VOSET98.INI", Script({"[TESTAPP]", "Folder=E:\\前回\\"}));
    std::vector<std::string> lines = {"[ProgramID]", "ID=TESTAPP", "[DefaultFolder]", "Folder=(Prg)\\既定"};
    if (!c.reference.empty()) lines.push_back("ReferRegistry=" + c.reference);
    s.medium({{"SETUP.INI", Script(lines)}});
    s.startUp();
    EXPECT_EQ(s.main["txtFolder"].text, c.expected);
    EXPECT_EQ(setup::G().startup.ProgramID, "TESTAPP");
  }
}

// Every folder is stored with a trailing backslash. SourceDrive and ProgramFolder follow the
// program's location on D:, while AppFolder stays the literal token "(App)".
TEST(HeaderKeys, FolderTableFromTheSystem) {
  SetupRun s;
  s.medium({{"SETUP.INI", Script({"[Title]", "Setup=A"})}});
  s.startUp();
  const setup::FolderTable& f = setup::G().folders;
  EXPECT_EQ(f.WindowsFolder, "C:\\WINDOWS\\");
  EXPECT_EQ(f.SystemFolder, "C:\\WINDOWS\\SYSTEM32\\");
  EXPECT_EQ(f.TempFolder, "C:\\WINDOWS\\TEMP\\");
  EXPECT_EQ(f.BootDrive, "C:\\");
  EXPECT_EQ(f.SourceDrive, "D:\\");
  EXPECT_EQ(f.AppFolder, "(App)");
  EXPECT_EQ(f.DesktopFolder, "C:\\WINDOWS\\Profiles\\ソフト開発\\デスクトップ\\");
  EXPECT_EQ(f.CommonDesktopFolder, "C:\\WINDOWS\\Profiles\\All Users\\デスクトップ\\");
  EXPECT_EQ(setup::G().startup.ProgramFolder, "D:\\");
}

TEST(HeaderKeys, ShellFoldersTheSystemCannotGiveBecomeABackslashAndStartUpGoesOn) {
  plat::MachineLayout layout = plat::MachineLayout::typical();
  // With no special folders, each shell folder the system cannot give becomes a lone backslash,
  // and start-up still reaches the normal page.
  layout.specialFolders.clear();
  SetupRun s(layout);
  s.medium({{"SETUP.INI", Script({"[Title]", "Setup=A"})}});
  s.startUp();
  const setup::FolderTable& f = setup::G().folders;
  for (const std::string* folder : {&f.StartMenuFolder, &f.ProgramsFolder, &f.DesktopFolder, &f.StartupFolder,
                                    &f.SendToFolder, &f.CommonDesktopFolder})
    EXPECT_EQ(*folder, "\\");
  EXPECT_EQ(s.main["btnEvent"].caption, "セットアップ開始(&S)");
  EXPECT_TRUE(s.main["btnEvent"].enabled);
}

// Platform id 1 makes the common desktop and startup folders copies of the user ones. The empty
// temp directory makes the program's own folder serve as the temp folder, so the work folder
// VSTMP1 is made beside SETUP.EXE and the script is read from there.
TEST(HeaderKeys, NinetyFivePlatformCopiesTheUserFoldersAndNoTempUsesTheProgramFolder) {
  plat::MachineLayout layout = plat::MachineLayout::typical();
  layout.platformId = 1;
  layout.tempDirectory = "";
  layout.programPath = "D:\\表示\\SETUP.EXE";
  SetupRun s(layout);
  s.machine.putFile("D:\\表示\\SETUP.INI", Script({"[Title]", "Setup=A"}));
  s.startUp();
  const setup::FolderTable& f = setup::G().folders;
  EXPECT_EQ(f.CommonDesktopFolder, f.DesktopFolder);
  EXPECT_EQ(f.CommonStartupFolder, f.StartupFolder);
  EXPECT_EQ(setup::G().startup.ProgramFolder, "D:\\表示\\");
  EXPECT_EQ(f.TempFolder, "D:\\表示\\");
  EXPECT_EQ(setup::G().startup.WorkFolder, "D:\\表示\\VSTMP1\\");
  EXPECT_EQ(s.main["frmMain"].caption, "A");
}

}  // namespace
