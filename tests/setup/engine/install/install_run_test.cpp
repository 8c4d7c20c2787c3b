// Whole install runs on a POSIX machine with scripted windows: phases, questions, files,
// shortcuts, registry, associations, the record, completion, aborts and injected faults.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "setup/support/uIniFile.h"
#include "setup/support/uStrOp.h"
#include "tests/setup/engine/install/install_fixture.h"

namespace setup::testing {
namespace {

using plat::RegRoot;

// Most tests expect the files, links and record under this folder; InstallRunTest::Prepare creates
// it, so the run never asks whether to create the setup folder.
const std::string kApp = "C:\\Program Files\\Sample\\";
// Text of the stop boxes ("セットアップ中止", "致命的エラー") when a run ends early, whether the user refused or
// a step failed.
const std::string kCannot = "セットアップを続行できませんでした．";

// SZDD: magic, method 'A', the last character of the name, size, then LZ data with every byte a
// literal (flag byte 0xFF).
std::string Szdd(const std::string& data, char last) {
  // Header: the 8 magic bytes, the method byte, then the stored last character that expansion puts
  // back in place of the "_" of the compressed name.
  std::string h = std::string("SZDD\x88\xF0\x27\x33", 8) + "A" + std::string(1, last);
  // The uncompressed size goes in the header, so expansion knows where the output ends even when
  // the last group has fewer than 8 bytes.
  std::uint32_t n = static_cast<std::uint32_t>(data.size());
  // The size is written least significant byte first; "program!" gives 08 00 00 00.
  for (int i = 0; i < 4; ++i) h.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
  // Each group of up to 8 literal bytes gets its own 0xFF flag byte: "program!" is one flag and 8
  // bytes, "text" one flag and 4.
  for (std::size_t i = 0; i < data.size(); i += 8) h += "\xFF" + data.substr(i, 8);
  return h;
}

// Fixture for whole runs in which the setup folder already exists. FreshMachine calls Prepare
// again, so each table case also gets the folder back.
class InstallRunTest : public InstallTest {
 protected:
  void Prepare() override {
    InstallTest::Prepare();
    machine().putFolder(kApp);
  }
  // Reads one key of the record the run left in the setup folder; returns "" when the section, the
  // key or the file is missing.
  std::string RecordValue(const std::string& section, const std::string& key) {
    return ReadProfileValue(section, key, "", kApp + "UNSETUP.INI");
  }
};

// One run that uses every kind of script section, checked against the exact order of status texts,
// pauses, progress labels and record.
TEST_F(InstallRunTest, PhasesInOrderWithPausesAndTheExampleRecord) {
  // Both sources are 3 bytes, so the progress labels below are 50% after the first file and 100%
  // after the second.
  machine().putMedium("D:\\", {{"SAMPLE.EXE", "exe"}, {"SMPLIB.DLL", "dll"}});
  // SYSTEM must exist for the (Win)SYSTEM copy target.
  machine().putFolder("C:\\WINDOWS\\SYSTEM");
  // Sets the programs folder explicitly so the (Sta) shortcut and its recorded path below are
  // known.
  G().folders.ProgramsFolder = "C:\\WINDOWS\\Start Menu\\Programs\\";
  // An existing .smp type ("smpfile") is what the record must restore later, as RestoreRelate
  // Key1=smp,smpfile.
  ASSERT_EQ(sys().registry.createKey(RegRoot::ClassesRoot, ".smp"), 0u);
  // The empty value name is the key's default value.
  ASSERT_EQ(sys().registry.writeValue(RegRoot::ClassesRoot, ".smp", "", plat::RegValue::string("smpfile")), 0u);
  Script(
      "[Extend]\r\nUnSetupOption=1,0,0,0\r\n"
      "[Relate]\r\nName1=smp,Sample\r\nFile1=open,(App)SAMPLE.EXE,%1,0\r\n"
      "[MakeFolder]\r\nFolder1=(App)Data\r\n"
      "[CopyFile]\r\nFile1=(App)SAMPLE.EXE\r\nFile2=(Win)SYSTEM\\SMPLIB.DLL,/S/R\r\n"
      "[ShortCut]\r\nMake1=(App)SAMPLE.EXE\r\nName1=(Sta)Sample\r\n"
      "[Registry]\r\nKey1=(Local)SOFTWARE\\Maker\\App\\\r\nName1=Path\r\nValue1=(Str)(App)(Pdd)\r\n"
      "[IniFile]\r\nData1=Options,Path,(App),(Win)APP.INI\r\n");
  // The run reads the script from the work folder and the choices (folder, options) from the
  // scripted windows.
  Run();

  // Multi-step phases show the phase text, "\r", then an arrow line naming the item being handled.
  const std::vector<std::string> phases = {
      "セットアップを開始します．．．",
      "セットアップの情報を作成しています．．．",
      "セットアップに必要な容量を調べています．．．",
      "ディスクの空き容量をチェックしています．．．",
      "セットアップフォルダをチェックしています．．．",
      "フォルダを作成しています．．．\rCreating -> " + kApp + "Data\\",
      "ファイルをコピーしています．．．\rCopying -> " + kApp + "SAMPLE.EXE",
      "ファイルをコピーしています．．．\rCopying -> C:\\WINDOWS\\SYSTEM\\SMPLIB.DLL",
      "ショートカットを作成しています．．．\rCreateTarget -> " + kApp + "SAMPLE.EXE\rCreating -> C:\\WINDOWS\\Start Menu\\Programs\\Sample",
      "レジストリを設定しています．．．",
      "Iniファイルを設定しています．．．",
      "関連付けを設定しています．．．",
      "アンセットアップ情報を更新しています．しばらくお待ちください．．．",
      "アンセットアップ情報(削除フォルダ)を更新しています．しばらくお待ちください．．．",
      "アンセットアップ情報(削除ファイル)を更新しています．しばらくお待ちください．．．",
      "アンセットアップ情報(削除ショートカット)を更新しています．しばらくお待ちください．．．",
      "アンセットアップ情報(削除レジストリ)を更新しています．しばらくお待ちください．．．",
      "アンセットアップ情報(復元関連付け)を更新しています．しばらくお待ちください．．．",
      "セットアップが完了しました．",
  };
  // Compared whole, so one message added or lost anywhere breaks the test.
  EXPECT_EQ(windows.messages, phases);
  // 500 and 1000 at the start; then phase 1, phase 2, the free-space check, one folder,
  // two files and one shortcut each wait SetupSpeed.
  EXPECT_EQ(windows.sleeps, (std::vector<int>{500, 1000, 400, 400, 400, 400, 400, 400, 400}));
  // Labels follow the bytes copied, not the number of entries: 3 of 6 bytes gives "50%(1/2)".
  EXPECT_EQ(windows.labels, (std::vector<std::string>{"50%(1/2)", "100%(2/2)"}));

  // Fixed header written at the top of every record.
  const std::string info =
      "[Information]\r\nMessage1=Vornik Setup 98 UnSetup(UnInstall) Initialize File\r\n"
      "Message2=！！！　警告　！！！\r\n"
      "Message3=このファイルをエディタなどで書き換えたり，削除しないでください．\r\n"
      "Message4=書き換えた場合，アンセットアップ動作の保証はできません．\r\n";
  // Sections come in a fixed order. DeleteFile lists the record itself last, after the copied
  // files, and keeps the /S/R flags of File2. RestoreRelate holds the type that .smp had before
  // the run.
  EXPECT_EQ(Record(), info +
                          "[Title]\r\nUnSetup=Sample\r\n"
                          "[SetupFolder]\r\nFolder=C:\\Program Files\\Sample\\\r\n"
                          "[DeleteFolder]\r\nFolder1=C:\\Program Files\\Sample\\Data\\\r\n"
                          "[DeleteFile]\r\nFile1=C:\\Program Files\\Sample\\SAMPLE.EXE\r\n"
                          "File2=C:\\WINDOWS\\SYSTEM\\SMPLIB.DLL,/S/R\r\n"
                          "File3=C:\\Program Files\\Sample\\UNSETUP.INI\r\n"
                          "[DeleteShortCut]\r\nFile1=C:\\WINDOWS\\Start Menu\\Programs\\Sample.lnk\r\n"
                          "[RestoreRelate]\r\nKey1=smp,smpfile\r\n"
                          "[UnSetupOption]\r\nCheckBox=1,0,0,0\r\n"
                          "[UnSetupRegistryKey]\r\nKey=SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sample\r\n"
                          "[ProgramID]\r\nID=SAMPLE01\r\n");

  // Checks the side effects of every script section, one per section.
  EXPECT_EQ(machine().readFile(kApp + "SAMPLE.EXE"), "exe");
  EXPECT_TRUE(machine().folderExists(kApp + "Data"));
  EXPECT_TRUE(machine().fileExists("C:\\WINDOWS\\Start Menu\\Programs\\Sample.lnk"));
  // (Pdd) drops the trailing backslash of (App), so Path ends in "Sample" with no "\".
  EXPECT_EQ(RegValue(RegRoot::LocalMachine, "SOFTWARE\\Maker\\App", "Path"), plat::RegValue::string("C:\\Program Files\\Sample"));
  EXPECT_EQ(ReadProfileValue("Options", "Path", "", "C:\\WINDOWS\\APP.INI"), kApp);
  // The association moves .smp to a new type named <ext>_auto_file; the earlier type survives only
  // in the record.
  EXPECT_EQ(RegValue(RegRoot::ClassesRoot, ".smp", ""), plat::RegValue::string("smp_auto_file"));
  EXPECT_EQ(RegValue(RegRoot::ClassesRoot, "smp_auto_file\\shell\\open\\command", ""),
            plat::RegValue::string("\"C:\\Program Files\\Sample\\SAMPLE.EXE\" %1"));
  EXPECT_EQ(RegValue(RegRoot::ClassesRoot, "smp_auto_file\\DefaultIcon", ""),
            plat::RegValue::string("C:\\Program Files\\Sample\\SAMPLE.EXE,0"));
  // The uninstall entry quotes the record path, which holds a space.
  EXPECT_EQ(RegValue(RegRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sample", "UninstallString"),
            plat::RegValue::string("C:\\WINDOWS\\UNVOSET.EXE \"C:\\Program Files\\Sample\\UNSETUP.INI\""));
  // The uninstaller is a copy of SETUP.EXE from the medium, as Prepare put it there.
  EXPECT_EQ(machine().readFile("C:\\WINDOWS\\UNVOSET.EXE"), "setup program");
  // The program ID section in VOSET98.INI stores the setup folder.
  EXPECT_EQ(ReadProfileValue("SAMPLE01", "Folder", "", "C:\\WINDOWS\\VOSET98.INI"), kApp);
  auto done = boxes.captioned("完了");
  ASSERT_EQ(done.size(), 1u);
  // Completion text for a run that registered an uninstall entry; compare SetupOnlyTitleInAnyCase,
  // where the second part is missing.
  EXPECT_EQ(done[0].text,
            "セットアップが完了しました．\r\rプログラムのアンセットアップ(アンインストール)は，\r「アプリケーションの追加と削除」から行ってください．");
  // State of the windows at the end of a complete run: back window enabled, status closed, modal
  // result 1, abort disabled.
  EXPECT_TRUE(windows.backEnabled);
  EXPECT_TRUE(windows.statusClosed);
  EXPECT_EQ(windows.modalResult, 1);
  EXPECT_TRUE(windows.prepared);
  EXPECT_FALSE(windows.abortEnabled);
}

// The script needs 4 + 5 + 1 = 10 bytes. The table checks the edge: 11 free passes with no
// question, and exactly 10 free already counts as short.
TEST_F(InstallRunTest, FreeSpaceCheck) {
  // One case per free-space situation; each runs on a fresh machine.
  struct Case {
    const char* name;
    std::uint64_t freeBytes;
    bool unknown;
    int answer;
    // Checked with *c.question, so an empty string means the question must not appear.
    const char* question;  // "" when no question
    bool stops;
  } cases[] = {
      {"greater", 11, false, 0, "", false},
      {"equal", 10, false, mb::kIdYes,
       "ディスクの空き容量が不足しているため，エラーになる可能性があります．\rこのままセットアップを続行しますか？", false},
      {"unknown", 0, true, mb::kIdYes,
       "ディスクの空き容量取得関数が失敗しました．\rセットアップに必要なディスク容量は 10 Byteです．\r"
       "空き容量があるようであれば，セットアップを続行してください．\r\rセットアップを続行しますか？",
       false},
      {"no", 5, false, mb::kIdNo,
       "ディスクの空き容量が不足しているため，エラーになる可能性があります．\rこのままセットアップを続行しますか？", true},
  };
  // A single test body drives every case; SCOPED_TRACE names the failing one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // FreshMachine also resets boxes and windows, so answers queued for one case don't leak into
    // the next.
    FreshMachine();
    // 4 + 5 bytes, and an empty file that counts 1.
    machine().putMedium("D:\\", {{"A.TXT", "aaaa"}, {"B.TXT", "bbbbb"}, {"C.TXT", ""}});
    // Drive C gets the free bytes set just below; the setup folder is on C.
    Script("[CopyFile]\r\nFile1=(App)A.TXT\r\nFile2=(App)B.TXT\r\nFile3=(App)C.TXT\r\n");
    // Free space is set per drive letter on the machine layout.
    machine().layout().freeBytes['C'] = c.freeBytes;
    // Both ways of asking for free space fail, so the run cannot learn it and asks with the
    // required size instead.
    if (c.unknown) {
      machine().addFault({plat::Op::FreeSpaceExtended, "", 1, plat::err::kNotReady, true});
      machine().addFault({plat::Op::FreeSpaceClusters, "", 1, plat::err::kNotReady, true});
    }
    // Case "greater" queues no answer, since no question comes.
    if (c.answer) boxes.answer({c.answer});
    Run();
    auto asked = boxes.captioned("空き容量不足");
    // Each question case expects exactly one box with the exact text and Yes/No flags.
    if (*c.question) {
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0].text, c.question);
      EXPECT_EQ(asked[0].flags, mb::kYesNo | mb::kIconQuestion);
    } else {
      EXPECT_TRUE(asked.empty());
    }
    // The stop box appears only when the user answers No to the space question.
    auto stop = boxes.captioned("セットアップ中止");
    EXPECT_EQ(stop.size(), c.stops ? 1u : 0u);
    // On a stop nothing has been copied, the status window stays open and the back window is
    // enabled again.
    if (c.stops) {
      EXPECT_EQ(stop[0].text, kCannot);
      EXPECT_EQ(stop[0].flags, mb::kOk | mb::kIconStop);
      EXPECT_TRUE(windows.backEnabled);
      EXPECT_EQ(windows.modalResult, 1);
      EXPECT_FALSE(windows.statusClosed);
      EXPECT_FALSE(machine().fileExists(kApp + "A.TXT"));
    } else {
      EXPECT_TRUE(machine().fileExists(kApp + "C.TXT"));
    }
  }
}

// B.TXT is missing and there is no File4, so File5 is never read. The run counts 3 entries and
// skips the space check even though drive C has 0 bytes free.
TEST_F(InstallRunTest, MissingSourceOrLaterDiskSkipsTheSpaceCheckAndCountsByEntries) {
  // B.TXT is deliberately left off the medium.
  machine().putMedium("D:\\", {{"A.TXT", "a"}, {"C.TXT", "c"}});
  // Zero free bytes would raise the space question if the check ran.
  machine().layout().freeBytes['C'] = 0;
  Script("[CopyFile]\r\nFile1=(App)A.TXT\r\nFile2=(App)B.TXT\r\nFile3=(App)C.TXT\r\nFile5=(App)E.TXT\r\n");
  Run();
  // No space-check message at all, not just no question.
  EXPECT_EQ(windows.CountMessages("ディスクの空き容量をチェック"), 0);
  // With one source missing, progress goes by entries (1, 2, 3 of 3) instead of bytes.
  EXPECT_EQ(windows.labels, (std::vector<std::string>{"33%(1/3)", "66%(2/3)", "100%(3/3)"}));
  // The missing file shows a skip message naming its target.
  EXPECT_EQ(windows.CountMessages("ファイルが存在しないためコピーをスキップしています．．．\rSkipping -> " + kApp + "B.TXT"), 1);
  auto warn = boxes.captioned("警告");
  ASSERT_EQ(warn.size(), 1u);
  // The warning offers the failure details; the Yes answer from Prepare shows them, which fills
  // windows.details.
  EXPECT_EQ(warn[0].text, "フォルダの作成・ファイルのコピーで，一部の処理が失敗しました．\r詳細を表示しますか？");
  // The log names the source path, since the source is what was missing.
  EXPECT_EQ(windows.details, "<File> D:\\B.TXT\r\nコピー元のファイルが見つかりません．\r\n\r\n");
  // The missing file takes no slot: C.TXT becomes File2 and the record itself File3.
  EXPECT_NE(Record().find("File1=" + kApp + "A.TXT\r\nFile2=" + kApp + "C.TXT\r\nFile3=" + kApp + "UNSETUP.INI\r\n"),
            std::string::npos);
}

// The setup folder does not exist here: the run asks before creating it. No, or a failed creation,
// stops the run with no record.
TEST_F(InstallRunTest, SetupFolderQuestionAndFailure) {
  struct Case {
    const char* name;
    int answer;
    bool failCreate;
    // created: whether the deep folder exists afterwards; stops: whether the stop box appears and
    // no record is written.
    bool created, stops;
  } cases[] = {{"yes", mb::kIdYes, false, true, false},
               {"no", mb::kIdNo, false, false, true},
               {"creation fails", mb::kIdYes, true, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshMachine();
    // A deep path with a non-ASCII part, so the folder and its parents are all created.
    windows.folder = "C:\\New\\表\\Deep";
    // An empty copy section keeps the run short; the record is still written when the run goes on.
    Script("[CopyFile]\r\n");
    boxes.answer({c.answer});
    // The fault hits directory creation on paths containing "New", the first missing level.
    if (c.failCreate) machine().addFault({plat::Op::CreateDirectory, "New", 1, plat::err::kAccessDenied, true});
    Run();
    auto asked = boxes.captioned("フォルダ作成");
    ASSERT_EQ(asked.size(), 1u);
    // The question shows the path with a trailing backslash added.
    EXPECT_EQ(asked[0].text, "C:\\New\\表\\Deep\\\r\rこのフォルダは存在しません．作成してもよろしいですか？");
    EXPECT_EQ(machine().folderExists("C:\\New\\表\\Deep"), c.created);
    // A failed creation shows the fatal error box; a refusal ("no") shows only the stop box.
    EXPECT_EQ(boxes.captioned("致命的エラー").size(), c.failCreate ? 1u : 0u);
    EXPECT_EQ(boxes.captioned("セットアップ中止").size(), c.stops ? 1u : 0u);
    // The record appears inside the new folder only when the run went on.
    EXPECT_EQ(machine().fileExists("C:\\New\\表\\Deep\\UNSETUP.INI"), !c.stops);
    if (!c.stops) {
      // The setup drive comes from the chosen folder's root.
      EXPECT_EQ(G().folders.SetupDrive, "C:\\");
    }
  }
}

// File forms: "source|target" renames, /S counts a shared file, /W and /R are kept as flags, and a
// lower-case (dch) marker is not taken as a disk change.
TEST_F(InstallRunTest, CopyFormsAndFlags) {
  machine().putMedium("D:\\", {{"PLAIN.TXT", "p"}, {"SHARED.DLL", "s"}, {"THREE.DLL", "t"}});
  machine().putFolder("C:\\WINDOWS\\SYSTEM");
  // File2 targets the system folder, File3 the setup folder, File4 has the marker in lower case.
  Script("[CopyFile]\r\nFile1=(App)PLAIN.TXT|RENAMED.TXT\r\nFile2=(Win)SYSTEM\\SHARED.DLL,/S\r\n"
         "File3=(App)THREE.DLL,/S/W/R\r\nFile4=(dch)(App)PLAIN.TXT\r\n");
  Run();
  // The target takes the name after "|"; the source name is not used.
  EXPECT_EQ(machine().readFile(kApp + "RENAMED.TXT"), "p");
  // /S counts the file under SharedDLLs as a DWORD keyed by its full target path.
  EXPECT_EQ(RegValue(RegRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs",
                     "C:\\WINDOWS\\SYSTEM\\SHARED.DLL"),
            plat::RegValue::dword(1));
  // /S still counts the file when /W and /R are also given.
  EXPECT_EQ(RegValue(RegRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs", kApp + "THREE.DLL"),
            plat::RegValue::dword(1));
  // "/R" registers: the stand-in file is no component, which the registration reports.
  EXPECT_FALSE(boxes.captioned("OCX/DLL登録エラー").empty());
  // A marker in small letters asks for no disk; its path does not exist.
  EXPECT_TRUE(boxes.captioned("ディスク交換").empty());
  // Each DeleteFile value is the target path plus the flags as written; File4 is the record
  // itself, because the (dch) copy failed and was not recorded.
  EXPECT_EQ(RecordValue("DeleteFile", "File1"), kApp + "RENAMED.TXT");
  EXPECT_EQ(RecordValue("DeleteFile", "File2"), "C:\\WINDOWS\\SYSTEM\\SHARED.DLL,/S");
  EXPECT_EQ(RecordValue("DeleteFile", "File3"), kApp + "THREE.DLL,/S/W/R");
  EXPECT_EQ(RecordValue("DeleteFile", "File4"), kApp + "UNSETUP.INI");
  // The failed (dch) entry is logged first, with the marker left in its path.
  EXPECT_EQ(windows.details.rfind("<File> (dch)" + kApp + "PLAIN.TXT\r\n", 0), 0u) << windows.details;
}

// Expansion of compressed sources, including one made by an outside tool with real
// back-references, so the decoder is not only tested on literal-only data from Szdd.
TEST_F(InstallRunTest, CompressedSourcesAreExpanded) {
  // Two made by Szdd, and one made by a third-party compressor (Debian's mscompress), with
  // back-references, after the conventional rename: NAME.EXT_ becomes NAME.EX_ with the last
  // character in byte 9.
  const std::string text = "hello hello hello hello, compressed by another program";
  std::string third;
  {
    // Works in a host folder of the test's own, which is removed with the machine.
    std::string dir = hostFolder() + "/msc";
    std::filesystem::create_directories(dir);
    FILE* f = std::fopen((dir + "/C.DAT").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    // Runs mscompress from the host's command line; the test fails if the tool is missing. The
    // tool writes C.DAT_ beside the input.
    ASSERT_EQ(std::system(("cd '" + dir + "' && mscompress C.DAT > /dev/null 2>&1").c_str()), 0) << "mscompress missing";
    f = std::fopen((dir + "/C.DAT_").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buf[4096];
    // The output is short, so one 4096-byte read holds it all.
    std::size_t n = std::fread(buf, 1, sizeof buf, f);
    std::fclose(f);
    third.assign(buf, n);
    ASSERT_GT(third.size(), 10u);
    // Stores 'T' as the last character, so C.DA_ expands to C.DAT.
    third[9] = 'T';
  }
  // The lower-case b.tx_ with a stored 't' checks how name case comes out: the record shows B.TXT.
  machine().putMedium("D:\\", {{"A.EX_", Szdd("program!", 'E')}, {"b.tx_", Szdd("text", 't')}, {"C.DA_", third}});
  // File1 names its target, so the stored last character is not used for it; File2 and File3 take
  // their names from the stored character.
  Script("[CopyFile]\r\nFile1=(App)A.EX_|A.EXE\r\nFile2=(App)b.tx_\r\nFile3=(App)C.DA_\r\n");
  Run();
  EXPECT_EQ(machine().readFile(kApp + "A.EXE"), "program!");
  EXPECT_EQ(machine().readFile(kApp + "B.TXT"), "text");
  EXPECT_EQ(machine().readFile(kApp + "C.DAT"), text);
  // The temporary expanded copy is deleted after the copy.
  EXPECT_FALSE(machine().exists("C:\\WINDOWS\\TEMP\\EXPAND.VST"));
  // The record holds the expanded name, not the compressed one.
  EXPECT_EQ(RecordValue("DeleteFile", "File2"), kApp + "B.TXT");
}

// An expansion that fails (damaged data) is a failed copy: logged, not installed, not recorded.
// A compressed name without a stored last character (Debian's mscompress leaves byte 9 empty)
// loses its "_", as the system's GetExpandedName has it.
TEST_F(InstallRunTest, FailedExpansionIsLoggedAndTheStoredNameRuleHolds) {
  // Dropping the last 3 bytes leaves the data shorter than the size in the header, so expansion
  // fails.
  std::string damaged = Szdd("program text", 'E');
  damaged.resize(damaged.size() - 3);
  // WORDS.DAT_ stores a zero as its last character, so its name only loses the trailing "_".
  machine().putMedium("D:\\", {{"BAD.EX_", damaged}, {"WORDS.DAT_", Szdd("words", '\0')}, {"OK.TX_", Szdd("ok", 'T')}});
  Script("[CopyFile]\r\nFile1=(App)BAD.EX_\r\nFile2=(App)WORDS.DAT_\r\nFile3=(App)OK.TX_\r\n");
  Run();
  EXPECT_FALSE(machine().exists(kApp + "BAD.EXE"));
  // The failure is logged under the expanded target name.
  EXPECT_EQ(windows.details.substr(0, ("<File> " + kApp + "BAD.EXE\r\n").size()), "<File> " + kApp + "BAD.EXE\r\n");
  EXPECT_EQ(machine().readFile(kApp + "WORDS.DAT"), "words");
  EXPECT_EQ(machine().readFile(kApp + "OK.TXT"), "ok");
  // The failed file takes no record slot, so WORDS.DAT is File1.
  EXPECT_EQ(RecordValue("DeleteFile", "File1"), kApp + "WORDS.DAT");
  EXPECT_EQ(RecordValue("DeleteFile", "File2"), kApp + "OK.TXT");
  EXPECT_EQ(RecordValue("DeleteFile", "File3"), kApp + "UNSETUP.INI");
  // The temporary file is removed even after a failed expansion.
  EXPECT_FALSE(machine().exists("C:\\WINDOWS\\TEMP\\EXPAND.VST"));
}

// The expanded copy and the final target travel apart: a comma in the temporary folder's name
// is part of a path, not a separator.
TEST_F(InstallRunTest, CompressedSourceThroughATemporaryFolderWithAComma) {
  // The run reads the temporary folder from the globals; the comma sits inside a folder name.
  G().folders.TempFolder = "C:\\WINDOWS\\TEMP,1\\";
  // The folder must exist on the machine as well.
  machine().putFolder("C:\\WINDOWS\\TEMP,1");
  machine().putMedium("D:\\", {{"A.EX_", Szdd("program!", 'E')}, {"B.TX_", Szdd("text", 'T')}});
  Script("[CopyFile]\r\nFile1=(App)A.EX_|A.EXE\r\nFile2=(App)B.TX_\r\n");
  Run();
  EXPECT_EQ(machine().readFile(kApp + "A.EXE"), "program!");
  EXPECT_EQ(machine().readFile(kApp + "B.TXT"), "text");
  // The temporary file in the comma folder is gone afterwards too.
  EXPECT_FALSE(machine().exists("C:\\WINDOWS\\TEMP,1\\EXPAND.VST"));
}

// With the option off, each existing target asks, and /W copies even after No. With it on, only
// older targets are replaced unless /W is given.
TEST_F(InstallRunTest, OverwriteRules) {
  // One second is 10000000 ticks (see the case comment below), so newer is one hour after older.
  const plat::FileTime older = 130000000000000000ull, newer = older + 10000000ull * 3600;
  struct Case {
    const char* name;
    bool option;
    int answer;
    const char* flags;
    plat::FileTime targetTime;
    bool readOnly;
    // Expected content of the target afterwards: "old" kept, "new" copied.
    std::string result;
  } cases[] = {
      {"option off, No keeps", false, mb::kIdNo, "", older, false, "old"},
      {"option off, Yes copies", false, mb::kIdYes, "", newer, false, "new"},
      {"option off, No with /W copies", false, mb::kIdNo, ",/W", newer, false, "new"},
      {"newer target kept", true, 0, "", newer, false, "old"},
      // One second older, but within the same two-second step of the DOS time.
      {"same two-second step kept", true, 0, "", older, false, "old"},
      {"older target replaced", true, 0, "", older - 10000000ull * 4, false, "new"},
      {"newer target with /W replaced", true, 0, ",/W", newer, false, "new"},
      {"read-only target replaced", true, 0, "", older - 10000000ull * 4, true, "new"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshMachine();
    machine().putMedium("D:\\", {{"F.TXT", "new"}});
    machine().putFile(kApp + "F.TXT", "old");
    // The source is always older + 1 second, and each case sets the target time against it.
    ASSERT_EQ(sys().files.setLastWriteTime("D:\\F.TXT", older + 10000000ull), 0u);
    ASSERT_EQ(sys().files.setLastWriteTime(kApp + "F.TXT", c.targetTime), 0u);
    if (c.readOnly) {
      // A read-only target does not stop the replacement in the last case.
      ASSERT_EQ(sys().files.setAttributes(kApp + "F.TXT", plat::attr::kReadOnly), 0u);
    }
    // windows.overwrite is the option in the windows; when true, no overwrite question is shown.
    windows.overwrite = c.option;
    if (c.answer) boxes.answer({c.answer});
    // c.flags is appended to the entry, so ",/W" makes File1=(App)F.TXT,/W.
    Script(std::string("[CopyFile]\r\nFile1=(App)F.TXT") + c.flags + "\r\n");
    Run();
    EXPECT_EQ(machine().readFile(kApp + "F.TXT"), c.result);
    auto asked = boxes.captioned("上書き確認");
    // The question appears exactly once when the option is off, never when on.
    EXPECT_EQ(asked.size(), c.option ? 0u : 1u);
    if (!asked.empty()) {
      EXPECT_EQ(asked[0].text, kApp + "F.TXT\r\rこのファイルは既に存在します．\r上書きしてもよろしいですか？");
    }
    // The recorded value includes the flags.
    EXPECT_EQ(RecordValue("DeleteFile", "File1"), kApp + "F.TXT" + c.flags);  // kept files are recorded too
    // Keeping a file is no failure, so no warning box.
    EXPECT_TRUE(boxes.captioned("警告").empty());
  }
}

// (Dch) asks for the second disk until the file appears or the user cancels. Cancel ends the run
// with a fatal error and no record.
TEST_F(InstallRunTest, DiskChangeRepeatsUntilTheFileIsThereOrCancel) {
  machine().putMedium("D:\\", {{"ONE.TXT", "1"}});
  Script("[CopyFile]\r\nFile1=(App)ONE.TXT\r\nFile2=(Dch)(App)TWO.TXT\r\n");
  // Prepare's kApp exists, so all three answers go to the disk question: OK, OK, then Cancel.
  boxes.answer({mb::kIdOk, mb::kIdOk, mb::kIdCancel});
  Run();
  auto asked = boxes.captioned("ディスク交換");
  // The question repeats while TWO.TXT is still missing: three asks for three answers.
  ASSERT_EQ(asked.size(), 3u);
  for (const auto& b : asked) {
    EXPECT_EQ(b.text, "2枚目のディスクに交換してください．");
    EXPECT_EQ(b.flags, mb::kOkCancel | mb::kIconInformation);
  }
  auto fatal = boxes.captioned("致命的エラー");
  ASSERT_EQ(fatal.size(), 1u);
  EXPECT_EQ(fatal[0].text, kCannot);
  EXPECT_EQ(windows.modalResult, 1);
  // A cancel here leaves no record, though ONE.TXT was already copied.
  EXPECT_FALSE(RecordExists());

  // The disk arrives after one question.
  FreshMachine();
  machine().putMedium("D:\\", {{"ONE.TXT", "1"}});
  Script("[CopyFile]\r\nFile1=(App)ONE.TXT\r\nFile2=(Dch)(App)TWO.TXT\r\n");
  boxes.whenShown([this](const testsupport::Box& b) {
    if (b.caption == "ディスク交換" && !machine().fileExists("D:\\TWO.TXT")) machine().putFile("D:\\TWO.TXT", "2");
  });
  // The first OK answers the disk question; the file is then present, so the copy goes ahead.
  boxes.answer({mb::kIdOk, mb::kIdOk});
  Run();
  EXPECT_EQ(machine().readFile(kApp + "TWO.TXT"), "2");
}

// Progress counts bytes: a 100, a 200 and an empty file.
TEST_F(InstallRunTest, ProgressBySize) {
  machine().putMedium("D:\\", {{"A.TXT", std::string(100, 'a')}, {"B.TXT", std::string(200, 'b')}, {"C.TXT", ""}});
  Script("[CopyFile]\r\nFile1=(App)A.TXT\r\nFile2=(App)B.TXT\r\nFile3=(App)C.TXT\r\n");
  Run();
  // 100, 300 and 301 of 301 bytes (the empty file counts one).
  EXPECT_EQ(windows.labels, (std::vector<std::string>{"33%(1/3)", "99%(2/3)", "100%(3/3)"}));
}

// (Dsk) is skipped when the desktop choice is off. A relative name goes under the programs folder,
// a missing working folder falls back to the target's folder, a ready .lnk is copied, and ".lnk"
// is not added twice.
TEST_F(InstallRunTest, Shortcuts) {
  machine().putMedium("D:\\", {{"VIEW.EXE", "v"}, {"READY.LNK", "ready-made"}});
  // windows.boxes[0] is the desktop-shortcut choice read by the run.
  windows.boxes[0] = false;  // no desktop shortcuts
  // Make1 has no name; Make3 passes "/s" as the arguments and names a working folder that doesn't
  // exist.
  Script("[CopyFile]\r\nFile1=(App)VIEW.EXE\r\nFile2=(App)READY.LNK\r\n"
         "[ShortCut]\r\nMake1=(App)VIEW.EXE\r\n"
         "Make2=(App)VIEW.EXE\r\nName2=(Dsk)Viewer,(App)\r\n"
         "Make3=(App)VIEW.EXE,/s\r\nName3=Tools\\Viewer,C:\\NOWHERE\r\n"
         "Make4=(App)VIEW.EXE\r\nName4=(Smn)Viewer\r\n"
         "Make5=(App)READY.LNK\r\nName5=(Sta)Ready\r\n"
         "Make6=(App)VIEW.EXE\r\nName6=(Sup)Viewer.lnk\r\n");
  Run();
  // ProgramsFolder is where (Sta) and relative names are placed.
  const std::string sta = G().folders.ProgramsFolder;
  plat::ShellLinkData link;
  // With no name, the link is named after the target's file name plus ".lnk".
  ASSERT_EQ(sys().shell.readShellLink(sta + "VIEW.EXE.lnk", link), 0u);
  EXPECT_EQ(link.target, kApp + "VIEW.EXE");
  EXPECT_EQ(link.workingDirectory, kApp);
  // No desktop link, since the choice is off.
  EXPECT_FALSE(machine().exists(G().folders.DesktopFolder + "Viewer.lnk"));
  ASSERT_EQ(sys().shell.readShellLink(sta + "Tools\\Viewer.lnk", link), 0u);
  EXPECT_EQ(link.arguments, "/s");
  // C:\NOWHERE does not exist, so the link gets the target's folder.
  EXPECT_EQ(link.workingDirectory, kApp);  // the named folder does not exist
  EXPECT_TRUE(machine().fileExists(G().folders.StartMenuFolder + "Viewer.lnk"));
  // A source that is already a link is copied as it is, not wrapped in a new link.
  EXPECT_EQ(machine().readFile(sta + "Ready.lnk"), "ready-made");
  EXPECT_TRUE(machine().fileExists(G().folders.StartupFolder + "Viewer.lnk"));
  // Record slots are compacted: with the desktop link skipped, the startup link lands in File5,
  // and File6 is empty.
  EXPECT_EQ(RecordValue("DeleteShortCut", "File1"), sta + "VIEW.EXE.lnk");
  EXPECT_EQ(RecordValue("DeleteShortCut", "File2"), sta + "Tools\\Viewer.lnk");
  EXPECT_EQ(RecordValue("DeleteShortCut", "File5"), G().folders.StartupFolder + "Viewer.lnk");
  EXPECT_EQ(RecordValue("DeleteShortCut", "File6"), "");
}

// Value types (Str, Dwd, Exp, Bin, Int, plain), root prefixes, a key with no root, a broken binary
// value, and a gap in the numbering that ends the section.
TEST_F(InstallRunTest, RegistryValues) {
  // Key10 follows a missing Key9, so it is never read.
  Script("[Registry]\r\n"
         "Key1=(Local)SOFTWARE\\Maker\\App\\\r\nName1=Path\r\nValue1=(Str)(App)(Pdd)\r\n"
         "Key2=SOFTWARE\\Maker\r\nName2=N\r\nValue2=(Dwd)12x\r\n"
         "Key3=(Cuser)SOFTWARE\\Maker\r\nName3=Plain\r\nValue3=hello\r\n"
         "Key4=(Class)Maker.Doc\r\nValue4=(Str)Doc\r\n"
         "Key5=(Users)X\r\nName5=E\r\nValue5=(Exp)%WINDIR%\\x\r\n"
         "Key6=SOFTWARE\\Maker\r\nName6=B\r\nValue6=(Bin)01 ff 7A\r\n"
         "Key7=SOFTWARE\\Maker\r\nName7=I\r\nValue7=(Int)42\r\n"
         "Key8=SOFTWARE\\Maker\r\nName8=Bad\r\nValue8=(Bin)0g\r\n"
         "Key10=SOFTWARE\\Never\r\nName10=x\r\nValue10=y\r\n");
  // Registry writes go through sys().registry and are read back with RegValue.
  Run();
  // (Pdd) drops the trailing backslash, so Path is kApp without its last character.
  EXPECT_EQ(RegValue(RegRoot::LocalMachine, "SOFTWARE\\Maker\\App", "Path"), plat::RegValue::string(kApp.substr(0, kApp.size() - 1)));
  // A key without a root prefix goes to CurrentUser. "12x" becomes 0, not 12.
  EXPECT_EQ(RegValue(RegRoot::CurrentUser, "SOFTWARE\\Maker", "N"), plat::RegValue::dword(0));
  EXPECT_EQ(RegValue(RegRoot::CurrentUser, "SOFTWARE\\Maker", "Plain"), plat::RegValue::string("hello"));
  EXPECT_EQ(RegValue(RegRoot::ClassesRoot, "Maker.Doc", ""), plat::RegValue::string("Doc"));
  // (Exp) keeps %WINDIR% unexpanded and stores it as an expandable string.
  EXPECT_EQ(RegValue(RegRoot::Users, "X", "E"), plat::RegValue::string("%WINDIR%\\x", plat::regtype::kExpandString));
  // Hex pairs separated by spaces become bytes, in either letter case.
  EXPECT_EQ(RegValue(RegRoot::CurrentUser, "SOFTWARE\\Maker", "B"), (plat::RegValue{plat::regtype::kBinary, "\x01\xff\x7a"}));
  EXPECT_EQ(RegValue(RegRoot::CurrentUser, "SOFTWARE\\Maker", "I"), plat::RegValue::dword(42));
  // Confirms that the numbering gap before Key10 ends the section.
  EXPECT_FALSE(sys().registry.keyExists(RegRoot::CurrentUser, "SOFTWARE\\Never"));
  // Eight messages for Key1 to Key8, the broken one included.
  EXPECT_EQ(windows.CountMessages("レジストリを設定しています．．．"), 8);
  // A broken binary notation writes nothing and is reported.
  EXPECT_EQ(RegValue(RegRoot::CurrentUser, "SOFTWARE\\Maker", "Bad").type, plat::regtype::kNone);
  // The log names the root, the key and the value name.
  EXPECT_EQ(windows.details, "<Registry> HKEY_CURRENT_USER\\SOFTWARE\\Maker : Bad\r\nバイナリ値の書式が正しくありません．\r\n\r\n");
}

// Each association is asked for, and the record keeps the earlier type of each extension once.
// Earlier record slots come first, extensions compare without case, and a second install keeps the
// first saved type.
TEST_F(InstallRunTest, Associations) {
  ASSERT_EQ(sys().registry.createKey(RegRoot::ClassesRoot, ".txt"), 0u);
  ASSERT_EQ(sys().registry.writeValue(RegRoot::ClassesRoot, ".txt", "", plat::RegValue::string("txtfile")), 0u);
  // An earlier record in the setup folder, with one saved association, is merged in.
  machine().putFile(kApp + "UNSETUP.INI", "[RestoreRelate]\r\nKey1=old,oldfile\r\n");
  // The entries start at Name2, and Name4 is missing, yet all five are asked.
  Script("[Relate]\r\nName2=abc,Book\r\nFile2=open,(App)VIEW.EXE,%1,0\r\n"
         "Name3=no\r\nFile3=open,(App)VIEW.EXE,0\r\n"
         "Name5=txt\r\nFile5=open,(App)VIEW.EXE,%1,1\r\n"
         "Name6=OLD\r\nFile6=open,(App)VIEW.EXE,0\r\n"
         "Name7=xt\r\nFile7=open,(App)VIEW.EXE,0\r\n");
  // .xt exists with its own type before the run.
  ASSERT_EQ(sys().registry.createKey(RegRoot::ClassesRoot, ".xt"), 0u);
  ASSERT_EQ(sys().registry.writeValue(RegRoot::ClassesRoot, ".xt", "", plat::RegValue::string("xtfile")), 0u);
  // Answers in entry order: abc Yes, no No, txt Yes, OLD Yes, xt Yes.
  boxes.answer({mb::kIdYes, mb::kIdNo, mb::kIdYes, mb::kIdYes, mb::kIdYes});
  Run();
  auto asked = boxes.captioned("関連付けの確認");
  ASSERT_EQ(asked.size(), 5u);
  EXPECT_EQ(asked[0].text, "拡張子 *.abc を\r" + kApp + "VIEW.EXE\rに関連付けします．よろしいですか？");
  EXPECT_EQ(RegValue(RegRoot::ClassesRoot, "abc_auto_file", ""), plat::RegValue::string("Book"));
  // Name5 gives no description, so the type is described as "<ext> File".
  EXPECT_EQ(RegValue(RegRoot::ClassesRoot, "txt_auto_file", ""), plat::RegValue::string("txt File"));
  // Refusing an association writes nothing for that extension.
  EXPECT_FALSE(sys().registry.keyExists(RegRoot::ClassesRoot, ".no"));
  EXPECT_EQ(RegValue(RegRoot::ClassesRoot, ".txt", ""), plat::RegValue::string("txt_auto_file"));
  // Earlier slots first, then one per new extension; "OLD" is the same extension as "old".
  EXPECT_EQ(RecordValue("RestoreRelate", "Key1"), "old,oldfile");
  // abc had no type before, so its slot holds an empty type after the comma.
  EXPECT_EQ(RecordValue("RestoreRelate", "Key2"), "abc,");
  EXPECT_EQ(RecordValue("RestoreRelate", "Key3"), "txt,txtfile");
  // "xt" is an extension of its own, though "txt" contains it.
  EXPECT_EQ(RecordValue("RestoreRelate", "Key4"), "xt,xtfile");
  // The "no" entry was refused and adds no slot.
  EXPECT_EQ(RecordValue("RestoreRelate", "Key5"), "");

  // A second install over the same folder keeps the earlier type, not our own.
  boxes.clear();
  windows = ScriptedInstallWindows{};
  boxes.answer({mb::kIdYes, mb::kIdNo, mb::kIdYes, mb::kIdYes, mb::kIdYes});
  Run();
  // txt now points at txt_auto_file, but the record keeps the type saved by the first run.
  EXPECT_EQ(RecordValue("RestoreRelate", "Key3"), "txt,txtfile");
  EXPECT_EQ(RecordValue("RestoreRelate", "Key4"), "xt,xtfile");
  EXPECT_EQ(RecordValue("RestoreRelate", "Key5"), "");
}

// The record holds at most 20 association slots: the earlier one plus e1 to e19. The association
// for e20 is still made.
TEST_F(InstallRunTest, TwentyFirstAssociationIsNotRecorded) {
  std::string relate = "[Relate]\r\n";
  // Twenty associations e1 to e20, none with a description, all to a path that doesn't exist.
  for (int i = 1; i <= 20; ++i)
    relate += "Name" + std::to_string(i) + "=e" + std::to_string(i) + "\r\nFile" + std::to_string(i) + "=open,C:\\V.EXE,0\r\n";
  std::string rec = "[RestoreRelate]\r\nKey1=old,oldfile\r\n";
  machine().putFile(kApp + "UNSETUP.INI", rec);
  Script(relate);
  Run();
  // Slot 1 is the earlier one, so e19 lands in Key20.
  EXPECT_EQ(RecordValue("RestoreRelate", "Key20"), "e19,");
  EXPECT_EQ(Record().find("e20,"), std::string::npos);
  // Registration does not depend on the record having room.
  EXPECT_EQ(RegValue(RegRoot::ClassesRoot, ".e20", ""), plat::RegValue::string("e20_auto_file"));
}

// A reinstall merges the earlier record with the new one. Matching entries are found without case,
// their flags are joined and the new spelling is kept. Earlier entries stay, new ones are added at
// the end, and the old record is backed up.
TEST_F(InstallRunTest, ReinstallMergesTheEarlierRecord) {
  machine().putMedium("D:\\", {{"A.DLL", "a"}, {"B.DLL", "b"}, {"C.TXT", "c"}});
  // An earlier record with b.dll in lower case, the record itself in the middle, and an earlier
  // registry key.
  machine().putFile(kApp + "UNSETUP.INI",
                    "[DeleteFolder]\r\nFolder1=C:\\OLD\\\r\n"
                    "[DeleteFile]\r\nFile1=" + kApp + "A.DLL,/S\r\nFile2=" + kApp + "b.dll,/S\r\nFile3=" + kApp +
                        "UNSETUP.INI\r\nFile4=C:\\OLD\\X.TXT\r\n"
                        "[DeleteShortCut]\r\nFile1=C:\\OLD.lnk\r\n"
                        "[DeleteRegistry]\r\nKey1=(Local)SOFTWARE\\Old\r\n");
  // B.DLL now has /R; C.TXT is new; DeleteRegistry repeats the earlier key and adds a new one.
  Script("[CopyFile]\r\nFile1=(App)A.DLL\r\nFile2=(App)B.DLL,/R\r\nFile3=(App)C.TXT\r\n"
         "[DeleteRegistry]\r\nKey1=(Local)SOFTWARE\\Old\r\nKey2=(Pdd)SOFTWARE\\New\r\n");
  Run();
  EXPECT_EQ(RecordValue("DeleteFolder", "Folder1"), "C:\\OLD\\");
  EXPECT_EQ(RecordValue("DeleteFile", "File1"), kApp + "A.DLL,/S");
  // Same file as the earlier b.dll: the new spelling is kept, and /R joins the earlier /S.
  EXPECT_EQ(RecordValue("DeleteFile", "File2"), kApp + "B.DLL,/R/S");
  EXPECT_EQ(RecordValue("DeleteFile", "File3"), kApp + "UNSETUP.INI");
  EXPECT_EQ(RecordValue("DeleteFile", "File4"), "C:\\OLD\\X.TXT");
  // The new file follows the earlier entries rather than replacing a slot.
  EXPECT_EQ(RecordValue("DeleteFile", "File5"), kApp + "C.TXT");
  EXPECT_EQ(RecordValue("DeleteFile", "File6"), "");
  EXPECT_EQ(RecordValue("DeleteShortCut", "File1"), "C:\\OLD.lnk");
  EXPECT_EQ(RecordValue("DeleteRegistry", "Key1"), "(Local)SOFTWARE\\Old");
  // The repeated key is recorded once; only the new one is added.
  EXPECT_EQ(RecordValue("DeleteRegistry", "Key2"), "(Pdd)SOFTWARE\\New");
  EXPECT_EQ(RecordValue("DeleteRegistry", "Key3"), "");
  // The earlier record is copied to the work folder as UNSETUPB.INI before the merge.
  EXPECT_TRUE(machine().fileExists(G().startup.WorkFolder + "UNSETUPB.INI"));
}

// An uninstall title ending in "Setup Only." in any case leaves the record and the uninstall list
// alone. The VOSET98.INI folder is still written, and the completion text is shorter.
TEST_F(InstallRunTest, SetupOnlyTitleInAnyCase) {
  for (const char* title : {"Tool Setup Only.", "tool setup only."}) {
    SCOPED_TRACE(title);
    FreshMachine();
    G().startup.UnSetupTitle = title;
    machine().putFile(kApp + "UNSETUP.INI", "[Title]\r\nUnSetup=earlier\r\n");
    Script("[CopyFile]\r\n");
    Run();
    // The earlier record is left byte for byte as it was.
    EXPECT_EQ(Record(), "[Title]\r\nUnSetup=earlier\r\n");
    EXPECT_FALSE(sys().registry.keyExists(RegRoot::LocalMachine, std::string("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + title));
    EXPECT_EQ(ReadProfileValue("SAMPLE01", "Folder", "", "C:\\WINDOWS\\VOSET98.INI"), kApp);
    auto done = boxes.captioned("完了");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].text, "セットアップが完了しました．");
  }
}

// Aborting while each phase's text is shown stops before the next step that changes the machine.
// The record, the association and the temporary file are never left behind, and no completion box
// appears.
TEST_F(InstallRunTest, AbortAtEachCheckpoint) {
  const std::string phase2 = "セットアップに必要な容量を調べています．．．";
  const std::string phase4 = "セットアップフォルダをチェックしています．．．";
  struct Case {
    // Compared as a prefix of the message.
    std::string atMessage;  // the user aborts while this text is shown
    // "" means the same as atMessage.
    std::string seenLast;   // the text shown when the run noticed it
    bool folderMade, fileCopied, linkMade, registryWritten, iniWritten;
  } cases[] = {
      {"セットアップの情報を作成しています．．．", phase2, false, false, false, false, false},
      {phase2, phase2, false, false, false, false, false},
      // The space check has no checkpoint: the setup folder phase notices.
      {"ディスクの空き容量をチェックしています．．．", phase4, false, false, false, false, false},
      {"フォルダを作成しています．．．\rCreating -> " + kApp + "Two\\", "", true, false, false, false, false},
      {"ファイルをコピーしています．．．\rCopying -> " + kApp + "A.TXT", "", true, false, false, false, false},
      {"ショートカットを作成しています．．．", "", true, true, false, false, false},
      {"レジストリを設定しています．．．", "", true, true, true, false, false},
      {"Iniファイルを設定しています．．．", "", true, true, true, true, false},
      {"関連付けを設定しています．．．", "", true, true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.atMessage);
    FreshMachine();
    machine().putMedium("D:\\", {{"A.TXT", "a"}});
    // Relate comes last of the sections that change the machine, so no abort case reaches it.
    Script("[Relate]\r\nName1=abc\r\nFile1=open,C:\\V.EXE,0\r\n[MakeFolder]\r\nFolder1=(App)One\r\nFolder2=(App)Two\r\n"
           "[CopyFile]\r\nFile1=(App)A.TXT\r\n[ShortCut]\r\nMake1=(App)A.TXT\r\nName1=(Smn)A\r\n"
           "[Registry]\r\nKey1=SOFTWARE\\Maker\r\nName1=x\r\nValue1=y\r\n[IniFile]\r\nData1=S,K,V,C:\\X.INI\r\n");
    const std::string at = c.atMessage;
    // Disabling the main window is how the scripted windows show an abort; the run checks it at
    // its checkpoints.
    windows.onMessages = [at](ScriptedInstallWindows& w) {
      if (!w.messages.empty() && w.messages.back().compare(0, at.size(), at) == 0) w.mainEnabled = false;
    };
    Run();
    // Aborts in phases 1 and 3 are noticed only at a later checkpoint, so a different text is
    // shown last.
    const std::string last = c.seenLast.empty() ? at : c.seenLast;
    EXPECT_EQ(windows.messages.back().compare(0, last.size(), last), 0) << windows.messages.back();
    EXPECT_EQ(machine().folderExists(kApp + "One"), c.folderMade);
    // Aborting at "Creating -> ...Two\" stops before Two is made, though One exists.
    EXPECT_EQ(machine().folderExists(kApp + "Two"), c.folderMade && at.find("Two") == std::string::npos);
    EXPECT_EQ(machine().fileExists(kApp + "A.TXT"), c.fileCopied);
    EXPECT_EQ(machine().fileExists(G().folders.StartMenuFolder + "A.lnk"), c.linkMade);
    EXPECT_EQ(sys().registry.keyExists(RegRoot::CurrentUser, "SOFTWARE\\Maker"), c.registryWritten);
    EXPECT_EQ(machine().exists("C:\\X.INI"), c.iniWritten);
    // Even the case aborting during the association phase leaves .abc unwritten.
    EXPECT_FALSE(sys().registry.keyExists(RegRoot::ClassesRoot, ".abc"));
    EXPECT_FALSE(RecordExists());
    EXPECT_FALSE(machine().exists("C:\\WINDOWS\\TEMP\\EXPAND.VST"));
    EXPECT_TRUE(boxes.captioned("完了").empty());
  }
}

// The uninstaller is replaced only when the source is strictly newer; equal times keep the target.
TEST_F(InstallRunTest, UninstallerCopiedOnlyWhenNewer) {
  const plat::FileTime t = 130000000000000000ull;
  struct Case {
    const char* name;
    bool hasTarget;
    plat::FileTime targetTime;
    bool replaced;
  } cases[] = {{"missing", false, 0, true}, {"older", true, t - 10000000ull * 60, true}, {"equal", true, t, false},
               {"newer", true, t + 10000000ull * 60, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshMachine();
    ASSERT_EQ(sys().files.setLastWriteTime("D:\\SETUP.EXE", t), 0u);
    if (c.hasTarget) {
      machine().putFile("C:\\WINDOWS\\UNVOSET.EXE", "earlier");
      ASSERT_EQ(sys().files.setLastWriteTime("C:\\WINDOWS\\UNVOSET.EXE", c.targetTime), 0u);
    }
    Script("[CopyFile]\r\n");
    Run();
    EXPECT_EQ(machine().readFile("C:\\WINDOWS\\UNVOSET.EXE"), c.replaced ? "setup program" : "earlier");
  }
}

// Where the uninstaller comes from: SETUP.EXE beside the script, else the copy of the running
// program that start-up made; when neither can give one, the log says so and nothing is entered in
// the system's list of programs (the record is still written).
TEST_F(InstallRunTest, TheUninstallerComesFromSetupExeOrTheProgramsOwnCopy) {
  const std::string uninstaller = "C:\\WINDOWS\\UNVOSET.EXE";
  const std::string entry = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sample";
  const std::string missing = "<SetupFile> " + uninstaller + "\r\nコピー元のファイルが見つかりません．\r\n\r\n";
  struct Case {
    const char* name;
    bool setupOnDisk, ownCopy, earlier, refused;
    // A refused copy leaves no uninstaller, so "placed" is "".
    std::string placed;   // what UNVOSET.EXE holds afterwards ("" = none)
    std::string details;  // the failure log
  } cases[] = {
      {"SETUP.EXE beside the script", true, true, false, false, "setup program", ""},
      {"another name, or a last disk without SETUP.EXE", false, true, false, false, "own copy", ""},
      {"no source, an earlier uninstaller stays", false, false, true, false, "earlier", ""},
      {"no source at all", false, false, false, false, "", missing},
      {"the copy refused", true, true, false, true, "", "<SetupFile> " + uninstaller + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshMachine();
    // Without SETUP.EXE, the program copy in the work folder is the only source.
    if (!c.setupOnDisk) {
      ASSERT_EQ(sys().files.deleteFile("D:\\SETUP.EXE"), 0u);
    }
    if (c.ownCopy) {
      // Start-up keeps this path when it has made a copy of the running program.
      G().startup.ProgramCopy = G().startup.WorkFolder + "SETUP.EXE";
      machine().putFile(G().startup.ProgramCopy, "own copy");
    }
    if (c.earlier) machine().putFile(uninstaller, "earlier");
    // A copy fault hits paths containing "UNVOSET", so only the uninstaller copy fails.
    if (c.refused) machine().addFault(plat::Fault(plat::Op::CopyFile, "UNVOSET", 1, plat::err::kAccessDenied));
    Script("[CopyFile]\r\n");
    Run();
    if (c.placed.empty()) {
      EXPECT_FALSE(machine().fileExists(uninstaller));
    } else {
      EXPECT_EQ(machine().readFile(uninstaller), c.placed);
    }
    // A refused copy is logged by target path, followed by an error text, so only the start of the
    // log is compared.
    EXPECT_EQ(windows.details.substr(0, c.details.size()), c.details);
    EXPECT_EQ(windows.details.empty(), c.details.empty());
    // The uninstall entry is written only when an uninstaller was placed; an earlier one counts.
    EXPECT_EQ(RegValue(RegRoot::LocalMachine, entry, "UninstallString").isString(), !c.placed.empty());
    // In every case the record is still written.
    EXPECT_TRUE(RecordExists());
  }
}

// The values that the system's list of programs shows beside the name; the script's optional
// [Title] keys, and their defaults. "Setup Only." writes none of them.
TEST_F(InstallRunTest, TheUninstallEntryCarriesWhatTheListOfProgramsShows) {
  // The entry sits under the Uninstall list at the uninstall title.
  const std::string entry = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sample";
  // 1500 + 700 = 2200 bytes are copied; GONE.DAT is missing and adds nothing.
  machine().putMedium("D:\\", {{"SAMPLE.EXE", std::string(1500, 'x')}, {"DATA.DAT", std::string(700, 'y')}});
  Script("[Title]\r\nDisplayIcon=(App)SAMPLE.EXE,0\r\nDisplayVersion=1.1.3\r\nPublisher=Pagina\r\n"
         "URLInfoAbout=https://example.org/\r\n"
         "[CopyFile]\r\nFile1=(App)SAMPLE.EXE\r\nFile2=(App)DATA.DAT\r\nFile3=(App)GONE.DAT\r\n");
  // V abbreviates plat::RegValue for the checks.
  Run();
  using V = plat::RegValue;
  EXPECT_EQ(RegValue(RegRoot::LocalMachine, entry, "DisplayName"), V::string("Sample"));
  // InstallLocation keeps the trailing backslash of the setup folder.
  EXPECT_EQ(RegValue(RegRoot::LocalMachine, entry, "InstallLocation"), V::string(kApp));
  // The estimated size is in KB, rounded up: 2200 / 1024 is 2.1, so 3.
  EXPECT_EQ(RegValue(RegRoot::LocalMachine, entry, "EstimatedSize"), V::dword(3));  // 2,200 bytes, rounded up
  EXPECT_EQ(RegValue(RegRoot::LocalMachine, entry, "DisplayIcon"), V::string(kApp + "SAMPLE.EXE,0"));
  // NoModify and NoRepair are always 1.
  EXPECT_EQ(RegValue(RegRoot::LocalMachine, entry, "NoModify"), V::dword(1));
  EXPECT_EQ(RegValue(RegRoot::LocalMachine, entry, "NoRepair"), V::dword(1));
  EXPECT_EQ(RegValue(RegRoot::LocalMachine, entry, "DisplayVersion"), V::string("1.1.3"));
  EXPECT_EQ(RegValue(RegRoot::LocalMachine, entry, "Publisher"), V::string("Pagina"));
  EXPECT_EQ(RegValue(RegRoot::LocalMachine, entry, "URLInfoAbout"), V::string("https://example.org/"));

  // Without the keys: the uninstaller's icon, and no version, publisher or address.
  FreshMachine();
  Script("[CopyFile]\r\n");
  Run();
  // Without DisplayIcon the uninstaller's path is used, with no icon index.
  EXPECT_EQ(RegValue(RegRoot::LocalMachine, entry, "DisplayIcon"), V::string("C:\\WINDOWS\\UNVOSET.EXE"));
  // No files copied gives 0, not 1.
  EXPECT_EQ(RegValue(RegRoot::LocalMachine, entry, "EstimatedSize"), V::dword(0));
  for (const char* name : {"DisplayVersion", "Publisher", "URLInfoAbout"})
    EXPECT_EQ(RegValue(RegRoot::LocalMachine, entry, name).type, plat::regtype::kNone) << name;

  // "Setup Only." registers nothing, so it needs no uninstaller either: none to place is no failure.
  FreshMachine();
  G().startup.UnSetupTitle = "Sample Setup Only.";
  // No source for the uninstaller either, which would be logged in a normal run.
  ASSERT_EQ(sys().files.deleteFile("D:\\SETUP.EXE"), 0u);
  Script("[Title]\r\nPublisher=Pagina\r\n[CopyFile]\r\n");
  Run();
  EXPECT_EQ(windows.details, "");
  EXPECT_FALSE(sys().registry.keyExists(RegRoot::LocalMachine, entry));
  // Dropping 6 characters removes "Sample" from the entry path, leaving the list with its
  // backslash, to which the "Setup Only." title is appended.
  EXPECT_FALSE(sys().registry.keyExists(RegRoot::LocalMachine, entry.substr(0, entry.size() - 6) + "Sample Setup Only."));
}

// A medium downloaded from the Internet: every file carries the mark, and the copies lose it, the
// uninstaller's too.
TEST_F(InstallRunTest, InstalledFilesLoseTheMarkOfTheInternet) {
  // B.TX_ is compressed, so the mark must also be removed from a file that was written by
  // expansion.
  machine().putMedium("D:\\", {{"SAMPLE.EXE", "exe"}, {"B.TX_", Szdd("text", 'T')}});
  // The mark is set on SETUP.EXE too, as the uninstaller's source.
  for (const char* file : {"D:\\SAMPLE.EXE", "D:\\B.TX_", "D:\\SETUP.EXE"}) machine().markFromInternet(file);
  Script("[CopyFile]\r\nFile1=(App)SAMPLE.EXE\r\nFile2=(App)B.TX_\r\n");
  Run();
  // Covers a plain copy, an expanded copy and the uninstaller.
  for (const std::string& file : {kApp + "SAMPLE.EXE", kApp + "B.TXT", std::string("C:\\WINDOWS\\UNVOSET.EXE")}) {
    EXPECT_TRUE(machine().fileExists(file)) << file;
    EXPECT_FALSE(machine().markedFromInternet(file)) << file;
  }
  EXPECT_TRUE(machine().markedFromInternet("D:\\SAMPLE.EXE"));  // the medium stays as it is
}

// The timer is raised once for the whole run and given back at its end, also when it stops early.
TEST_F(InstallRunTest, TheFineTimerLastsExactlyTheRun) {
  // Collects the first argument of each "fineTimer" call in the machine's journal, in order.
  auto timerCalls = [&] {
    std::vector<std::string> calls;
    for (const plat::JournalEntry& j : machine().journal())
      if (j.operation == "fineTimer") calls.push_back(j.arguments.at(0));
    return calls;
  };
  Script("[CopyFile]\r\n");
  Run();
  // A full run: one "on" and one "off".
  EXPECT_EQ(timerCalls(), (std::vector<std::string>{"on", "off"}));

  FreshMachine();
  machine().putMedium("D:\\", {{"A.TXT", "a"}});
  Script("[CopyFile]\r\nFile1=(App)A.TXT\r\n");
  // A message that starts with the copy text triggers the abort.
  windows.onMessages = [](ScriptedInstallWindows& w) {  // the abort button, while a file is copied
    if (w.messages.back().rfind("ファイルをコピー", 0) == 0) w.mainEnabled = false;
  };
  Run();
  // The abort took effect, and the timer was still given back.
  EXPECT_FALSE(RecordExists());
  EXPECT_EQ(timerCalls(), (std::vector<std::string>{"on", "off"}));
}

// An [ExecuteFile] entry after completion. Upper-case WINDOWS_REBOOT requests a restart with no
// completion box; the lower-case form runs as a program name and fails with a warning. A path runs
// with "open", and text after the first comma becomes the parameters.
TEST_F(InstallRunTest, ExecuteFileAndRestart) {
  struct Case {
    const char* entry;
    bool completionBox, restart, warning;
    const char* file;
    // Expected arguments of the "execute" journal entry; "" file means no launch.
    const char* parameters;
  } cases[] = {
      {"WINDOWS_REBOOT", false, true, false, "", ""},
      {"windows_reboot", true, false, true, "windows_reboot", ""},
      {"(App)README.TXT", true, false, false, "C:\\Program Files\\Sample\\README.TXT", ""},
      {"(App)VIEW.EXE,/s \"x y\"", true, false, false, "C:\\Program Files\\Sample\\VIEW.EXE", "/s \"x y\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    FreshMachine();
    // Both targets exist in the setup folder, so the launches of the path entries can succeed.
    machine().putFile(kApp + "README.TXT", "r");
    machine().putFile(kApp + "VIEW.EXE", "v");
    Script(std::string("[ExecuteFile]\r\nFile=") + c.entry + "\r\n");
    Run();
    EXPECT_EQ(boxes.captioned("完了").size(), c.completionBox ? 1u : 0u);
    // RestartRequested is set only for the exact upper-case name.
    EXPECT_EQ(G().startup.RestartRequested, c.restart);
    auto warn = boxes.captioned("警告");
    EXPECT_EQ(warn.size(), c.warning ? 1u : 0u);
    if (c.warning) {
      EXPECT_EQ(warn[0].text,
                "終了後プログラムの起動に失敗しました．\riniファイルの記述ミスの可能性があります．\rプログラム提供者へご報告ください．");
    }
    bool executed = false;
    // Checks every "execute" entry in the journal; none is expected for the reboot and warning
    // cases.
    for (const auto& j : machine().journal()) {
      if (j.operation != "execute") continue;
      executed = true;
      ASSERT_GE(j.arguments.size(), 3u);
      EXPECT_EQ(j.arguments[0], "open");
      EXPECT_EQ(j.arguments[1], c.file);
      // The quotes in the parameters are passed on unchanged.
      EXPECT_EQ(j.arguments[2], c.parameters);
    }
    // Launched only when a file is named and no warning was given.
    EXPECT_EQ(executed, *c.file != 0 && !c.warning);
  }
}

// A folder whose parent is missing fails. The details question decides only whether the log is
// shown; in both cases the run finishes and records nothing for the folder.
TEST_F(InstallRunTest, FailureDetailsYesAndNo) {
  for (int answer : {mb::kIdYes, mb::kIdNo}) {
    SCOPED_TRACE(answer);
    FreshMachine();
    // C:\No does not exist, so creating C:\No\Parent fails with path-not-found.
    Script("[MakeFolder]\r\nFolder1=C:\\No\\Parent\r\n");
    boxes.answer({answer});
    Run();
    EXPECT_EQ(windows.CountMessages("セットアップで一部の処理が失敗しました．"), 1);
    // The folder is logged with a backslash added, followed by the system's error text.
    const std::string log = "<Folder> C:\\No\\Parent\\\r\n" + SystemErrorText(plat::err::kPathNotFound) + "\r\n";
    // No leaves windows.details empty; Yes shows the log.
    EXPECT_EQ(windows.details, answer == mb::kIdYes ? log : "");
    // The failed folder is not recorded for deletion.
    EXPECT_EQ(RecordValue("DeleteFolder", "Folder1"), "");
    EXPECT_EQ(boxes.captioned("完了").size(), 1u);
    EXPECT_TRUE(windows.statusClosed);
  }
}

// Each refused step is logged once and the run goes on: the record is written and the completion
// box is shown.
TEST_F(InstallRunTest, RefusalsAreLoggedAndTheRunStillRecords) {
  struct Case {
    const char* name;
    plat::Fault fault;
    // Expected start of the log; each kind of failure has its own tag and names the key, value or
    // file.
    std::string logStart;
  } cases[] = {
      {"registry key", {plat::Op::CreateKey, "Maker", 1, plat::err::kAccessDenied, true}, "<Registry> HKEY_LOCAL_MACHINE\\SOFTWARE\\Maker\r\n"},
      {"registry value", {plat::Op::WriteValue, "Maker", 1, plat::err::kAccessDenied, true}, "<Registry> HKEY_LOCAL_MACHINE\\SOFTWARE\\Maker : x\r\n"},
      {"shared count", {plat::Op::WriteValue, "SharedDLLs", 1, plat::err::kAccessDenied, true}, "<SharedFile> " + kApp + "S.DLL\r\n"},
      {"shell link", {plat::Op::CreateShellLink, "", 1, plat::err::kAccessDenied, true}, "<ShortCut> "},
      {"uninstall entry", {plat::Op::WriteValue, "Uninstall", 1, plat::err::kAccessDenied, true},
       "<Registry> HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sample\r\n"},
      {"disk full during copy", {plat::Op::CopyFile, "S.DLL", 1, plat::err::kDiskFull, true}, "<File> " + kApp + "S.DLL\r\n"},
      {"locked target", {plat::Op::CopyFile, "S.DLL", 1, plat::err::kSharingViolation, true}, "<File> " + kApp + "S.DLL\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshMachine();
    machine().putMedium("D:\\", {{"S.DLL", "s"}});
    // One script uses all the kinds of steps the faults hit: a shared copy, a shortcut and a
    // registry value.
    Script("[CopyFile]\r\nFile1=(App)S.DLL,/S\r\n[ShortCut]\r\nMake1=(App)S.DLL\r\nName1=(Smn)S\r\n"
           "[Registry]\r\nKey1=(Local)SOFTWARE\\Maker\r\nName1=x\r\nValue1=y\r\n");
    // Only one fault per case.
    machine().addFault(c.fault);
    Run();
    // rfind at position 0 checks that the log starts with logStart.
    EXPECT_EQ(windows.details.rfind(c.logStart, 0), 0u) << windows.details;
    // Every entry ends with a blank line, so "\r\n\r\n" only at the end means a single entry.
    EXPECT_EQ(windows.details.find("\r\n\r\n"), windows.details.size() - 4) << "one entry only";
    // The record's last section is still written.
    EXPECT_EQ(RecordValue("ProgramID", "ID"), "SAMPLE01");
    EXPECT_EQ(boxes.captioned("完了").size(), 1u);
  }
}

// A folder typed with "/" is recorded in the system's spelling, which the uninstall accepts.
TEST_F(InstallRunTest, AFolderTypedWithSlashesIsRecordedWithBackslashes) {
  machine().putMedium("D:\\", {{"A.DAT", "a"}});
  Script("[CopyFile]\r\nFile1=(App)A.DAT\r\n[MakeFolder]\r\nFolder1=(App)Data\r\n");
  // Without a trailing separator: the run adds the backslash.
  windows.folder = "C:/Apps/X";
  Run();
  const std::string record = "C:\\Apps\\X\\UNSETUP.INI";
  ASSERT_TRUE(machine().fileExists(record));
  EXPECT_TRUE(machine().fileExists("C:\\Apps\\X\\A.DAT"));
  // The folder, the record entries and VOSET98.INI all use backslashes and end with one.
  EXPECT_EQ(ReadProfileValue("SetupFolder", "Folder", "", record), "C:\\Apps\\X\\");
  EXPECT_EQ(ReadProfileValue("DeleteFile", "File1", "", record), "C:\\Apps\\X\\A.DAT");
  EXPECT_EQ(ReadProfileValue("DeleteFolder", "Folder1", "", record), "C:\\Apps\\X\\Data\\");
  EXPECT_EQ(ReadProfileValue("SAMPLE01", "Folder", "", "C:\\WINDOWS\\VOSET98.INI"), "C:\\Apps\\X\\");
}

// An empty entry name would write onto the system's list of programs itself, a nested one makes a
// key no uninstall removes: nothing is written there, and the failure is shown.
TEST_F(InstallRunTest, AnEmptyEntryNameLeavesTheUninstallListAlone) {
  // The list key itself, where no values or subkeys may appear.
  const std::string list = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
  struct Case {
    const char* script;
    // Text after the list path in the logged key: an empty name gives just "\".
    std::string logged;  // the key named in the log, after the list
  } cases[] = {
      {"[Title]\r\nUnSetupKey=\r\n", "\\"},
      {"", "\\"},  // no key and an empty uninstall title
      {"[Title]\r\nUnSetupKey=\\\r\n", "\\\\"},
      {"[Title]\r\nUnSetupKey=..\r\n", "\\.."},
      {"[Title]\r\nUnSetupKey=Maker\\Sample\r\n", "\\Maker\\Sample"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    FreshMachine();
    // The list exists and is empty at the start, so the listing calls below succeed.
    ASSERT_EQ(sys().registry.createKey(plat::RegRoot::LocalMachine, list), 0u);
    // An empty script with an empty uninstall title gives an empty entry name by default.
    if (!*c.script) G().startup.UnSetupTitle = "";  // the entry name defaults to the uninstall title
    Script(c.script);
    // Yes to the details question, so the log reaches windows.details.
    boxes.answer({mb::kIdYes});
    Run();
    std::vector<std::string> values, keys;
    // No values were written on the list key itself.
    ASSERT_EQ(sys().registry.listValues(plat::RegRoot::LocalMachine, list, values), 0u);
    EXPECT_TRUE(values.empty()) << values.size();
    // No subkeys were made, not even for "..", "\" or a nested name.
    ASSERT_EQ(sys().registry.listSubKeys(plat::RegRoot::LocalMachine, list, keys), 0u);
    EXPECT_TRUE(keys.empty()) << keys.size();
    EXPECT_EQ(windows.details,
              "<Registry> HKEY_LOCAL_MACHINE\\" + list + c.logged + "\r\n" + SystemErrorText(1010) + "\r\n");
    // The record is written even though no entry was made.
    EXPECT_TRUE(RecordExists());
  }
}

}  // namespace
}  // namespace setup::testing
