// The script checker finds each kind of script mistake and stays quiet on a sound script.
#include "tools/checker/scriptcheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "setup/support/globals.h"
#include "tests/support/message_boxes.h"
#include "tests/support/scratch_machine.h"
#include "tools/checker/cli.h"

namespace {

// Each test gets a new scratch machine with setup's globals reset over it. Check puts the script
// on E:, its files beside it, and any later disk's files on F:.
class ScriptCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = std::make_unique<testsupport::ScratchMachine>(plat::MachineLayout::typical(), "scriptcheck");
    setup::ResetGlobals(scratch_->services(), boxes_.handler());
  }
  // Dropping the scratch machine here removes it after every test, so no test sees another's
  // files.
  void TearDown() override { scratch_.reset(); }

  // The codes found for a script on drive E:, with the named files beside it.
  std::vector<std::string> Check(const std::string& script, const std::vector<std::string>& files = {},
                                 const std::vector<std::string>& disk2 = {}) {
    scratch_->machine().putFile("E:\\SETUP.INI", script);
    // Every named file gets the content "x"; the checker only needs the file to be there.
    for (const auto& f : files) scratch_->machine().putFile("E:\\" + f, "x");
    for (const auto& f : disk2) scratch_->machine().putFile("F:\\" + f, "x");
    // One test calls Check twice on the same script path, and each call must read the text it has
    // just written.
    scratch_->services().profiles.flush();  // the script was replaced behind the engine's back
    scriptcheck::Input input{"E:\\SETUP.INI", {}};
    if (!disk2.empty()) input.disks.push_back("F:\\");
    std::vector<std::string> codes;
    for (const auto& finding : scriptcheck::CheckScript(input)) {
      // A finding becomes "section/key:code", e.g. "CopyFile/File4:gap". A finding about a whole
      // section has an empty key, which gives "Registory/:unknown-section".
      codes.push_back(finding.section + "/" + finding.key + ":" + finding.code);
      // Every finding must carry both its Japanese and its English text, not just its code.
      EXPECT_FALSE(finding.ja.empty());
      EXPECT_FALSE(finding.en.empty());
    }
    return codes;
  }

  std::unique_ptr<testsupport::ScratchMachine> scratch_;
  testsupport::MessageBoxScript boxes_;
};

using Codes = std::vector<std::string>;

TEST_F(ScriptCheckTest, SoundScriptHasNoFindings) {
  const std::string script =
      "[Extend]\r\nSetupSpeed=100\r\nEnabled=False\r\nUnSetupOption=1,0,0,0\r\n"
      "[Readme]\r\nFile=README.TXT\r\n"
      "[MakeFolder]\r\nFolder1=(App)Data\r\nFolder2=(App)Data\\表示\r\n"
      "[CopyFile]\r\nFile1=(App)VIEW.EXE\r\nFile2=(App)HELP.HT_|HELP.HTM\r\nFile3=(Dch)(Sys)LIB.DLL,/S/R\r\n"
      "[ShortCut]\r\nMake1=(App)VIEW.EXE\r\nName1=(Dsk)Viewer,(App)\r\nMake2=(App)VIEW.EXE\r\n"
      "[Registry]\r\nKey1=(Local)SOFTWARE\\Maker\r\nName1=Path\r\nValue1=(Str)(App)(Pdd)\r\n"
      "Key2=SOFTWARE\\Maker\r\nName2=N\r\nValue2=(Dwd)12\r\nValue3=(Bin)01 ff\r\n"
      "[IniFile]\r\nData1=Options,Path,(App),(Win)APP.INI\r\n"
      "[DeleteRegistry]\r\nKey1=(Cuser)SOFTWARE\\Maker\r\n"
      "[Relate]\r\nName2=abc,Book\r\nFile2=open,(App)VIEW.EXE,\"%1\",0\r\n"
      "[ExecuteFile]\r\nFile=(App)HELP.HTM\r\n"
      "[Title]\r\nDisplayIcon=(App)VIEW.EXE,0\r\nDisplayVersion=1.0\r\nPublisher=Maker\r\n"
      "URLInfoAbout=https://example.org/\r\n";
  // File3 is marked (Dch), so its LIB.DLL is looked for on disk 2, which is why it goes to F: and
  // not beside the script.
  EXPECT_EQ(Check(script, {"README.TXT", "VIEW.EXE", "HELP.HT_"}, {"LIB.DLL"}), Codes{});
}

TEST_F(ScriptCheckTest, ReportsEachKindOfMistake) {
  struct Case {
    const char* what;
    std::string script;
    std::vector<std::string> files;
    Codes expected;
  };
  // The expected codes are compared as ordered lists, so each case also fixes the order in which
  // the checker reports. In the first case File4 comes after File2 with no File3 between them, and
  // Folder2 has no Folder1, so each gives a gap.
  const Case cases[] = {
      {"entries after a gap",
       "[CopyFile]\r\nFile1=(App)A.EXE\r\nFile2=(App)B.EXE\r\nFile4=(App)D.EXE\r\n"
       "[MakeFolder]\r\nFolder2=(App)X\r\n",
       {"A.EXE", "B.EXE", "D.EXE"},
       {"CopyFile/File4:gap", "MakeFolder/Folder2:gap"}},
      {"leading zero and a sixth message", "[TopMessage]\r\nMessage6=x\r\nMessage01=y\r\n", {},
       {"TopMessage/Message6:beyond-last", "TopMessage/Message01:leading-zero"}},
      {"missing source", "[CopyFile]\r\nFile1=(App)A.EXE\r\nFile2=(App)\\Sub\\B.TX_|B.TXT\r\n", {"A.EXE"},
       {"CopyFile/File2:missing-source"}},
      {"unknown token", "[CopyFile]\r\nFile1=(Abc)\\A.EXE\r\n", {"A.EXE"}, {"CopyFile/File1:unknown-token"}},
      {"one name on two disks", "[CopyFile]\r\nFile1=(App)A.TXT\r\nFile2=(Dch)(App)Sub\\A.TXT\r\n", {"A.TXT"},
       {"CopyFile/File2:unattended-disk", "CopyFile/File2:unchecked-disk"}},
      {"(Dch) in small letters", "[CopyFile]\r\nFile1=(dch)(App)A.EXE\r\n", {"A.EXE"},
       {"CopyFile/File1:dch-case"}},
      {"a third flag", "[CopyFile]\r\nFile1=(App)A.DLL,/R/W/S\r\n", {"A.DLL"}, {"CopyFile/File1:flag-unseen"}},
      {"shortcut without a check box", "[ShortCut]\r\nMake1=(App)A.EXE\r\nName1=(Win)A\r\n", {},
       {"ShortCut/Name1:shortcut-always"}},
      {"association with too few fields", "[Relate]\r\nName1=abc\r\nFile1=open,(App)A.EXE\r\nName3=xyz\r\n", {},
       {"Relate/File1:relate-fields", "Relate/Name3:relate-half"}},
      {"unknown value type and bad numbers",
       "[Registry]\r\nKey1=(Machn)SOFTWARE\\A\r\nValue1=(Txt)hello\r\nValue2=(Dwd)12x\r\nValue3=(Bin)zz\r\n", {},
       {"Registry/Key1:unknown-root", "Registry/Value1:unknown-token", "Registry/Value1:unknown-type",
        "Registry/Value2:not-a-number", "Registry/Value3:bad-binary"}},
      {"program not installed", "[CopyFile]\r\nFile1=(App)A.EXE\r\n[ExecuteFile]\r\nFile=(App)B.EXE,/s\r\n",
       {"A.EXE"}, {"ExecuteFile/File:execute-missing"}},
      {"restart in small letters", "[ExecuteFile]\r\nFile=windows_reboot\r\n", {}, {"ExecuteFile/File:reboot-case"}},
      {"header values",
       "[Extend]\r\nSetupSpeed=abc\r\nEnabled=false\r\nUnSetupOption=deleteall\r\n[Readme]\r\nFile=README.TXT\r\n"
       "ScrollBars=ssNone\r\n",
       {},
       {"Extend/SetupSpeed:setup-speed", "Extend/Enabled:enabled-case", "Extend/UnSetupOption:unsetup-option",
        "Readme/File:missing-readme", "Readme/ScrollBars:scrollbars"}},
      {"the list of programs' icon, address, and keys a \"Setup Only.\" install never uses",
       "[CopyFile]\r\nFile1=(App)A.EXE\r\n[Title]\r\nDisplayIcon=(App)B.EXE\r\nURLInfoAbout=www.example.org\r\n",
       {"A.EXE"},
       {"Title/DisplayIcon:icon-missing", "Title/URLInfoAbout:url-scheme"}},
      {"Setup Only.", "[Title]\r\nUnSetup=Patch Setup Only.\r\nPublisher=Maker\r\nDisplayIcon=(App)A.EXE\r\n", {},
       {"Title/DisplayIcon:apps-unused", "Title/Publisher:apps-unused"}},
      {"keys no section has, a number where none belongs, a key without its number",
       "[CopyFile]\r\nFlie1=(App)A.EXE\r\nFile=(App)B.EXE\r\n[Readme]\r\nFile1=README.TXT\r\n"
       "[title]\r\nSetupTitle=x\r\n",
       {},
       {"CopyFile/Flie1:unknown-key", "CopyFile/File:unknown-key", "Readme/File1:unknown-key",
        "Title/SetupTitle:unknown-key"}},
      {"a misspelt section, reported once; a \";\" that belongs to a message or a command line",
       "[Registory]\r\nKey1=x\r\n[registory]\r\n[TopMessage]\r\nMessage1=a ; b\r\n"
       "[ExecuteFile]\r\nFile=(Win)NOTEPAD.EXE, ;x\r\n",
       {},
       {"Registory/:unknown-section"}},
      {"folder whose parent comes later; the setup folder itself needs no parent in the list",
       "[MakeFolder]\r\nFolder1=(App)A\\B\r\nFolder2=(App)A\r\nFolder3=(App)\r\nFolder4=(App)\\\r\n", {},
       {"MakeFolder/Folder1:parent-missing"}},
  };
  // These cases pass no disk2 files, so the "one name on two disks" case also reports
  // unchecked-disk for its (Dch) entry.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Check(c.script, c.files), c.expected);
  }
}

// The mistakes a new script author makes, through the command line: each gives a finding on its
// line with the remedy, and exit status 1 instead of "no problems found".
TEST_F(ScriptCheckTest, NewcomerMistakesAreFoundOnTheirLines) {
  // "サンプル" in UTF-8.
  const std::string utf8Sample = "\xE3\x82\xB5\xE3\x83\xB3\xE3\x83\x97\xE3\x83\xAB";
  struct Case {
    const char* what;
    std::string script;
    std::vector<std::string> lines;  // expected in the English report
  };
  // Each expected line only has to appear somewhere in the English report, so a case may give just
  // the start of a message.
  const Case cases[] = {
      {"comments after values",
       "[Extend]\r\nSetupSpeed=400        ; pause after each step\r\n[DefaultFolder]\r\n"
       "Folder=(Prg)\\Sample\\  ; proposed setup folder (tokens)\r\n[Title]\r\nUnSetupKey=Sample ; key\r\n",
       {"SETUP.INI:2: [Extend] SetupSpeed: \"; pause after each step\" is not a comment: it is read as part of the "
        "value. Write comments on lines of their own that start with \";\".",
        "SETUP.INI:2: [Extend] SetupSpeed: SetupSpeed is not a decimal integer: setup cannot start.",
        "SETUP.INI:4: [DefaultFolder] Folder: \"; proposed setup folder (tokens)\" is not a comment",
        "SETUP.INI:6: [Title] UnSetupKey: \"; key\" is not a comment"}},
      {"saved as UTF-8",
       "; sample\r\n[Title]\r\nSetup=" + utf8Sample + "\r\n",
       {"SETUP.INI:3: The script is saved as UTF-8, but setup reads Shift-JIS (code page 932)"}},
      {"saved as UTF-8 with a byte-order mark",
       "\xEF\xBB\xBF[Title]\r\nSetup=" + utf8Sample + "\r\n",
       {"SETUP.INI:1: The script is saved as UTF-8 with a byte-order mark"}},
      {"misspelt sections",
       "[ShortCuts]\r\nMake1=(App)A.EXE\r\n[Registory]\r\nValue1=x\r\n[Relation]\r\nName1=abc\r\n"
       "[DeleteRegistory]\r\nKey1=(Cuser)Software\\A\r\n",
       {"SETUP.INI:1: [ShortCuts]: There is no section [ShortCuts]: setup never reads it. Did you mean [ShortCut]?",
        "SETUP.INI:3: [Registory]: There is no section [Registory]: setup never reads it. Did you mean [Registry]?",
        "SETUP.INI:5: [Relation]: There is no section [Relation]: setup never reads it. Did you mean [Relate]?",
        "SETUP.INI:7: [DeleteRegistory]: There is no section [DeleteRegistory]: setup never reads it. Did you mean "
        "[DeleteRegistry]?"}},
      {"a later disk not named with --disk",
       "[CopyFile]\r\nFile1=(App)A.EXE\r\nFile2=(Dch)(App)B.EXE\r\nFile3=(App)C.EXE\r\nFile4=(Dch)(App)D.EXE\r\n",
       {"SETUP.INI:3: [CopyFile] File2: The 3 files of disk 2 to 3 were not checked: name the folder of each later "
        "disk with --disk, in order."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // These cases call RunCheck directly instead of going through Check, so the script, the A.EXE
    // it uses and the profile flush are set up by hand.
    scratch_->machine().putFile("E:\\SETUP.INI", c.script);
    scratch_->machine().putFile("E:\\A.EXE", "x");
    scratch_->services().profiles.flush();
    // The same script is run once per language. Both runs must exit with status 1, and neither may
    // print its language's "no problems found" text.
    for (const char* lang : {"en", "ja"}) {
      std::string report;
      const int status = scriptcheck::RunCheck(scratch_->services(), "E:\\SETUP.INI", {}, "SETUP.INI", lang,
                                               [&](const std::string& text) { report += text; });
      EXPECT_EQ(status, 1) << report;
      EXPECT_EQ(report.find(lang == std::string("en") ? "no problems found" : "問題は見つかりませんでした"),
                std::string::npos);
      // In Japanese only the status and the missing all-clear are checked; the line texts are
      // checked in English alone.
      if (lang == std::string("ja")) continue;
      for (const std::string& line : c.lines) EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    }
  }
}

// The disks named, the same two-disk script has nothing to report.
TEST_F(ScriptCheckTest, LaterDisksNamedAreChecked) {
  const std::string script = "[CopyFile]\r\nFile1=(App)A.EXE\r\nFile2=(Dch)(App)B.EXE\r\n";
  // On the first call F: holds C.EXE but not B.EXE, so the (Dch) entry File2 is missing its
  // source. The second call adds B.EXE to F: (C.EXE is still there), and nothing is reported.
  EXPECT_EQ(Check(script, {"A.EXE"}, {"C.EXE"}), Codes{"CopyFile/File2:missing-source"});
  EXPECT_EQ(Check(script, {"A.EXE"}, {"B.EXE"}), Codes{});
}

// Shift-JIS text, double-byte and half-width katakana alike, is not taken for UTF-8.
TEST_F(ScriptCheckTest, ShiftJisTextIsNotTakenForUtf8) {
  // This script has no file entries at all, so any finding here could only come from how the text
  // itself is read.
  EXPECT_EQ(Check("[Title]\r\nSetup=サンプル セットアップ\r\nUnSetup=ﾃｽﾄ\r\n"), Codes{});
}

TEST_F(ScriptCheckTest, SampleMediumScriptIsClean) {
  // The sample script, converted to CP932 as the medium holds it, with every source in place.
  const char* src = std::getenv("PAGINA_SOURCE_DIR");
  // The test stops here if the variable naming the source folder is not set, since without it the
  // sample cannot be found.
  ASSERT_NE(src, nullptr);
  std::ifstream in(std::string(src) + "/samples/medium/SETUP.INI", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // The sample is UTF-8 in the tree; its findings do not depend on the Japanese texts, so the
  // non-ASCII bytes are dropped rather than converted.
  std::string ascii;
  // Any byte of 0x80 or more is dropped, which leaves only the ASCII bytes of the UTF-8 sample.
  for (char ch : text.str())
    if (static_cast<unsigned char>(ch) < 0x80) ascii += ch;
  std::vector<std::string> disk1 = {"PaginaV1.exe", "toolbar.bmp", "PaginaV1.bmp", "help.ht_", "README.TX_", "README.TXT", "sample.pgd"};
  std::vector<std::string> disk2 = {"bitmap.pgd", "bitmap001.bmp", "bitmap002.bmp"};
  // The shorter prefix covers one-digit numbers: n=1 gives "sample001.jpg" and n=10 gives
  // "sample010.jpg". Disk 1 ends up with sample001 to sample012, and disk 2 gets sample013 to
  // sample024.
  for (int n = 1; n <= 12; ++n) disk1.push_back((n < 10 ? "sample00" : "sample0") + std::to_string(n) + ".jpg");
  for (int n = 13; n <= 24; ++n) disk2.push_back("sample0" + std::to_string(n) + ".jpg");
  EXPECT_EQ(Check(ascii, disk1, disk2), Codes{});
}

}  // namespace
