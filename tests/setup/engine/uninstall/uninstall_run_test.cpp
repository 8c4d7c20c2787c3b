// Whole uninstall runs on a POSIX machine: recorded files, answers, shortcuts, folders, options,
// registry, associations, the program registry profile and the setup folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "setup/support/uStrOp.h"
#include "tests/setup/engine/uninstall/uninstall_fixture.h"

namespace setup::testing {
namespace {

// The setup folder most tests record, ending in a backslash so file names can be appended
// directly; rows that put a file here rather than under kSys expect components to go unasked.
const std::string kApp = "C:\\Program Files\\Sample\\";
// The System folder; a DLL or OCX recorded here without flags is asked about before deletion,
// unlike the same file under kApp.
const std::string kSys = "C:\\WINDOWS\\SYSTEM32\\";
// Caption of the per-file confirmation boxes; rows answer it through boxes.answerCaption and find
// it again in DecisionCaptions.
const std::string kConfirmCaption = "ファイル削除の確認";
// Caption of the box raised after a component is unregistered; rows that delete a DLL or OCX
// expect it to follow the confirmation.
const std::string kComponentError = "OCX/DLL登録エラー";
// Profile file with one section per program ID, each holding a Folder= line;
// ProgramRegistryProfile and EmptySetupFolderStopsBeforeAnyChange read and compare it.
const std::string kVoset = "C:\\WINDOWS\\VOSET98.INI";

using Entries = std::vector<std::pair<std::string, std::string>>;

// Builds one record section with 1-based numbered keys: Numbered("DeleteFile", "File", {"a", "b"})
// gives File1=a and File2=b. Starting at 1 matters, because FileListEndsAtGapOrEmptyPath shows the
// run stops at the first missing number.
Section Numbered(const std::string& section, const std::string& key, const std::vector<std::string>& values) {
  Entries e;
  for (std::size_t i = 0; i < values.size(); ++i) e.push_back({key + std::to_string(i + 1), values[i]});
  return {section, e};
}
// Each entry is a path, optionally followed by a comma and flags such as ",/S"; the helper does
// not split them.
Section Files(const std::vector<std::string>& values) { return Numbered("DeleteFile", "File", values); }
// Shortcut entries share the "File" key name with DeleteFile but sit in their own section.
Section Shortcuts(const std::vector<std::string>& values) { return Numbered("DeleteShortCut", "File", values); }
// Folder entries are numbered in the order given; the run works from the highest number down.
Section Folders(const std::vector<std::string>& values) { return Numbered("DeleteFolder", "Folder", values); }

// Boxes other than the run's closing ones (failure summary "警告" and completion "完了").
std::vector<std::string> DecisionCaptions(const testsupport::MessageBoxScript& boxes) {
  std::vector<std::string> out;
  for (const auto& b : boxes) {
    // Order of appearance is kept, so tests compare the exact sequence of question boxes.
    if (b.caption != "警告" && b.caption != "完了") out.push_back(b.caption);
  }
  return out;
}

// Snapshot keys carry the machine's own spelling of a path.
void EraseNoCase(plat::MachineSnapshot& snap, const std::string& path) {
  // Folds ASCII letters only; both the key and the path are folded, so "c:\\windows\\PROG.EXE"
  // matches a key spelled "C:\\WINDOWS\\PROG.EXE".
  auto fold = [](std::string s) {
    for (char& c : s) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
  };
  // erase returns the following iterator, so the loop advances by hand only when nothing is
  // erased; every matching key goes, not just the first.
  for (auto it = snap.files.begin(); it != snap.files.end();) {
    it = fold(it->first) == fold(path) ? snap.files.erase(it) : std::next(it);
  }
}

// Adds no members; each test uses the machine, record, answer and run helpers that come with
// UninstallMachine.
class UninstallRunTest : public UninstallMachine {};

// Each row: one recorded file, its shared count before, the answers, and what must follow.
TEST_F(UninstallRunTest, DecisionForOneRecordedFile) {
  // One row per decision path; the columns fix the record entry and answers on the way in and the
  // file, count, dialogs and boxes on the way out.
  struct Case {
    const char* what;
    std::string path, flags;
    long long countBefore;     // -1: no count
    std::string dialogAnswer;  // word the four-way dialog leaves
    int confirmAnswer;         // answer to the "ファイル削除の確認" boxes
    // Whether the file must still exist after the run.
    bool kept;
    // -1 here means Shared finds no count left; every deleting row and every row that reaches zero
    // expects -1.
    long long countAfter;
    // Number of questions the four-way dialog asked; 1 for rows where the count reaches zero under
    // /S.
    int dialogs;
    // Question boxes in order; the closing "警告" and "完了" boxes are filtered out before comparing.
    std::vector<std::string> captions;
  };
  // Worked row: "SHR.DAT" with count 2 and /S is lowered to 1 with no dialog and stays; with count
  // 1 the next row reaches zero, asks once, and the "Yes" answer deletes it and removes the count
  // (-1).
  const std::vector<Case> cases = {
      {"shared count 2 is lowered to 1 and the file stays", kSys + "SHR.DAT", ",/S", 2, "", mb::kIdNo, true, 1, 0, {}},
      {"a count without /S belongs to others even with /F", kSys + "OTHER.DAT", ",/F", 1, "", mb::kIdYes, true, 1, 0,
       {}},
      {"/R/W/S: the /S lies outside the window", kSys + "RWS.DAT", ",/R/W/S", 1, "", mb::kIdYes, true, 1, 0, {}},
      {"count reaching zero asks; Yes deletes", kSys + "ZERO.DAT", ",/S", 1, "Yes", mb::kIdNo, false, -1, 1, {}},
      {"count reaching zero asks; No keeps", kSys + "ZERO.DAT", ",/S", 1, "No", mb::kIdNo, true, -1, 1, {}},
      {"/S/C with a count: the four-way dialog", kSys + "SC.DAT", ",/S/C", 1, "Delete", mb::kIdNo, false, -1, 1, {}},
      {"/S/C without a count: the /C question", kApp + "SC.DAT", ",/S/C", -1, "", mb::kIdYes, false, -1, 0,
       {kConfirmCaption}},
      {"/C answered No keeps", kApp + "C.DAT", ",/c", -1, "", mb::kIdNo, true, -1, 0, {kConfirmCaption}},
      {"/L keeps without a question", kApp + "L.DAT", ",/L", -1, "", mb::kIdYes, true, -1, 0, {}},
      {"/F deletes without a question", kApp + "F.DAT", ",/F", -1, "", mb::kIdNo, false, -1, 0, {}},
      {"component in the System folder: asked, then unregistered and deleted", kSys + "LIB.DLL", "", -1, "",
       mb::kIdYes, false, -1, 0, {kConfirmCaption, kComponentError}},
      {"component in the System folder answered No", kSys + "LIB.OCX", "", -1, "", mb::kIdNo, true, -1, 0,
       {kConfirmCaption}},
      {"component in the setup folder: unregistered and deleted unasked", kApp + "APP.DLL", "", -1, "", mb::kIdNo,
       false, -1, 0, {kComponentError}},
      {"plain file", kApp + "SAMPLE.EXE", "", -1, "", mb::kIdNo, false, -1, 0, {}},
  };
  // Each row starts from FreshMachine, so one row's deletions, counts and queued answers cannot
  // leak into the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FreshMachine();
    M().putFile(c.path, "data");
    // Rows with -1 get no count entry at all, which is what sends "/S/C" to the /C question
    // instead of the four-way dialog.
    if (c.countBefore >= 0) SetShared(c.path, static_cast<std::uint32_t>(c.countBefore));
    // An empty answer queues nothing; those rows also expect zero dialog questions.
    if (!c.dialogAnswer.empty()) windows.dialogAnswers.push_back(c.dialogAnswer);
    // The confirmation answer is set on every row; rows whose captions list is empty then prove no
    // such box appeared at all.
    boxes.answerCaption(kConfirmCaption, c.confirmAnswer);
    // The entry is path plus flags, so ",/S" becomes e.g. "C:\\WINDOWS\\SYSTEM32\\SHR.DAT,/S";
    // naming kApp as the setup folder is what makes "APP.DLL" go unasked.
    Record({{"SetupFolder", {{"Folder", kApp}}}, Files({c.path + c.flags})});

    // The outcome is kept only for the failure log check below.
    const UninstallOutcome out = Run();

    EXPECT_EQ(M().fileExists(c.path), c.kept);
    EXPECT_EQ(Shared(c.path), c.countAfter);
    EXPECT_EQ(static_cast<int>(windows.dialogQuestions.size()), c.dialogs);
    // A component row that deletes expects the component error box after the confirmation, so its
    // list is two captions long.
    EXPECT_EQ(DecisionCaptions(boxes), c.captions);
    // A kept file in the setup folder keeps the folder; nothing else may fail.
    EXPECT_EQ(out.failureLog.find("<File> "), std::string::npos) << out.failureLog;
  }
}

// Every failure becomes one log entry with the system's text, and the run goes on to the next.
TEST_F(UninstallRunTest, FailuresAreLoggedAndTheRunGoesOn) {
  // LOCKED.DAT and NEXT.DAT sit in the same folder, so the run reaching NEXT.DAT after LOCKED.DAT
  // fails shows it carries on.
  M().putFile(kApp + "LOCKED.DAT", "busy");
  M().putFile(kApp + "NEXT.DAT", "x");
  M().putFile(kSys + "SHR3.DAT", "x");
  SetShared(kSys + "SHR3.DAT", 3);
  // The ShellDelete of LOCKED.DAT is made to fail with a sharing violation; its system text
  // becomes the log's second line.
  M().addFault({plat::Op::ShellDelete, "LOCKED.DAT", 1, plat::err::kSharingViolation, true});
  // Writing the lowered count of SHR3.DAT fails with access denied, so the count stays 3 and the
  // file is kept.
  M().addFault({plat::Op::WriteValue, "SHR3.DAT", 1, plat::err::kAccessDenied, true});
  Record({Files({kApp + "LOCKED.DAT", kSys + "SHR3.DAT,/S", kApp + "NEXT.DAT"}),
          Shortcuts({kApp + "GONE.lnk"})});
  // The run completes despite three earlier failures.
  const UninstallOutcome out = Run();
  EXPECT_FALSE(M().fileExists(kApp + "NEXT.DAT"));
  // With the count write refused, the /S file is not deleted either.
  EXPECT_TRUE(M().fileExists(kSys + "SHR3.DAT"));
  EXPECT_EQ(Shared(kSys + "SHR3.DAT"), 3);
  // Each entry is "<Kind> path" then the system's text, both ending in "\r\n"; files come in
  // record order, then shortcuts, then the setup folder, which stays because LOCKED.DAT is still
  // inside it.
  const std::string expected =
      "<File> " + kApp + "LOCKED.DAT\r\n" + SystemErrorText(32) + "\r\n" +
      "<File> " + kSys + "SHR3.DAT\r\n" + SystemErrorText(5) + "\r\n" +
      "<ShortCut> " + kApp + "GONE.lnk\r\n" + SystemErrorText(2) + "\r\n" +
      "<SetupFolder> " + kApp + "\r\n" + "フォルダにファイルが残っているため，" +
      "セットアップフォルダを削除できませんでした．エクスプローラなどから，直接削除してください．\r\n";
  EXPECT_EQ(out.failureLog, expected);
  // Three item failures plus the setup folder make four.
  EXPECT_EQ(out.failureCount, 4);
  // Guards the comparison above: an empty system text would let missing lines pass unnoticed.
  EXPECT_FALSE(SystemErrorText(32).empty());
}

// Three files take three different question paths: a shared count reaching zero, a /C flag, and an
// unflagged OCX in the System folder.
TEST_F(UninstallRunTest, QuestionTexts) {
  M().putFile(kSys + "Z.DAT", "d");
  M().putFile(kApp + "C.DAT", "d");
  M().putFile(kSys + "LIB.OCX", "d");
  SetShared(kSys + "Z.DAT", 1);
  // Only one dialog answer is queued because only the shared file reaches the four-way dialog;
  // "No" keeps it.
  windows.dialogAnswers = {"No"};
  Record({Files({kSys + "Z.DAT,/S", kApp + "C.DAT,/C", kSys + "LIB.OCX"})});
  Run();
  // Checked with ASSERT so indexing [0] below is valid.
  ASSERT_EQ(windows.dialogQuestions.size(), 1u);
  // Lines are separated by a single "\r" and the path is set off from the text by "\r\r".
  EXPECT_EQ(windows.dialogQuestions[0], kSys + "Z.DAT\r\r" +
                                            "この共有ファイルは，現在，他のどのプログラムからも使われていません．\r" +
                                            "しかし，今後，他のプログラムで使われる可能性があります．\r" +
                                            "このファイルを削除してもよろしいですか？");
  // At least the two question boxes precede the closing boxes, which is why only the first two are
  // inspected.
  ASSERT_GE(boxes.size(), 2u);
  // The /C question adds a note block after the question, unlike the System folder one below.
  EXPECT_EQ(boxes[0].text, kApp + "C.DAT\r\r" + "このファイルを削除してもよろしいですか？\r\r" + "<<　注意　>>\r" +
                               "DLL/OCXなどは他のプログラムでも使用される可能性があります．\r" +
                               "確実に使用されないことがわかっている場合のみ削除してください．");
  EXPECT_EQ(boxes[0].caption, kConfirmCaption);
  // A Yes/No box with the question icon.
  EXPECT_EQ(boxes[0].flags, mb::kYesNo | mb::kIconQuestion);
  EXPECT_EQ(boxes[1].text, kSys + "LIB.OCX\r\r" + "このDLL/OCXファイルは，共有登録されていませんが，\r" +
                               "今後，他のプログラムで使われる可能性があります．\r" +
                               "このファイルを削除してもよろしいですか？");
  EXPECT_EQ(boxes[1].flags, mb::kYesNo | mb::kIconQuestion);
}

// "Delete" and "Save" answer for the remaining files too, so one dialog suffices; "Yes" and "No"
// answer one file, so each file asks again.
TEST_F(UninstallRunTest, FourWayAnswersStickOnlyForDeleteAndSave) {
  struct Case {
    std::vector<std::string> answers;
    int dialogs;
    bool firstKept, secondKept;
  };
  // Worked row: {"Yes", "No"} asks twice, deletes A.DLL and keeps B.DLL.
  const std::vector<Case> cases = {
      {{"Delete"}, 1, false, false},
      {{"Save"}, 1, true, true},
      {{"Yes", "No"}, 2, false, true},
      {{"No", "Yes"}, 2, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answers.front());
    FreshMachine();
    for (const char* name : {"A.DLL", "B.DLL"}) {
      M().putFile(kSys + name, "d");
      // Count 1 with /S means each file's count reaches zero and would trigger the dialog.
      SetShared(kSys + name, 1);
    }
    // Answers are consumed in order, one per dialog question.
    windows.dialogAnswers.assign(c.answers.begin(), c.answers.end());
    Record({Files({kSys + "A.DLL,/S", kSys + "B.DLL,/S"})});
    Run();
    EXPECT_EQ(static_cast<int>(windows.dialogQuestions.size()), c.dialogs);
    EXPECT_EQ(M().fileExists(kSys + "A.DLL"), c.firstKept);
    EXPECT_EQ(M().fileExists(kSys + "B.DLL"), c.secondKept);
    // The count is removed in every row, including those where the file is kept.
    EXPECT_EQ(Shared(kSys + "A.DLL"), -1);
    EXPECT_EQ(Shared(kSys + "B.DLL"), -1);
  }
}

// The list is read File1, File2, ... and stops at the first missing number or at an entry whose
// path part before the comma is empty.
TEST_F(UninstallRunTest, FileListEndsAtGapOrEmptyPath) {
  struct Case {
    const char* what;
    Entries entries;
    // Expected existence of A.TXT, B.TXT and C.TXT, in that order.
    std::vector<bool> kept;  // A, B, C
  };
  // In both stopping rows only A.TXT goes; C.TXT stays even though File3 names it.
  const std::vector<Case> cases = {
      {"gap after File1", {{"File1", kApp + "A.TXT"}, {"File3", kApp + "C.TXT"}}, {false, true, true}},
      {"empty path part ends the list",
       {{"File1", kApp + "A.TXT"}, {"File2", ",/S"}, {"File3", kApp + "C.TXT"}},
       {false, true, true}},
      {"whole list", {{"File1", kApp + "A.TXT"}, {"File2", kApp + "B.TXT"}, {"File3", kApp + "C.TXT"}},
       {false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FreshMachine();
    // All three files exist beforehand, so a kept file can only mean its entry was not reached.
    for (const char* n : {"A.TXT", "B.TXT", "C.TXT"}) M().putFile(kApp + n, "d");
    Record({{"DeleteFile", c.entries}});
    Run();
    EXPECT_EQ(M().fileExists(kApp + "A.TXT"), c.kept[0]);
    EXPECT_EQ(M().fileExists(kApp + "B.TXT"), c.kept[1]);
    EXPECT_EQ(M().fileExists(kApp + "C.TXT"), c.kept[2]);
  }
}

TEST_F(UninstallRunTest, ShortcutsAndTheirFolders) {
  const FolderTable& f = G().folders;
  // This group holds only recorded shortcuts, so it empties and is expected to go entirely.
  const std::string group = f.ProgramsFolder + "Sample\\";
  // This group also holds Other.lnk, which is not recorded, so the folder must stay.
  const std::string busyGroup = f.ProgramsFolder + "Shared Group\\";
  // The desktop spelled in other letter case is still the desktop.
  std::string lowerDesktop = f.DesktopFolder;
  // ASCII lowering only; used to show the known-folder check ignores letter case.
  for (char& ch : lowerDesktop) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  M().putFile(f.DesktopFolder + "Sample.lnk", "L");
  M().putFile(group + "Sample.lnk", "L");
  M().putFile(group + "Readme.lnk", "L");
  M().putFile(busyGroup + "Sample.lnk", "L");
  M().putFile(busyGroup + "Other.lnk", "L");
  // The Startup folder empties too but is expected to stay as a known folder.
  M().putFile(f.StartupFolder + "Sample.lnk", "L");
  // The desktop holds nothing else, so only the known-folder rule keeps it.
  Record({Shortcuts({f.DesktopFolder + "Sample.lnk", group + "Sample.lnk", group + "Readme.lnk",
                     busyGroup + "Sample.lnk", lowerDesktop + "Missing.lnk", f.StartupFolder + "Sample.lnk"})});
  // After deleting, emptied groups are removed, but the Desktop, Startup and Programs folders are
  // kept.
  const UninstallOutcome out = Run();
  EXPECT_FALSE(M().fileExists(f.DesktopFolder + "Sample.lnk"));
  EXPECT_TRUE(M().folderExists(f.DesktopFolder));
  // exists rather than folderExists, so neither a file nor a folder by that name may remain.
  EXPECT_FALSE(M().exists(group));
  EXPECT_TRUE(M().fileExists(busyGroup + "Other.lnk"));
  EXPECT_FALSE(M().fileExists(busyGroup + "Sample.lnk"));
  EXPECT_TRUE(M().folderExists(f.StartupFolder));
  EXPECT_TRUE(M().folderExists(f.ProgramsFolder));
  // The missing shortcut is the one failure.
  EXPECT_EQ(out.failureCount, 1);
  // rfind with position 0 tests a prefix: the log must begin with this entry.
  EXPECT_EQ(out.failureLog.rfind("<ShortCut> " + lowerDesktop + "Missing.lnk\r\n", 0), 0u) << out.failureLog;
}

// Recorded shallowest first; working from Folder4 down removes Sub before Data before App, so each
// is empty when its turn comes.
TEST_F(UninstallRunTest, FoldersGoFromTheHighestNumberDown) {
  M().putFolder("C:\\App\\Data\\Sub");
  M().putFolder("C:\\Kept\\");
  M().putFile("C:\\Kept\\USER.DOC", "mine");
  Record({Folders({"C:\\App\\", "C:\\App\\Data\\", "C:\\App\\Data\\Sub\\", "C:\\Kept\\"})});
  const UninstallOutcome out = Run();
  EXPECT_FALSE(M().exists("C:\\App\\"));
  EXPECT_TRUE(M().fileExists("C:\\Kept\\USER.DOC"));
  // Kept is the only failure; App, Data and Sub all go.
  EXPECT_EQ(out.failureCount, 1);
  // Kept is Folder4, the first one handled, so its entry opens the log.
  EXPECT_EQ(out.failureLog.rfind("<Folder> C:\\Kept\\\r\n", 0), 0u) << out.failureLog;
}

TEST_F(UninstallRunTest, IniAndGidOptions) {
  struct Case {
    const char* what;
    // The first two checkbox states, read from the row names as the INI and GID options.
    bool ini, gid;
    bool setupFolderGone;
    bool iniLeft, gidLeft;
  };
  // Worked row: "INI only" removes SAMPLE.INI and Data\\VIEW.INI, leaves HELP.GID, so the setup
  // folder cannot be removed.
  const std::vector<Case> cases = {
      {"both options", true, true, true, false, false},
      {"INI only", true, false, false, false, true},
      {"GID only", false, true, false, true, false},
      {"neither", false, false, false, true, true},
  };
  const std::string data = kApp + "Data\\";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FreshMachine();
    // Four checkbox states; only the first two vary here.
    windows.checked = {c.ini, c.gid, false, false};
    M().putFile(kApp + "SAMPLE.EXE", "x");
    M().putFile(kApp + "SAMPLE.INI", "x");
    M().putFile(data + "VIEW.INI", "x");
    M().putFile(kApp + "HELP.GID", "x");
    // Outside the setup folder the options do not apply.
    M().putFile("C:\\Shared\\OTHER.INI", "x");
    Record({{"SetupFolder", {{"Folder", kApp}}}, Folders({data, "C:\\Shared\\"}), Files({kApp + "SAMPLE.EXE"})});
    const UninstallOutcome out = Run();
    // The options are expected to be disabled during the run in every row.
    EXPECT_TRUE(windows.optionsDisabled);
    // Only with both options does every leftover go and the setup folder disappear.
    EXPECT_EQ(!M().exists(kApp), c.setupFolderGone);
    EXPECT_EQ(M().fileExists(kApp + "SAMPLE.INI"), c.iniLeft);
    EXPECT_EQ(M().fileExists(data + "VIEW.INI"), c.iniLeft);
    EXPECT_EQ(M().fileExists(kApp + "HELP.GID"), c.gidLeft);
    EXPECT_TRUE(M().fileExists("C:\\Shared\\OTHER.INI"));
    // When the folder stays, the log must carry the setup folder entry with its fixed explanation.
    if (!c.setupFolderGone) {
      EXPECT_NE(out.failureLog.find("<SetupFolder> " + kApp + "\r\n" + "フォルダにファイルが残っているため，" +
                                    "セットアップフォルダを削除できませんでした．エクスプローラなどから，直接削除してください．\r\n"),
                std::string::npos)
          << out.failureLog;
    }
  }
}

TEST_F(UninstallRunTest, DeleteAllEmptiesTheSetupFolderTree) {
  // Only the first checkbox is visible and it is checked; the outcome below confirms this yields
  // the delete-all mode.
  windows.checked = {true, false, false, false};
  windows.visible = {true, false, false, false};
  M().putFile(kApp + "SAMPLE.EXE", "x");
  // Unrecorded files in nested folders under the setup folder, removed only because of delete-all.
  M().putFile(kApp + "Saved\\Book1.pgd", "user");
  M().putFile(kApp + "Saved\\Deep\\Note.txt", "user");
  M().putFile(kApp + "Data\\user.dat", "user");
  Record({Folders({kApp + "Data\\"}), Files({kApp + "SAMPLE.EXE"})});
  const UninstallOutcome out = Run();
  EXPECT_TRUE(out.deleteAll);
  // The whole tree under kApp goes, including Saved\\Deep.
  EXPECT_FALSE(M().exists(kApp));
  // The non-empty recorded folder inside the setup folder is not reported.
  EXPECT_EQ(out.failureCount, 0) << out.failureLog;
  // Removal stops at the setup folder; its parent stays.
  EXPECT_TRUE(M().folderExists("C:\\Program Files\\"));
}

TEST_F(UninstallRunTest, DeleteAllWithALockedFile) {
  windows.checked = {true, false, false, false};
  windows.visible = {true, false, false, false};
  M().putFile(kApp + "LOCKED.DAT", "busy");
  M().putFile(kApp + "Sub\\FREE.DAT", "x");
  // The locked file resists deletion even under delete-all.
  M().lockFile(kApp + "LOCKED.DAT");
  // A /L entry for an absent file causes no failure, so the only entry is the setup folder one.
  Record({Files({kApp + "NOTHERE.EXE,/L"})});
  // Answering Yes to the summary opens the details window with the log.
  boxes.answerCaption("警告", mb::kIdYes);
  const UninstallOutcome out = Run();
  EXPECT_TRUE(M().fileExists(kApp + "LOCKED.DAT"));
  EXPECT_EQ(out.failureCount, 1);
  // Delete-all has its own setup folder text, differing from the one in the earlier tests.
  const std::string expected = "<SetupFolder> " + kApp + "\r\n" +
                               "全ファイル・フォルダの削除を試みましたが，エラーが発生したため，" +
                               "セットアップフォルダを削除できませんでした．エクスプローラなどから，直接削除してください．\r\n";
  EXPECT_EQ(out.failureLog, expected);
  EXPECT_TRUE(windows.detailsShown);
  // The details window shows the same text as the returned log.
  EXPECT_EQ(windows.shownLog, expected);
}

// The run's closing texts: the failure summary question, and the completion in both cases.
TEST_F(UninstallRunTest, SummaryAndCompletion) {
  struct Case {
    bool failing;
    int summaryAnswer;
    std::vector<std::string> captions;
    bool details;
  };
  // Worked row: a failing run answered No shows "警告" then "完了" and no details.
  const std::vector<Case> cases = {
      {false, mb::kIdYes, {"完了"}, false},
      {true, mb::kIdNo, {"警告", "完了"}, false},
      {true, mb::kIdYes, {"警告", "完了"}, true},
  };
  for (const auto& c : cases) {
    FreshMachine();
    boxes.answerCaption("警告", c.summaryAnswer);
    // Without /L the absent MISSING.EXE fails to delete; with /L it is kept silently, so no
    // failure occurs.
    Record({Files({c.failing ? kApp + "MISSING.EXE" : kApp + "MISSING.EXE,/L"})});
    Run();
    // Every box in order, closing ones included.
    EXPECT_EQ(boxes.captions(), c.captions);
    EXPECT_EQ(windows.detailsShown, c.details);
    // The windows are entered and finished in every row, failing or not.
    EXPECT_TRUE(windows.entered);
    EXPECT_TRUE(windows.finished);
    EXPECT_EQ(boxes.back().text, "アンセットアップを完了しました．");
    EXPECT_EQ(boxes.back().flags, mb::kOk | mb::kIconInformation);
    if (c.failing) {
      // The summary question is the first box on a failing run; its text is fixed.
      EXPECT_EQ(boxes[0].text, "アンセットアップ(アンインストール)の過程で，一部の処理が失敗しました．\r詳細を表示しますか？");
      EXPECT_EQ(boxes[0].flags, mb::kYesNo | mb::kIconExclamation);
      // The failure status line appears somewhere among the status updates, not necessarily last.
      EXPECT_NE(std::find(windows.statuses.begin(), windows.statuses.end(), "一部の処理に失敗しました．"),
                windows.statuses.end());
    }
    // Status text always starts with the progress line and ends with the completion line.
    EXPECT_EQ(windows.statuses.front(), "アンセットアップ(アンインストール)を行っています．．．");
    EXPECT_EQ(windows.statuses.back(), "アンセットアップを完了しました．");
  }
}

TEST_F(UninstallRunTest, RegistryKeysAndUninstallEntry) {
  plat::Registry& r = M().registry();
  using plat::RegRoot;
  const std::string entry = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sample";
  // The Settings subkey shows a recorded key is deleted with its subkeys.
  ASSERT_EQ(r.createKey(RegRoot::CurrentUser, "Software\\Vendor\\Sample\\Settings"), 0u);
  ASSERT_EQ(r.createKey(RegRoot::LocalMachine, "SOFTWARE\\Vendor\\Sample"), 0u);
  ASSERT_EQ(r.createKey(RegRoot::ClassesRoot, "Sample.Document\\shell"), 0u);
  ASSERT_EQ(r.createKey(RegRoot::LocalMachine, entry), 0u);
  // A sibling of a recorded key; it must survive the broad entries recorded below.
  ASSERT_EQ(r.createKey(RegRoot::LocalMachine, "SOFTWARE\\Vendor\\Other"), 0u);
  // An entry with no prefix is read under CurrentUser; "(Local)", "(Class)" and "(Cuser)" pick the
  // other roots. The last three entries name whole top-level branches.
  Record({Numbered("DeleteRegistry", "Key",
                   {"Software\\Vendor\\Sample", "(Local)SOFTWARE\\Vendor\\Sample", "(Class)Sample.Document",
                    "(Local)SOFTWARE", "(Cuser)Software", "(Local)SOFTWARE\\Microsoft"}),
          {"UnSetupRegistryKey", {{"Key", entry}}}});
  Run();
  EXPECT_FALSE(r.keyExists(RegRoot::CurrentUser, "Software\\Vendor\\Sample"));
  // The parent of a deleted key is left in place.
  EXPECT_TRUE(r.keyExists(RegRoot::CurrentUser, "Software\\Vendor"));
  EXPECT_FALSE(r.keyExists(RegRoot::LocalMachine, "SOFTWARE\\Vendor\\Sample"));
  EXPECT_FALSE(r.keyExists(RegRoot::ClassesRoot, "Sample.Document"));
  EXPECT_FALSE(r.keyExists(RegRoot::LocalMachine, entry));
  // Whole branches named by a damaged record stay.
  EXPECT_TRUE(r.keyExists(RegRoot::LocalMachine, "SOFTWARE\\Vendor\\Other"));
  // Naming SOFTWARE\\Microsoft did not remove the Uninstall list itself.
  EXPECT_TRUE(r.keyExists(RegRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall"));
  EXPECT_TRUE(r.keyExists(RegRoot::CurrentUser, "Software"));
}

// The Uninstall entry named by the record goes only when it is an entry of the system's list.
TEST_F(UninstallRunTest, UninstallEntryKeyMustBeAnEntry) {
  using plat::RegRoot;
  const std::string list = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
  struct Case {
    std::string recorded;
    bool entryDeleted;
  };
  // Only a direct child of the Uninstall list is removed; the list itself, the list with a
  // trailing backslash, a parent, an unrelated key and an empty name all leave everything in
  // place.
  const std::vector<Case> cases = {
      {list + "\\Sample", true},
      {list, false},
      {list + "\\", false},
      {"SOFTWARE\\Microsoft", false},
      {"SOFTWARE\\Vendor\\Sample", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.recorded);
    FreshMachine();
    plat::Registry& r = M().registry();
    // A sibling entry and an unrelated key are created with it, so a deletion wider than one entry
    // would show.
    ASSERT_EQ(r.createKey(RegRoot::LocalMachine, list + "\\Sample"), 0u);
    ASSERT_EQ(r.createKey(RegRoot::LocalMachine, list + "\\Other"), 0u);
    ASSERT_EQ(r.createKey(RegRoot::LocalMachine, "SOFTWARE\\Vendor\\Sample"), 0u);
    Record({{"UnSetupRegistryKey", {{"Key", c.recorded}}}});
    Run();
    EXPECT_EQ(!r.keyExists(RegRoot::LocalMachine, list + "\\Sample"), c.entryDeleted);
    EXPECT_TRUE(r.keyExists(RegRoot::LocalMachine, list + "\\Other"));
    EXPECT_TRUE(r.keyExists(RegRoot::LocalMachine, "SOFTWARE\\Vendor\\Sample"));
  }
}

TEST_F(UninstallRunTest, AssociationsAreRestored) {
  plat::Registry& r = M().registry();
  using plat::RegRoot;
  // Builds ".ext" with its default value set to the given type, plus an "ext_auto_file" key with
  // an open command beneath it.
  auto makeExt = [&](const std::string& ext, const std::string& type) {
    ASSERT_EQ(r.createKey(RegRoot::ClassesRoot, "." + ext), 0u);
    ASSERT_EQ(r.writeValue(RegRoot::ClassesRoot, "." + ext, "", plat::RegValue::string(type)), 0u);
    ASSERT_EQ(r.createKey(RegRoot::ClassesRoot, ext + "_auto_file\\shell\\open\\command"), 0u);
  };
  makeExt("smp", "smp_auto_file");
  makeExt("new", "new_auto_file");
  makeExt("auf", "auf_auto_file");
  makeExt("gone", "gone_auto_file");
  ASSERT_EQ(r.deleteKeyTree(RegRoot::ClassesRoot, ".gone"), 0u);
  // Each entry is "extension,earlier type"; an empty earlier type follows the comma in "new,".
  Record({Numbered("RestoreRelate", "Key", {"smp,smpfile", "new,", "auf,AUF_Auto_File", "gone,gonefile"})});
  Run();
  plat::RegValue v;
  // smp: the earlier type is written back and the auto key is deleted.
  ASSERT_EQ(r.readValue(RegRoot::ClassesRoot, ".smp", "", v), 0u);
  EXPECT_EQ(v.data, "smpfile");
  EXPECT_FALSE(r.keyExists(RegRoot::ClassesRoot, "smp_auto_file"));
  // new: with no earlier type, the extension key and the auto key both go.
  EXPECT_FALSE(r.keyExists(RegRoot::ClassesRoot, ".new"));
  EXPECT_FALSE(r.keyExists(RegRoot::ClassesRoot, "new_auto_file"));
  // auf: the earlier type names the auto key in other letter case; the value is written back and
  // the key is kept.
  ASSERT_EQ(r.readValue(RegRoot::ClassesRoot, ".auf", "", v), 0u);
  EXPECT_EQ(v.data, "AUF_Auto_File");
  EXPECT_TRUE(r.keyExists(RegRoot::ClassesRoot, "auf_auto_file\\shell\\open\\command"));
  // A missing extension key is not created again; its "_auto_file" key goes.
  EXPECT_FALSE(r.keyExists(RegRoot::ClassesRoot, ".gone"));
  EXPECT_FALSE(r.keyExists(RegRoot::ClassesRoot, "gone_auto_file"));
}

TEST_F(UninstallRunTest, ProgramRegistryProfile) {
  struct Case {
    const char* what;
    std::vector<Section> record;
    std::string folderInProfile;
    bool sectionRemoved;
  };
  const std::vector<Case> cases = {
      {"the program's section goes", {{"ProgramID", {{"ID", "SAMPLE01"}}}}, kApp, true},
      {"the folder compares without letter case", {{"ProgramID", {{"ID", "SAMPLE01"}}}},
       "c:\\program files\\sample\\", true},
      {"no ID: the profile stays as it is", {}, kApp, false},
      {"empty ID: the profile stays as it is", {{"ProgramID", {{"ID", ""}}}}, kApp, false},
      {"a later install elsewhere owns the section now", {{"ProgramID", {{"ID", "SAMPLE01"}}}},
       "D:\\Elsewhere\\", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FreshMachine();
    // Two sections; the row decides the Folder= value of SAMPLE01 that must match the setup
    // folder.
    const std::string profile = "[OTHER02]\r\nFolder=C:\\Other\\\r\n[SAMPLE01]\r\nFolder=" + c.folderInProfile + "\r\n";
    M().putFile(kVoset, profile);
    // Rows without a ProgramID section or with an empty ID leave the profile byte for byte
    // unchanged.
    Record(c.record);
    Run();
    const std::string after = M().readFile(kVoset);
    if (c.sectionRemoved) {
      // Only the SAMPLE01 section goes; OTHER02 is kept.
      EXPECT_EQ(after.find("SAMPLE01"), std::string::npos) << after;
      EXPECT_NE(after.find("[OTHER02]"), std::string::npos) << after;
    } else {
      // Exact equality: no rewriting or reformatting of an untouched profile.
      EXPECT_EQ(after, profile);
    }
  }
}

TEST_F(UninstallRunTest, EmptySetupFolderStopsBeforeAnyChange) {
  M().putFile(kApp + "SAMPLE.EXE", "x");
  M().putFile(kVoset, "[SAMPLE01]\r\nFolder=C:\\Program Files\\Sample\\\r\n");
  Record({Files({kApp + "SAMPLE.EXE"}), {"ProgramID", {{"ID", "SAMPLE01"}}}});
  // An empty, relative, driveless and ".."-climbing folder are each refused before any change.
  for (const std::string folder :
       {"", "Sample\\", "\\Program Files\\Sample\\", "C:\\Program Files\\Sample\\..\\..\\"}) {
    for (bool deleteAll : {false, true}) {
      SCOPED_TRACE(folder + (deleteAll ? " delete-all" : ""));
      // The machine is not refreshed between runs; that works only because every run here changes
      // nothing, and boxes are cleared so each run's single box is counted alone.
      boxes.clear();
      windows.folderText = folder;
      windows.checked = {true, false, false, false};
      // With deleteAll, only the first checkbox is visible, which selects delete-all mode.
      windows.visible = {true, !deleteAll, !deleteAll, !deleteAll};
      const plat::MachineSnapshot before = M().snapshot();
      const UninstallOutcome out = Run();
      EXPECT_TRUE(out.stopped);
      // An empty difference between snapshots means no file, folder or registry change.
      EXPECT_EQ(plat::describeDifferences(before, M().snapshot()), "");
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text,
                "アンセットアップ(アンインストール)フォルダが不明です．\r\nアンセットアップ(アンインストール)"
                "は続行できません．");
      EXPECT_EQ(boxes[0].caption, "致命的エラー");
      EXPECT_EQ(boxes[0].flags, mb::kOk | mb::kIconStop);
      // The program ends after the box instead of keeping its windows for ever.
      EXPECT_TRUE(windows.finished);
    }
  }
}

// A damaged record names a folder that is not the program's: with or without delete-all, only
// what the record lists as files goes, and nothing is reported about the folder.
TEST_F(UninstallRunTest, ProtectedSetupFoldersAreLeftAlone) {
  const FolderTable& base = G().folders;
  // Roots, system folders, known shell folders, and the profile and personal folders with a
  // delimiter added so names can be appended.
  const std::vector<std::string> folders = {
      "C:\\", "D:\\", base.WindowsFolder, "c:\\windows\\", base.SystemFolder, base.ProgramFilesFolder,
      base.TempFolder, base.DesktopFolder, base.ProgramsFolder,
      AddPathDelimiter(M().shell().specialFolder(plat::csidl::kProfile), "B"),
      AddPathDelimiter(M().shell().specialFolder(plat::csidl::kPersonal), "B"),
  };
  for (const std::string& folder : folders) {
    for (bool deleteAll : {false, true}) {
      SCOPED_TRACE(folder + (deleteAll ? " delete-all" : ""));
      FreshMachine();
      ASSERT_FALSE(folder.empty());
      M().putFolder(folder);
      M().putFile(folder + "USER.DAT", "user data");
      M().putFile(folder + "VIEW.INI", "user settings");
      M().putFile(folder + "PROG.EXE", "recorded");
      windows.folderText = folder;
      // INI and GID options on, yet VIEW.INI must stay because the folder is protected.
      windows.checked = {true, true, false, false};
      windows.visible = {true, !deleteAll, !deleteAll, !deleteAll};
      Record({{"SetupFolder", {{"Folder", folder}}}, Folders({folder}), Files({folder + "PROG.EXE"})});
      // Expected state: everything as before except the recorded PROG.EXE, erased in whatever
      // spelling the snapshot holds.
      plat::MachineSnapshot expected = M().snapshot();
      EraseNoCase(expected, folder + "PROG.EXE");
      const UninstallOutcome out = Run();
      plat::MachineSnapshot after = M().snapshot();
      EXPECT_EQ(plat::describeDifferences(expected, after), "");
      // Nothing is reported for the folder: leaving it is not a failure.
      EXPECT_EQ(out.failureCount, 0) << out.failureLog;
    }
  }
}

TEST_F(UninstallRunTest, TamperedEntriesDeleteNothingElse) {
  M().putFile("C:\\WINDOWS\\WIN.INI", "[windows]\r\n");
  M().putFile("C:\\WINDOWS\\SYSTEM32\\KEEP.DLL", "sys");
  M().putFile(kApp + "SAMPLE.EXE", "x");
  // Wildcards, a bare name, ".." climbs, and folders named as files; of these entries only kApp +
  // "SAMPLE.EXE" may act.
  Record({Files({"C:\\WINDOWS\\*.*", "C:\\WINDOWS\\SYSTEM32\\?EEP.DLL", "WIN.INI", kApp + "..\\..\\WINDOWS\\WIN.INI",
                 "C:\\WINDOWS\\SYSTEM32", "C:\\WINDOWS\\", kApp + "SAMPLE.EXE"}),
          Shortcuts({"C:\\WINDOWS\\*.INI", kApp + "..\\..\\WINDOWS\\WIN.INI"}),
          Folders({"C:\\", "C:\\WINDOWS\\", kApp + "..\\"})});
  plat::MachineSnapshot expected = M().snapshot();
  // Removes the exact key first; the loop below also removes any other entry under kApp.
  expected.files.erase(kApp + "SAMPLE.EXE");
  // Everything under the setup folder goes: it held only the recorded file.
  for (auto it = expected.files.begin(); it != expected.files.end();) {
    // rfind at position 0 tests that the key starts with kApp.
    it = it->first.rfind(kApp, 0) == 0 ? expected.files.erase(it) : std::next(it);
  }
  Run();
  EXPECT_EQ(plat::describeDifferences(expected, M().snapshot()), "");
}

// A record is trusted only in the folder it names: one elsewhere (copied, or made up) stops the
// run before anything changes; the same folder in another spelling is the same folder.
TEST_F(UninstallRunTest, ARecordIsTrustedOnlyInTheFolderItNames) {
  struct Case {
    // Set as G().startup.RecordPath before the run; compared with the folder the record names.
    std::string recordAt;  // where the record was started from
    std::string folderText;
    bool trusted;
  };
  // Rejected: another folder, a subfolder, a sibling whose name extends "Canary", and any "..".
  // Accepted: other letter case, forward slashes, a trailing dot, the "\\\\?\\" prefix and
  // "\\\\localhost\\C$".
  const std::vector<Case> cases = {
      {"C:\\Elsewhere\\UNSETUP.INI", "C:\\Canary\\", false},
      {"C:\\Canary\\Sub\\UNSETUP.INI", "C:\\Canary\\", false},
      {"C:\\Canary.old\\UNSETUP.INI", "C:\\Canary\\", false},
      {"C:\\Canary\\UNSETUP.INI", "C:\\Canary\\", true},
      {"c:\\canary\\UNSETUP.INI", "C:\\CANARY\\", true},
      {"C:\\Canary\\UNSETUP.INI", "C:/Canary/", true},
      {"C:\\Canary\\UNSETUP.INI", "C:\\Canary.\\", true},
      {"C:\\Canary\\UNSETUP.INI", "C:\\Windows\\..\\Canary\\", false},  // ".." is refused in any case
      {"C:\\Canary\\UNSETUP.INI", "\\\\?\\C:\\Canary\\", true},
      {"C:\\Canary\\UNSETUP.INI", "\\\\localhost\\C$\\Canary\\", true},
      {"\\\\?\\C:\\Canary\\UNSETUP.INI", "C:\\Canary\\", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recordAt + " naming " + c.folderText);
    FreshMachine();
    M().putFile("C:\\Canary\\USER.DAT", "the user's own file");
    M().putFile("C:\\Canary\\PROG.EXE", "recorded");
    M().putFolder("C:\\Elsewhere");
    G().startup.RecordPath = c.recordAt;
    windows.folderText = c.folderText;
    windows.checked = {true, false, false, false};
    windows.visible = {true, false, false, false};  // delete-all
    Record({{"SetupFolder", {{"Folder", c.folderText}}}, Files({"C:\\Canary\\PROG.EXE"})});
    const plat::MachineSnapshot before = M().snapshot();
    const UninstallOutcome out = Run();
    // The run stops exactly when the record's location and named folder disagree.
    EXPECT_EQ(out.stopped, !c.trusted);
    if (c.trusted) {
      // Accepted rows use delete-all, so the whole folder, USER.DAT included, goes.
      EXPECT_FALSE(M().exists("C:\\Canary")) << plat::describeDifferences(before, M().snapshot());
    } else {
      EXPECT_EQ(plat::describeDifferences(before, M().snapshot()), "");
      // A rejected run shows only the fatal box.
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].caption, "致命的エラー");
    }
  }
}

// A protected folder in another spelling is still protected, and "inside the setup folder" is
// judged on the same spelling.
TEST_F(UninstallRunTest, ProtectionHoldsForEverySpelling) {
  // Each spelling reaches Program Files or WINDOWS, both protected; the run must change nothing
  // and report nothing.
  for (const std::string folder : {"C:/Program Files/", "C:\\PROGRAM FILES.\\", "\\\\?\\C:\\Program Files\\",
                                   "\\\\localhost\\c$\\Program Files\\", "\\\\Server\\C$\\WINDOWS\\",
                                   "C:\\WINDOWS\\SYSTEM32\\..\\"}) {
    SCOPED_TRACE(folder);
    FreshMachine();
    M().putFile("C:\\Program Files\\Other\\OTHER.EXE", "another program");
    M().putFile("C:\\WINDOWS\\USER.DAT", "user data");
    G().startup.RecordPath = folder + "UNSETUP.INI";
    windows.folderText = folder;
    windows.checked = {true, false, false, false};
    windows.visible = {true, false, false, false};  // delete-all
    // The record also asks for delete-all through its own option section.
    Record({{"SetupFolder", {{"Folder", folder}}}, {"UnSetupOption", {{"CheckBox", "DeleteAll"}}}});
    const plat::MachineSnapshot before = M().snapshot();
    const UninstallOutcome out = Run();
    EXPECT_EQ(plat::describeDifferences(before, M().snapshot()), "");
    EXPECT_EQ(out.failureCount, 0) << out.failureLog;
  }
  // Setup folder with forward slashes, recorded folder in other letter case: Data is still judged
  // inside the setup folder, so the INI option removes VIEW.INI.
  FreshMachine();
  M().putFile(kApp + "Data\\VIEW.INI", "settings");
  windows.folderText = "C:/Program Files/Sample/";
  windows.checked = {true, false, false, false};  // "*.INI" in folders inside the setup folder
  Record({Folders({"c:\\program files\\SAMPLE\\Data\\"})});
  Run();
  // With VIEW.INI gone, the emptied tree under kApp is removed entirely.
  EXPECT_FALSE(M().exists(kApp));
}

// Program types get their earlier type back; only their extension key is never deleted.
TEST_F(UninstallRunTest, ProgramTypesAreRestoredButTheirKeysStay) {
  plat::Registry& r = M().registry();
  using plat::RegRoot;
  // Both extensions get the same layout makeExt builds in AssociationsAreRestored.
  for (const char* ext : {"scr", "exe"}) {
    ASSERT_EQ(r.createKey(RegRoot::ClassesRoot, std::string(".") + ext), 0u);
    ASSERT_EQ(r.writeValue(RegRoot::ClassesRoot, std::string(".") + ext, "",
                           plat::RegValue::string(std::string(ext) + "_auto_file")),
              0u);
    ASSERT_EQ(r.createKey(RegRoot::ClassesRoot, std::string(ext) + "_auto_file\\shell\\open\\command"), 0u);
  }
  // scr has an earlier type; exe has an empty one, which elsewhere would delete the extension key.
  Record({Numbered("RestoreRelate", "Key", {"scr,scrfile", "exe,"})});
  Run();
  plat::RegValue v;
  ASSERT_EQ(r.readValue(RegRoot::ClassesRoot, ".scr", "", v), 0u);
  EXPECT_EQ(v.data, "scrfile");
  // The auto key goes for both extensions, as for any other restored type.
  EXPECT_FALSE(r.keyExists(RegRoot::ClassesRoot, "scr_auto_file"));
  EXPECT_TRUE(r.keyExists(RegRoot::ClassesRoot, ".exe"));  // an empty earlier type cannot delete it
  EXPECT_FALSE(r.keyExists(RegRoot::ClassesRoot, "exe_auto_file"));
}

}  // namespace
}  // namespace setup::testing
