// setup without a user: the switches, the answers given in the user's place, the log and the exit
// codes, through the real program entry, start-up and runs on the headless window layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/app/forms_runs.h"
#include "setup/shell/forms.h"
#include "setup/support/globals.h"
#include "setup/support/unattended.h"
#include "tests/support/headless_setup.h"

namespace {

namespace ec = setup::exitcode;

// The install folder holds non-ASCII characters and ends in a backslash, so expected texts such as
// kApp + "DATA\\" and "/DIR=" + kApp are built by plain concatenation.
const std::string kApp = "C:\\Program Files\\テスト\\";
const std::string kLog = "C:\\install.log";
// Uninstall entry under LocalMachine that Value() reads; the tests check its QuietUninstallString
// and its DisplayName there.
const std::string kEntry = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sample";
const std::string kSys = "C:\\WINDOWS\\SYSTEM32\\";

// Lines end in "\r\n". File2 (/S) goes to the system folder and is later kept as a shared file.
// File3 is the file that needs the second disk: the interactive run answers a disk-change box for
// it, and the "no second disk" case ends aborted. The two shortcuts go to (Sta) and (Dsk), so
// /SHORTCUTS=STA matches an interactive run with the desktop box unchecked.
const std::string kScript =
    "[Title]\r\nSetup=Sample\r\n[DefaultFolder]\r\nFolder=(Prg)\\Sample\r\n[ProgramID]\r\nID=SAMPLE01\r\n"
    "[MakeFolder]\r\nFolder1=(App)\\DATA\r\n"
    "[CopyFile]\r\nFile1=(App)\\SAMPLE.EXE\r\nFile2=(Sys)\\SMPA.DLL,/S\r\nFile3=(Dch)(App)\\DATA\\BOOK.TXT\r\n"
    "[ShortCut]\r\nMake1=(App)\\SAMPLE.EXE\r\nName1=(Sta)\\Sample\\Sample\r\nMake2=(App)\\SAMPLE.EXE\r\nName2=(Dsk)\\Sample\r\n"
    "[Relate]\r\nName1=smp,Sample book,open\r\nFile1=(App)\\SAMPLE.EXE,0,\"(App)\\SAMPLE.EXE\" \"%1\"\r\n";

// SETUP.INI must stay first: EachEndHasItsExitCode erases files.begin() to leave a medium without
// a script.
std::vector<std::pair<std::string, std::string>> Medium(const std::string& script, bool secondDisk = true) {
  std::vector<std::pair<std::string, std::string>> files = {
      {"SETUP.INI", script}, {"SETUP.EXE", "setup program"}, {"SAMPLE.EXE", "program"}, {"SMPA.DLL", "lib"}};
  if (secondDisk) files.push_back({"BOOK.TXT", "book"});  // the second disk, copied beside the first
  return files;
}

// Turns each '\r' into "\r\n", as the log writes the two-part status and question texts; "X\r\rY"
// becomes "X\r\n\r\nY". Any '\n' already in the input is copied unchanged, so only texts with bare
// '\r' are passed in.
std::string Lines(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\r' ? std::string("\r\n") : std::string(1, c);
  return out;
}

class Unattended : public ::testing::Test, public testsupport::HeadlessSetup {
 protected:
  // FormsRunHooks makes run() go through the real forms runs instead of the test's default hooks.
  Unattended() : HeadlessSetup(plat::MachineLayout::typical(), "unattended") { hooks = setup::FormsRunHooks(); }

  // A missing log yields "(no log)" instead of an empty string, so a failed find prints that text
  // in its message.
  std::string Log() { return machine.fileExists(kLog) ? machine.readFile(kLog) : std::string("(no log)"); }
  // Only the main form's visibility is checked at call time; modal forms and message boxes count
  // if any was ever recorded in the transcript.
  bool NoWindowEverShown() {
    return ui->transcript().modalShown.empty() && ui->transcript().messageBoxes.empty() &&
           (!setup::frmMain || !setup::frmMain->visible());
  }
  // Any nonzero read result, whether a missing key or a missing value, returns "(none)", so a
  // removed entry can be compared as a string.
  std::string Value(const std::string& key, const std::string& name) {
    plat::RegValue v;
    if (services.registry.readValue(plat::RegRoot::LocalMachine, key, name, v) != 0) return "(none)";
    return v.data;
  }
};

// Calls ParseCommandLine directly, without a machine. Switch words may sit among positional words,
// a later /VERYSILENT beats /SILENT, and an unknown word such as /S is reported whole while the
// words after it are still parsed.
TEST(Switches, AreWordsWithASlashInAnyPositionAndCase) {
  struct Case {
    std::vector<std::string> args;
    std::string bad;
    setup::Quiet quiet;
    std::string dir;
    // Bit i is set when kind i is chosen: "sen,DSK" gives 0b1001, kinds 0 and 3, in any letter
    // case; /NOSHORTCUTS gives 0, which differs from -1 for "not given".
    int shortcuts;  // bit mask of the four kinds, -1 when not given
  };
  const Case cases[] = {
      {{"/verysilent", "/Dir=C:\\x y"}, "", setup::Quiet::VerySilent, "C:\\x y", -1},
      {{"C:\\P\\UNSETUP.INI", "/SILENT"}, "", setup::Quiet::Silent, "", -1},
      {{"/SILENT", "/VERYSILENT"}, "", setup::Quiet::VerySilent, "", -1},
      {{"/NOSHORTCUTS"}, "", setup::Quiet::None, "", 0},
      {{"/SHORTCUTS=sen,DSK"}, "", setup::Quiet::None, "", 0b1001},
      {{"/SHORTCUTS=DESKTOP"}, "/SHORTCUTS=DESKTOP", setup::Quiet::None, "", -1},
      {{"/OVERWRITE=2"}, "/OVERWRITE=2", setup::Quiet::None, "", -1},
      {{"/DIR="}, "/DIR=", setup::Quiet::None, "", -1},
      {{"/SILENT=1"}, "/SILENT=1", setup::Quiet::None, "", -1},
      {{"/S", "/VERYSILENT"}, "/S", setup::Quiet::VerySilent, "", -1},
  };
  for (const Case& c : cases) {
    const setup::CommandLine line = setup::ParseCommandLine(c.args);
    EXPECT_EQ(line.badWord, c.bad) << c.args.front();
    EXPECT_EQ(line.switches.quiet, c.quiet) << c.args.front();
    EXPECT_EQ(line.switches.dir.value_or(""), c.dir) << c.args.front();
    // Rebuilds the mask from the optional array, so an absent list stays -1 and a present, empty
    // one becomes 0.
    int mask = -1;
    if (line.switches.shortcuts) {
      mask = 0;
      for (int i = 0; i < 4; ++i) mask |= (*line.switches.shortcuts)[i] ? 1 << i : 0;
    }
    EXPECT_EQ(mask, c.shortcuts) << c.args.front();
  }
  // Only the record path is positional; the switch is left out of the list.
  EXPECT_EQ(setup::ParseCommandLine({"C:\\P\\UNSETUP.INI", "/VERYSILENT"}).positional,
            (std::vector<std::string>{"C:\\P\\UNSETUP.INI"}));
}

// The same choices, once through the pages and once from the command line without a window:
// the same machine afterwards (the log aside), and a log of the whole run.
TEST_F(Unattended, StatusTextsReachTheLogInBatchesAndEveryOtherEntryAtOnce) {
  // Uses the global unattended state directly: the path is set and the log opened before any
  // status is logged.
  setup::Unattended& u = setup::G().unattended;
  u.switches.logPath = kLog;
  ASSERT_TRUE(u.OpenLog());
  // One status text a file, as an install of 2,000 files logs them: rewriting the whole file for
  // each would write some 400 MB.
  int rewrites = 0;
  // Each change in the file's size counts as one write of the log.
  std::size_t onDisk = 0;
  for (int i = 0; i < 2000; ++i) {
    u.LogStatus("ファイルをコピーしています．．．\rCopying -> C:\\App\\FILE" + std::to_string(i) + ".DAT");
    const std::size_t size = machine.readFile(kLog).size();
    if (size != onDisk) ++rewrites;
    onDisk = size;
  }
  // More than 10 and fewer than 100 writes for 2,000 texts means each write carries on average
  // more than 20 and fewer than 200 texts.
  EXPECT_GT(rewrites, 10) << "a long run still shows its progress in the log";
  EXPECT_LT(rewrites, 100);
  // A non-status entry is written at once and takes the pending status texts with it, so FILE1999
  // lands just before it.
  u.Log("結果: 完了");
  const std::string log = Log();
  // The bare '\r' in each status text comes out as "\r\n".
  EXPECT_NE(log.find("FILE0.DAT\r\n"), std::string::npos);
  EXPECT_NE(log.find("FILE1999.DAT\r\n結果: 完了\r\n"), std::string::npos) << "an entry brings the texts before it";
}

TEST_F(Unattended, VerySilentInstallLeavesWhatTheInteractiveOneLeaves) {
  // A second machine of its own, so the silent install and the interactive one each start from a
  // clean typical layout.
  testsupport::HeadlessSetup quiet(plat::MachineLayout::typical(), "unattended_quiet");
  quiet.hooks = setup::FormsRunHooks();
  quiet.medium(Medium(kScript));
  EXPECT_EQ(quiet.run({"/VERYSILENT", "/DIR=" + kApp, "/SHORTCUTS=STA", "/LOG=" + kLog}), ec::kSuccess);
  EXPECT_TRUE(quiet.ui->transcript().modalShown.empty());
  EXPECT_TRUE(quiet.ui->transcript().messageBoxes.empty());
  const std::string log = quiet.machine.readFile(kLog);
  // The log is removed before the snapshot, since only the silent run writes one.
  quiet.machine.files().deleteFile(kLog);
  plat::MachineSnapshot silent = quiet.machine.snapshot();

  // The fixture's machine has had nothing installed yet; restart gives it a new window layer for
  // the interactive run.
  restart();
  medium(Medium(kScript));
  // Same folder as /DIR, and the desktop shortcut unchecked to match /SHORTCUTS=STA.
  atMain([](setup::TfrmMain& main) {
    main.txtFolder.setText(kApp);
    main.chkSCutDesktop.setChecked(false);
    main.btnEvent.click();
  });
  // Create the folder, the second disk, associate, done.
  ui->answerMessageBoxes({ui::mb::kIdYes, ui::mb::kIdOk, ui::mb::kIdYes, ui::mb::kIdOk});
  // The four answers are used in the order of the boxes checked next.
  EXPECT_EQ(run(), ec::kSuccess);
  EXPECT_EQ(boxCaptions(), (std::vector<std::string>{"フォルダ作成", "ディスク交換", "関連付けの確認", "完了"}));
  // A shortcut holds its target's file times, which differ between two installs; it is compared
  // by its place.
  plat::MachineSnapshot interactive = machine.snapshot();
  // Only the bytes are cleared; the path stays, so a missing or extra shortcut still shows as a
  // difference.
  for (plat::MachineSnapshot* snapshot : {&interactive, &silent})
    for (auto& [path, bytes] : snapshot->files)
      if (path.size() > 4 && path.compare(path.size() - 4, 4, ".lnk") == 0) bytes.clear();
  EXPECT_EQ(plat::describeDifferences(interactive, silent), "");
  EXPECT_TRUE(machine.fileExists("C:\\WINDOWS\\UNVOSET.EXE"));

  // Each status text the silent run passed through must appear with its "\r" written as a line
  // break.
  for (const std::string& status : std::vector<std::string>
       {std::string("セットアップを開始します．．．"), "フォルダを作成しています．．．\rCreating -> " + kApp + "DATA\\",
        "ファイルをコピーしています．．．\rCopying -> " + kApp + "DATA\\BOOK.TXT",
        "アンセットアップ情報を更新しています．しばらくお待ちください．．．", "セットアップが完了しました．"})
    EXPECT_NE(log.find("状況: " + Lines(status) + "\r\n"), std::string::npos) << status;
  // The switches are logged in the order they were given.
  EXPECT_NE(log.find("スイッチ: /VERYSILENT /DIR=" + kApp + " /SHORTCUTS=STA /LOG=" + kLog + "\r\n"), std::string::npos);
  // The overwrite setting is logged as 1 when /OVERWRITE was not given.
  EXPECT_NE(log.find("フォルダ: " + kApp + "\r\n上書き: 1\r\nショートカット: STA\r\n"), std::string::npos);
  // The answers given in the user's place stand for the association and disk boxes the interactive
  // run showed.
  EXPECT_NE(log.find("答え: はい（スクリプトが求める関連付けを行います）\r\n"), std::string::npos);
  EXPECT_NE(log.find("答え: OK（次のディスクのファイルがあります）\r\n"), std::string::npos);
  EXPECT_NE(log.find("結果: 完了しました\r\n終了コード: 0\r\n"), std::string::npos);
  // The quiet command is the normal uninstall command with " /VERYSILENT" appended.
  EXPECT_EQ(Value(kEntry, "QuietUninstallString"), Value(kEntry, "UninstallString") + " /VERYSILENT");
}

TEST_F(Unattended, AMissingSourceEndsWithFailuresAndTheDetailsInTheLog) {
  std::string script = kScript;
  // Inserted before [ShortCut], so the new line ends the [CopyFile] section; the medium has no
  // GONE.TXT.
  script.insert(script.find("[ShortCut]"), "File4=(App)\\GONE.TXT\r\n");
  medium(Medium(script));
  // /SUPPRESSMSGBOXES does not skip the pages, so the start button is still clicked.
  atMain([](setup::TfrmMain& main) { main.btnEvent.click(); });
  EXPECT_EQ(run({"/SUPPRESSMSGBOXES", "/DIR=" + kApp, "/LOG=" + kLog}), ec::kFailures);
  // Not silent: the pages are skipped only by /SILENT; the boxes are answered in the user's place.
  EXPECT_TRUE(ui->transcript().messageBoxes.empty());
  EXPECT_NE(Log().find("失敗の詳細:\r\n<File> D:\\GONE.TXT\r\nコピー元のファイルが見つかりません．\r\n\r\n"),
            std::string::npos)
      << Log();
  // The question about the failures is answered No, because the details are in the log.
  EXPECT_NE(Log().find("答え: いいえ（詳細はこのログにあります）"), std::string::npos);
}

TEST_F(Unattended, EachEndHasItsExitCode) {
  struct Case {
    const char* what;
    std::string script;
    bool secondDisk;
    std::vector<std::string> args;
    int code;
    std::string logged;
  };
  const Case cases[] = {
      {"success", kScript, true, {"/VERYSILENT"}, ec::kSuccess, "結果: 完了しました"},
      {"no second disk", kScript, false, {"/VERYSILENT"}, ec::kAborted, "答え: キャンセル（次のディスクのファイルがありません"},
      {"no script", "", true, {"/VERYSILENT"}, ec::kStartupError, "起動エラー: 【致命的エラー  →  iniファイル読み込み失敗】"},
      {"bad speed", kScript + "[Extend]\r\nSetupSpeed=fast\r\n", true, {"/VERYSILENT"}, ec::kStartupError,
       "SetupSpeed の値 \"fast\" は整数ではありません"},
      {"unknown switch", kScript, true, {"/VERYSILENT", "/QUIET"}, ec::kBadUsage, "スイッチ エラー: /QUIET"},
      {"relative folder", kScript, true, {"/VERYSILENT", "/DIR=Sample"}, ec::kBadUsage, "は絶対パスではありません"},
      {"locked choices", kScript + "[Extend]\r\nEnabled=False\r\n", true, {"/VERYSILENT", "/DIR=C:\\X"}, ec::kBadUsage,
       "フォルダとオプションは変更できません"},
      {"restart", kScript + "[ExecuteFile]\r\nFile=WINDOWS_REBOOT\r\n", true, {"/SILENT", "/NORESTART"},
       ec::kRestartNeeded, "再起動: 必要です"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new setup for each case, so no case sees files, registry or log left by another.
    testsupport::HeadlessSetup fresh(plat::MachineLayout::typical(), "unattended_code");
    fresh.hooks = setup::FormsRunHooks();
    std::vector<std::pair<std::string, std::string>> files = Medium(c.script, c.secondDisk);
    // Without a script the medium has no SETUP.INI at all, not an empty one.
    if (c.script.empty()) files.erase(files.begin());
    fresh.medium(files);
    std::vector<std::string> args = c.args;
    // /LOG= always comes last, after the case's own switches.
    args.push_back("/LOG=" + kLog);
    EXPECT_EQ(fresh.run(args), c.code);
    // An absent log gives an empty text, so both finds below fail and print it.
    const std::string log = fresh.machine.fileExists(kLog) ? fresh.machine.readFile(kLog) : "";
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    // Every kind of end writes its exit code as the log's last line.
    EXPECT_NE(log.find("終了コード: " + std::to_string(c.code) + "\r\n"), std::string::npos) << log;
    EXPECT_EQ(fresh.machine.fileExists(kApp + "UNSETUP.INI"), false);
    // No case shows a box, including the errors, and the /SILENT restart case with /NORESTART.
    EXPECT_TRUE(fresh.ui->transcript().messageBoxes.empty());
  }
}

// /OVERWRITE=0 asks before each file that is there; without a user the file stays.
TEST_F(Unattended, OverwriteZeroKeepsAFileThatIsThere) {
  medium(Medium(kScript));
  // A first install puts SAMPLE.EXE in place; the user then changes it before the second run.
  EXPECT_EQ(run({"/VERYSILENT", "/DIR=" + kApp}), ec::kSuccess);
  machine.putFile(kApp + "SAMPLE.EXE", "changed by the user");
  // restart keeps the machine's files, so the second run finds the changed file.
  restart();
  EXPECT_EQ(run({"/VERYSILENT", "/DIR=" + kApp, "/OVERWRITE=0", "/LOG=" + kLog}), ec::kSuccess);
  EXPECT_EQ(machine.readFile(kApp + "SAMPLE.EXE"), "changed by the user");
  // The question is logged with its caption in brackets; its "\r\r" becomes an empty line.
  EXPECT_NE(Log().find("質問: [上書き確認] " + Lines(kApp + "SAMPLE.EXE\r\rこのファイルは既に存在します．") + "\r\n"),
            std::string::npos)
      << Log();
  EXPECT_NE(Log().find("答え: いいえ（/OVERWRITE=0: 既存のファイルを残します）"), std::string::npos);
  EXPECT_NE(Log().find("上書き: 0\r\n"), std::string::npos);
}

// /SILENT: the background and the progress window only; the abort button still ends the run.
TEST_F(Unattended, SilentShowsOnlyTheProgressAndKeepsItsAbort) {
  medium(Medium(kScript));
  bool statusSeen = false, mainSeen = false;
  // Records whether either form was visible at any message pump during the run, not only at its
  // end.
  ui->whenProcessMessages([&] {
    statusSeen = statusSeen || (setup::frmStatus && setup::frmStatus->visible());
    mainSeen = mainSeen || (setup::frmMain && setup::frmMain->visible());
  });
  EXPECT_EQ(run({"/SILENT", "/DIR=" + kApp}), ec::kSuccess);
  EXPECT_TRUE(statusSeen);
  EXPECT_FALSE(mainSeen);
  EXPECT_TRUE(ui->transcript().modalShown.empty());
  // /SILENT shows no completion box.
  EXPECT_EQ(boxCaptions(), std::vector<std::string>{});  // no completion box
  EXPECT_TRUE(machine.fileExists(kApp + "UNSETUP.INI"));

  restart();
  // The first run's record is removed, so its absence after the abort shows that the aborted run
  // wrote none.
  machine.files().deleteFile(kApp + "UNSETUP.INI");
  // The second function is the condition: the abort button is clicked only once it is enabled.
  ui->whenProcessMessages([] { setup::frmStatus->btnAbort.click(); },
                          [] { return setup::frmStatus && setup::frmStatus->btnAbort.enabled(); });
  EXPECT_EQ(run({"/SILENT", "/DIR=" + kApp, "/LOG=" + kLog}), ec::kAborted);
  // The question is the user's own click, answered Yes; the report of the abort is shown.
  EXPECT_EQ(boxCaptions(), std::vector<std::string>{"中断"});
  EXPECT_NE(Log().find("答え: はい（中断ボタンが押されました）"), std::string::npos) << Log();
  EXPECT_FALSE(machine.fileExists(kApp + "UNSETUP.INI"));
}

TEST_F(Unattended, AnInteractiveRunReturnsTheCodesToo) {
  medium(Medium(kScript));
  // The end button and the close question: nothing ran.
  atMain([](setup::TfrmMain& main) { main.btnEnd.click(); });
  ui->answerMessageBoxes({ui::mb::kIdYes});
  EXPECT_EQ(run(), ec::kCancelled);

  // An unknown switch: the usage box, nothing installed.
  restart();
  // /HELP is not a known switch, so it is answered with the usage box, not a help page.
  EXPECT_EQ(run({"/HELP"}), ec::kBadUsage);
  ASSERT_EQ(boxCaptions(), std::vector<std::string>{"スイッチ エラー"});
  const std::string usage = ui->transcript().messageBoxes.front().text;
  // The usage text must contain each of these words, the two numbers included.
  for (const char* word : {"/HELP", "/VERYSILENT", "/DIR=", "/LOG=", "/NORESTART", "1603", "3010"})
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  EXPECT_FALSE(machine.exists("C:\\Program Files\\Sample"));

  // A log that cannot be written: reported, and the run does not start.
  restart();
  // A folder at the log's path keeps the log file from being created.
  machine.putFolder("C:\\install.log");
  EXPECT_EQ(run({"/LOG=" + kLog}), ec::kStartupError);
  EXPECT_EQ(boxCaptions(), std::vector<std::string>{"ログ エラー"});
  // The log error stops the run before any page is shown.
  EXPECT_TRUE(ui->transcript().modalShown.empty());
}

// The uninstall that the Uninstall entry's quiet command starts: no window, the shared file
// kept, the answer in the log.
TEST_F(Unattended, TheQuietUninstallCommandRemovesTheInstallWithoutAWindow) {
  medium(Medium(kScript));
  EXPECT_EQ(run({"/VERYSILENT", "/DIR=" + kApp}), ec::kSuccess);
  // Three words: the uninstaller path and two arguments, which the run then receives with /LOG=
  // added.
  std::vector<std::string> command = setup::SplitCommandLine(Value(kEntry, "QuietUninstallString"));
  ASSERT_EQ(command.size(), 3u);
  EXPECT_EQ(command.front(), "C:\\WINDOWS\\UNVOSET.EXE");
  command.erase(command.begin());
  command.push_back("/LOG=C:\\uninstall.log");

  restart();
  // The next start runs as the uninstaller copy in the Windows folder.
  machine.layout().programPath = "C:\\WINDOWS\\UNVOSET.EXE";
  EXPECT_EQ(run(command), ec::kSuccess);
  EXPECT_TRUE(NoWindowEverShown());
  EXPECT_FALSE(machine.exists(kApp));
  EXPECT_EQ(Value(kEntry, "DisplayName"), "(none)");
  // The shared library stays because the quiet run answers No to the shared-file question, as the
  // log shows.
  EXPECT_TRUE(machine.fileExists(kSys + "SMPA.DLL"));
  const std::string log = machine.readFile("C:\\uninstall.log");
  EXPECT_NE(log.find("\r\n答え: いいえ（共有ファイルは残します）\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("状況: アンセットアップを完了しました．\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("結果: 完了しました\r\n終了コード: 0\r\n"), std::string::npos) << log;
}

// A record lying outside the folder it names is refused; the program then ends by itself, with
// nothing changed, in a window or without.
TEST_F(Unattended, ARefusedRecordEndsTheProgram) {
  medium(Medium(kScript));
  EXPECT_EQ(run({"/VERYSILENT", "/DIR=" + kApp}), ec::kSuccess);
  // The copy names kApp as its folder but lies in another one, which is what gets it refused.
  machine.putFile("C:\\ELSEWHERE\\UNSETUP.INI", machine.readFile(kApp + "UNSETUP.INI"));
  machine.layout().programPath = "C:\\WINDOWS\\UNVOSET.EXE";
  for (bool quietly : {true, false}) {
    SCOPED_TRACE(quietly ? "quiet" : "interactive");
    restart();
    // Taken after restart and before the run, so any change the refused run makes shows up.
    const plat::MachineSnapshot before = machine.snapshot();
    std::vector<std::string> args = {"C:\\ELSEWHERE\\UNSETUP.INI", "/LOG=C:\\refused.log"};
    if (quietly) args.push_back("/VERYSILENT");
    else atMain([](setup::TfrmMain& main) { main.btnEvent.click(); });
    if (!quietly) ui->answerMessageBoxes({ui::mb::kIdOk});
    EXPECT_EQ(run(args), ec::kStartupError);
    EXPECT_EQ(boxCaptions(), quietly ? std::vector<std::string>{} : std::vector<std::string>{"致命的エラー"});
    // No modal left waiting: the program ended by itself in both modes.
    EXPECT_TRUE(ui->transcript().stuckModals.empty());
    // The log is the only thing allowed to differ, so it is removed before the comparison.
    machine.files().deleteFile("C:\\refused.log");
    EXPECT_EQ(plat::describeDifferences(before, machine.snapshot()), "");
  }
}

}  // namespace
