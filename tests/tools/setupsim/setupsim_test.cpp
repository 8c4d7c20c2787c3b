// The dry run on small media: what the real install and uninstall runs do to the simulated machine,
// as the report tells it, and the command line's answer to input it cannot use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tools/setupsim/dry_run.h"
#include "tools/setupsim/pe_library.h"

namespace {

namespace fs = std::filesystem;
using setupsim::Report;

// The folder that the header's (Prg)\Sample becomes on the simulated machine. Tests build the
// paths they expect for installed files from it.
const std::string kApp = "C:\\Program Files\\Sample\\";

// An SZDD file that holds text as literals only (a flag byte of eight literals before every
// eight bytes), with the last character of the original name in its header.
std::string Szdd(const std::string& text, char lastChar) {
  // The header: the eight-byte SZDD signature, the mode byte 'A', then the last character of the
  // original name. A '\0' there means no character was stored.
  std::string out = std::string("SZDD\x88\xf0\x27\x33", 8) + 'A' + lastChar;
  // The uncompressed size, written as four little-endian bytes.
  for (int i = 0; i < 4; ++i) out += static_cast<char>((text.size() >> (8 * i)) & 0xFF);
  // Each flag byte of 0xff marks the next eight bytes as literals, and the last group may be
  // shorter. For "hello" that gives 14 header bytes, one flag and five literals: 20 bytes in all.
  for (std::size_t i = 0; i < text.size(); i += 8) out += '\xff' + text.substr(i, 8);
  return out;
}

// A 32-bit PE library (machine 0x14C, or another) whose export table names the given functions,
// laid out as a linker lays out a DLL's .edata section.
std::string PeLibrary(const std::vector<std::string>& exports, unsigned machine = 0x14C) {
  // Writes v little-endian at offset at; put32 builds on it, low half first.
  auto put16 = [](std::string& b, std::size_t at, unsigned v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
  };
  auto put32 = [&](std::string& b, std::size_t at, unsigned v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
  };
  // The section is mapped at rva, and its data starts at file offset raw. raw is also the size of
  // the header buffer, so edata can simply be appended after it.
  const unsigned rva = 0x1000, raw = 0x200;
  // A 40-byte export directory, then one four-byte name pointer per export; the name strings are
  // appended after these.
  std::string edata(40 + 4 * exports.size(), '\0');
  // At offset 24 goes the number of names, and at offset 32 the rva of the name pointer array,
  // which sits right after the directory.
  put32(edata, 24, static_cast<unsigned>(exports.size()));
  put32(edata, 32, rva + 40);
  for (std::size_t i = 0; i < exports.size(); ++i) {
    // Each pointer holds the rva the name will have once appended. With two exports edata starts
    // at 48 bytes, so "DllRegisterServer" sits at 0x1030 and, after its 18 bytes, the next name
    // sits at 0x1042.
    put32(edata, 40 + 4 * i, rva + static_cast<unsigned>(edata.size()));
    edata += exports[i] + '\0';
  }
  std::string b(raw, '\0');
  b[0] = 'M';
  b[1] = 'Z';
  // The DOS header's pointer at 0x3C sends the loader to 0x40, where the PE signature lies. The
  // file header follows at 0x44, and the optional header starts at 0x58.
  put32(b, 0x3C, 0x40);
  b.replace(0x40, 4, std::string("PE\0\0", 4));
  put16(b, 0x44, machine);
  put16(b, 0x46, 1);      // one section
  put16(b, 0x54, 224);    // the optional header's size
  put16(b, 0x56, 0x2102); // an executable DLL for a 32-bit machine
  put16(b, 0x58, 0x10B);  // PE32
  // Sixteen data directories; the first one, at 0x58+96, gives the export table's rva and size.
  put32(b, 0x58 + 92, 16);
  put32(b, 0x58 + 96, rva);
  put32(b, 0x58 + 100, static_cast<unsigned>(edata.size()));
  // The single section header follows the 224-byte optional header. It holds the name, then at +8,
  // +12, +16 and +20 the virtual size, virtual address, raw size and raw offset.
  const std::size_t section = 0x58 + 224;
  b.replace(section, 6, ".edata");
  put32(b, section + 8, static_cast<unsigned>(edata.size()));
  put32(b, section + 12, rva);
  put32(b, section + 16, static_cast<unsigned>(edata.size()));
  put32(b, section + 20, raw);
  return b + edata;
}

// What the loader of a 32-bit program makes of a file, from its bytes: the cases a made-up or
// damaged file can be in.
TEST(LibraryLook, PeHeadersAndExports) {
  using setupsim::LibraryLook;
  const std::string both = PeLibrary({"DllRegisterServer", "DllUnregisterServer"});
  std::string pe32plus = both;
  // Turns the optional header's magic into 0x20B (PE32+) while the machine field still says i386.
  pe32plus[0x58] = '\x0B';
  pe32plus[0x59] = '\x02';
  std::string exportsOutside = both;
  // Changes the export rva from 0x1000 to 0x7000, far past the one section at 0x1000, which covers
  // only edata.size() bytes.
  exportsOutside[0x58 + 96 + 1] = '\x70';  // an export table at an address no section holds
  struct Case {
    const char* what;
    std::string bytes;
    LibraryLook::Kind kind;
    bool hasRegister, hasUnregister;
  };
  const std::vector<Case> cases = {
      {"both exports", both, LibraryLook::Loadable, true, true},
      {"only DllRegisterServer", PeLibrary({"DllRegisterServer"}), LibraryLook::Loadable, true, false},
      {"no exports", PeLibrary({}), LibraryLook::Loadable, false, false},
      {"x64 library", PeLibrary({"DllRegisterServer"}, 0x8664), LibraryLook::OtherMachine, false, false},
      {"text", "MZ but nothing more", LibraryLook::NotPe, false, false},
      {"empty", "", LibraryLook::NotPe, false, false},
      {"cut after the PE signature", both.substr(0, 0x48), LibraryLook::NotPe, false, false},
      {"cut inside the optional header", both.substr(0, 0x80), LibraryLook::Damaged, false, false},
      {"cut inside a section's data", both.substr(0, both.size() - 10), LibraryLook::Damaged, false, false},
      {"PE32+ header on an i386 machine", pe32plus, LibraryLook::Damaged, false, false},
      {"export table outside every section", exportsOutside, LibraryLook::Damaged, false, false},
  };
  // The same three fields are checked for every kind, so a file that is not Loadable must also
  // report neither export.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LibraryLook look = setupsim::LookAtLibrary(c.bytes);
    EXPECT_EQ(look.kind, c.kind);
    EXPECT_EQ(look.hasRegister, c.hasRegister);
    EXPECT_EQ(look.hasUnregister, c.hasUnregister);
  }
}

// A script's lines with CR LF ends after a header naming the sample folder and program ID; the
// lines start inside its [Title] section.
std::string Script(const std::vector<std::string>& lines) {
  // Every script gets the same folder, program ID and Setup title, and a case's own lines follow
  // inside [Title]. That is why keys such as UnSetupKey= and UnSetup= can come first in a case.
  std::string s = "[DefaultFolder]\r\nFolder=(Prg)\\Sample\r\n[ProgramID]\r\nID=SAMPLE01\r\n[Title]\r\nSetup=Sample\r\n";
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

class DryRunTest : public ::testing::Test {
 protected:
  // A folder of the test's own, with a Japanese name: the media and the machine root lie below
  // it, so every host path the dry run uses is one that needs more than ASCII (UTF-8 everywhere).
  void SetUp() override {
    std::random_device seed;
    fs::path dir;
    // Tries random names until create_directory reports that it made a new folder, so a name
    // already in use is never reused.
    do dir = fs::temp_directory_path() / fs::u8path(u8"setupsim-試験-" + std::to_string(seed() % 1000000));
    while (!fs::create_directory(dir));
    root_ = dir.u8string();
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code form means a failure to remove the folder cannot throw out of TearDown.
    fs::remove_all(fs::u8path(root_), ec);
  }

  // Writes files (names in UTF-8; contents as given) into a folder of the test.
  std::string Folder(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files) {
    const std::string dir = root_ + "/" + name;
    fs::create_directories(fs::u8path(dir));
    for (const auto& [file, bytes] : files) {
      const fs::path path = fs::u8path(dir + "/" + file);
      // Parent folders are made for each file, so a name such as "Sub/x" works.
      fs::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary) << bytes;
    }
    return dir;
  }

  Report Run(setupsim::Options o) {
    // Each run gets its own scratch folder numbered from scratch_. The cases also put scratch_
    // into their media folder names before calling Run, so no two cases share a folder.
    scratch_ += 1;
    return setupsim::RunDryRun(o, root_ + "/scratch" + std::to_string(scratch_));
  }

  std::string root_;
  int scratch_ = 0;
};

// Returns a pointer into r.files, good only while the report lives, or nullptr when no file has
// that path.
const setupsim::FileItem* FindFile(const Report& r, const std::string& path) {
  for (const auto& f : r.files)
    if (f.path == path) return &f;
  return nullptr;
}

// Each question as "run:caption:answer", in the order asked, so a whole dialogue can be compared
// in one expectation.
std::vector<std::string> Captions(const Report& r) {
  std::vector<std::string> out;
  for (const auto& q : r.questions) out.push_back(q.run + ":" + q.caption + ":" + q.answer);
  return out;
}

// The paths of leftovers the report does not mark as expected, in report order.
std::vector<std::string> Unexpected(const Report& r) {
  std::vector<std::string> out;
  for (const auto& l : r.leftovers)
    if (!l.expected) out.push_back(l.path);
  return out;
}

const setupsim::Section* RecordSection(const Report& r, const std::string& name) {
  for (const auto& s : r.record)
    if (s.name == name) return &s;
  return nullptr;
}

struct Case {
  const char* name;
  std::vector<std::string> script;
  std::vector<std::pair<std::string, std::string>> disk1;  // besides SETUP.INI and SETUP.EXE
  std::vector<std::pair<std::string, std::string>> disk2;  // empty: no --disk
  // An empty list leaves every question to the dry run's own answers.
  std::vector<std::string> answers;
  std::function<void(const Report&)> check;
};

TEST_F(DryRunTest, SmallScriptsGiveTheirTrees) {
  const std::vector<Case> cases = {
      {"mscompress output without the stored last character: installed without its \"_\", as on Windows",
       {"[CopyFile]", "File1=(App)WORDS.DAT_"},
       {{"WORDS.DAT_", Szdd("words", '\0')}},
       {},
       {},
       [](const Report& r) {
         // The stored last character is '\0', so the installed name is the source name with its
         // "_" dropped.
         const setupsim::FileItem* f = FindFile(r, kApp + "WORDS.DAT");
         ASSERT_NE(f, nullptr);
         EXPECT_EQ(f->expandedFrom, "WORDS.DAT_");
         EXPECT_TRUE(r.clean());
       }},
      {"a last disk without SETUP.EXE: the uninstaller is the installer's own copy",
       {"[CopyFile]", "File1=(App)A.TXT", "File2=(Dch)(App)B.TXT"},
       {{"A.TXT", "a"}},
       {{"B.TXT", "b"}},
       {},
       [](const Report& r) {
         EXPECT_TRUE(r.installCompleted);
         EXPECT_FALSE(r.installFailed);
         EXPECT_FALSE(r.noRunnableUninstaller);
         EXPECT_TRUE(r.uninstallCompleted);
         EXPECT_TRUE(r.clean());
       }},
      {"no Uninstall entry can be made: reported as a finding",
       {"UnSetupKey=", "[CopyFile]", "File1=(App)A.TXT"},
       {{"A.TXT", "a"}},
       {},
       {},
       [](const Report& r) {
         EXPECT_TRUE(r.installCompleted);
         EXPECT_FALSE(r.recordPath.empty());
         EXPECT_TRUE(r.uninstallEntryKey.empty());
         EXPECT_TRUE(r.noRunnableUninstaller);
         EXPECT_FALSE(r.clean());
         EXPECT_NE(FormatTree(r, "en").find("FINDING: no uninstaller that can run"), std::string::npos);
       }},
      {"gap in numbered keys: entries after it are never copied",
       {"[CopyFile]", "File1=(App)A.TXT", "File3=(App)C.TXT"},
       {{"A.TXT", "a"}, {"C.TXT", "c"}},
       {},
       {},
       [](const Report& r) {
         EXPECT_NE(FindFile(r, kApp + "A.TXT"), nullptr);
         EXPECT_EQ(FindFile(r, kApp + "C.TXT"), nullptr);
         const setupsim::Section* files = RecordSection(r, "DeleteFile");
         ASSERT_NE(files, nullptr);
         // Only File1 and the uninstall record itself are recorded; C.TXT, which comes after the
         // missing File2, never reaches the record.
         EXPECT_EQ(files->entries, (setupsim::Entries{{"File1", kApp + "A.TXT"}, {"File2", kApp + "UNSETUP.INI"}}));
         EXPECT_TRUE(r.clean());
       }},
      {"missing source: the installer's own failure log, nothing recorded for it",
       {"[CopyFile]", "File1=(App)A.TXT", "File2=(App)GONE.TXT"},
       {{"A.TXT", "a"}},
       {},
       {},
       [](const Report& r) {
         EXPECT_TRUE(r.installCompleted);
         EXPECT_TRUE(r.failureDetailsShown);
         // The failure log names the source on D:, the media drive, not the host folder it came
         // from.
         EXPECT_EQ(r.installFailureLog, "<File> D:\\GONE.TXT\r\nコピー元のファイルが見つかりません．\r\n\r\n");
         EXPECT_EQ(FindFile(r, kApp + "GONE.TXT"), nullptr);
         // Two entries, A.TXT and UNSETUP.INI, the same as in the gap case; the missing file adds
         // nothing.
         EXPECT_EQ(RecordSection(r, "DeleteFile")->entries.size(), 2u);
         EXPECT_EQ(Captions(r), (std::vector<std::string>{"install:フォルダ作成:yes", "install:警告:yes", "install:完了:ok",
                                                          "uninstall:完了:ok"}));
         EXPECT_TRUE(Unexpected(r).empty());
         EXPECT_FALSE(r.clean());  // the install had a failure
       }},
      {"start-up refused: its page, and nothing done",
       {"[Extend]", "SetupSpeed=fast", "[CopyFile]", "File1=(App)A.TXT"},
       {{"A.TXT", "a"}},
       {},
       {},
       [](const Report& r) {
         EXPECT_EQ(r.startupError,
                   "【致命的エラー  →  [Extend] SetupSpeed の値 \"fast\" は整数ではありません】\r\r"
                   "セットアップ・アンセットアップ(アンインストール)は続行できません．");
         EXPECT_FALSE(r.installCompleted);
         EXPECT_TRUE(r.files.empty());
         EXPECT_TRUE(r.questions.empty());
         EXPECT_FALSE(r.uninstallRan);
         EXPECT_FALSE(r.clean());
       }},
      {"refused write: a folder whose parent is missing, a file where a folder stands; logged, the run goes on",
       {"[MakeFolder]", "Folder1=(App)No\\Such", "Folder2=(App)Data", "[CopyFile]", "File1=(App)Data", "File2=(App)A.TXT"},
       {{"Data", "d"}, {"A.TXT", "a"}},
       {},
       {},
       [](const Report& r) {
         const std::string folderEntry = "<Folder> " + kApp + "No\\Such\\\r\n";
         const std::string fileEntry = "<File> " + kApp + "Data\r\n";
         // rfind with a start of 0 tests a prefix: the folder entry must open the log.
         ASSERT_EQ(r.installFailureLog.rfind(folderEntry, 0), 0u) << r.installFailureLog;
         const std::size_t file = r.installFailureLog.find(fileEntry);
         ASSERT_NE(file, std::string::npos) << r.installFailureLog;
         // Each entry carries the system's message for its code, as the installer shows it.
         EXPECT_GT(file, folderEntry.size() + 2);
         EXPECT_GT(r.installFailureLog.size(), file + fileEntry.size() + 2);
         EXPECT_NE(FindFile(r, kApp + "A.TXT"), nullptr);
         EXPECT_TRUE(r.installCompleted);
         // Only Data is recorded. No\Such was refused because its parent is missing, and File1
         // failed because a folder named Data stands where it would go.
         EXPECT_EQ(RecordSection(r, "DeleteFolder")->entries, (setupsim::Entries{{"Folder1", kApp + "Data\\"}}));
       }},
      {"second disk: its file comes from the folder given for disk 2, and a compressed one is expanded",
       {"[CopyFile]", "File1=(App)A.TXT", "File2=(Dch)(App)B.TX_|B.TXT"},
       {{"A.TXT", "a"}},
       {{"B.TX_", Szdd("hello", 'T')}},
       {},
       [](const Report& r) {
         // Question 0 is the folder creation, so the disk change is question 1.
         EXPECT_EQ(Captions(r)[1], "install:ディスク交換:ok");
         EXPECT_EQ(r.questions[1].text, "2枚目のディスクに交換してください．");
         const setupsim::FileItem* b = FindFile(r, kApp + "B.TXT");
         ASSERT_NE(b, nullptr);
         EXPECT_EQ(b->disk, 2);
         EXPECT_EQ(b->expandedFrom, "B.TX_");
         // Five bytes is the expanded "hello", not the size of the SZDD file.
         EXPECT_EQ(b->size, 5u);
         EXPECT_EQ(FindFile(r, kApp + "A.TXT")->disk, 1);
         EXPECT_EQ(FindFile(r, kApp + "A.TXT")->expandedFrom, "");
         EXPECT_TRUE(r.clean());
       }},
      {"second disk not given: asked again, then given up; no record",
       {"[CopyFile]", "File1=(App)A.TXT", "File2=(Dch)(App)B.TXT"},
       {{"A.TXT", "a"}},
       {},
       {},
       [](const Report& r) {
         EXPECT_EQ(Captions(r), (std::vector<std::string>{"install:フォルダ作成:yes", "install:ディスク交換:ok",
                                                          "install:ディスク交換:cancel", "install:致命的エラー:ok"}));
         EXPECT_FALSE(r.installCompleted);
         EXPECT_TRUE(r.recordPath.empty());
         EXPECT_FALSE(r.uninstallRan);
         EXPECT_NE(FindFile(r, kApp + "A.TXT"), nullptr);
         // notes[0] is about the installer that stands in for the real one, notes[1] about the
         // missing disk.
         ASSERT_EQ(r.notes.size(), 2u);  // the stand-in installer, the missing disk
         EXPECT_NE(r.notes[1].en.find("disk 2"), std::string::npos);
       }},
      {"association over an existing one: the earlier type is kept and put back",
       {"[CopyFile]", "File1=(App)VIEW.EXE", "[Relate]", "Name1=txt,Text", "File1=open,(App)VIEW.EXE,%1,0"},
       {{"VIEW.EXE", "v"}},
       {},
       {},
       [](const Report& r) {
         ASSERT_EQ(r.associations.size(), 1u);
         const setupsim::AssociationItem& a = r.associations[0];
         EXPECT_EQ(a.extension, "txt");
         EXPECT_EQ(a.fileType, "txt_auto_file");
         EXPECT_EQ(a.description, "Text");
         EXPECT_EQ(a.icon, kApp + "VIEW.EXE,0");
         // The command quotes the program path and passes %1 after it, as the Relate line asks.
         EXPECT_EQ(a.commands, (setupsim::Entries{{"open", "\"" + kApp + "VIEW.EXE\" %1"}}));
         EXPECT_TRUE(a.keptForRestore);
         EXPECT_EQ(a.earlierType, "txtfile");
         EXPECT_TRUE(r.registry.empty());  // the association's keys are not repeated as plain values
         EXPECT_TRUE(Unexpected(r).empty());
         EXPECT_TRUE(r.clean());
       }},
      {"failure details declined: the run still counts as failed",
       {"[CopyFile]", "File1=(App)GONE.TXT"},
       {},
       {},
       {"yes", "no"},
       [](const Report& r) {
         // The first answer, "yes", goes to the folder question and "no" to the failure warning,
         // so no details are shown and the log stays empty.
         EXPECT_EQ(Captions(r)[1], "install:警告:no");
         EXPECT_TRUE(r.installFailed);
         EXPECT_FALSE(r.failureDetailsShown);
         EXPECT_EQ(r.installFailureLog, "");
         EXPECT_TRUE(r.installCompleted);
         EXPECT_FALSE(r.clean());
       }},
      {"association refused: nothing written, nothing kept",
       {"[Relate]", "Name1=txt,Text", "File1=open,(App)VIEW.EXE,%1,0"},
       {},
       {},
       {"yes", "no"},
       [](const Report& r) {
         // Question 1 is the association confirmation, answered "no" by the second given answer.
         EXPECT_EQ(Captions(r)[1], "install:関連付けの確認:no");
         EXPECT_TRUE(r.associations.empty());
         EXPECT_EQ(RecordSection(r, "RestoreRelate"), nullptr);
       }},
      {"Setup Only.: the profile entry, but no record, no Uninstall entry and no uninstall",
       {"UnSetup=Sample Setup Only.", "[CopyFile]", "File1=(App)A.TXT"},
       {{"A.TXT", "a"}},
       {},
       {},
       [](const Report& r) {
         EXPECT_TRUE(r.installCompleted);
         EXPECT_TRUE(r.recordPath.empty());
         EXPECT_TRUE(r.uninstallEntryKey.empty());
         EXPECT_EQ(r.programRegistry.name, "SAMPLE01");
         // Only the program ID's section with the setup folder is written, under ID SAMPLE01 from
         // the script header.
         EXPECT_EQ(r.programRegistry.entries, (setupsim::Entries{{"Folder", kApp}}));
         EXPECT_EQ(r.questions.back().text, "セットアップが完了しました．");
         EXPECT_FALSE(r.uninstallRan);
       }},
      {"a file the program leaves in its folder keeps the folder without DeleteAll",
       {"[CopyFile]", "File1=(App)A.TXT", "[IniFile]", "Data1=Opt,Size,10,(App)USER.CFG"},
       {{"A.TXT", "a"}},
       {},
       {},
       [](const Report& r) {
         ASSERT_EQ(r.profileEntries.size(), 1u);
         EXPECT_EQ(r.profileEntries[0].file, kApp + "USER.CFG");
         EXPECT_EQ(r.profileEntries[0].value, "10");
         // USER.CFG is written by [IniFile] and not recorded, so it stays, and so does the setup
         // folder that holds it. The uninstall logs the folder as a <SetupFolder> failure.
         EXPECT_EQ(Unexpected(r), (std::vector<std::string>{kApp, kApp + "USER.CFG"}));
         EXPECT_NE(r.uninstallFailureLog.find("<SetupFolder> " + kApp), std::string::npos);
       }},
      {"DeleteAll: the setup folder goes with everything in it",
       {"[Extend]", "UnSetupOption=DeleteAll", "[CopyFile]", "File1=(App)A.TXT", "[IniFile]",
        "Data1=Opt,Size,10,(App)USER.CFG"},
       {{"A.TXT", "a"}},
       {},
       {},
       [](const Report& r) {
         // With DeleteAll the record gains its UnSetupOption section, and the same layout that
         // left two things behind in the previous case now leaves nothing.
         EXPECT_EQ(RecordSection(r, "UnSetupOption")->entries, (setupsim::Entries{{"CheckBox", "DeleteAll"}}));
         EXPECT_TRUE(r.uninstallCompleted);
         EXPECT_EQ(r.uninstallFailureLog, "");
         EXPECT_TRUE(Unexpected(r).empty());
         EXPECT_TRUE(r.clean());
       }},
      {"registry values outside [DeleteRegistry] are left behind, and said so",
       {"[Registry]", "Key1=(Cuser)Software\\Maker\\App", "Name1=Path", "Value1=(Str)(App)(Pdd)",
        "Key2=(Cuser)Software\\Other", "Name2=Count", "Value2=(Dwd)12", "[DeleteRegistry]",
        "Key1=(Cuser)Software\\Maker"},
       {},
       {},
       {},
       [](const Report& r) {
         ASSERT_EQ(r.registry.size(), 2u);
         EXPECT_EQ(r.registry[0].key, "HKEY_CURRENT_USER\\Software\\Maker\\App");
         // (App)(Pdd) is stored without the setup folder's trailing backslash.
         EXPECT_EQ(r.registry[0].data, "C:\\Program Files\\Sample");
         EXPECT_EQ(r.registry[1].type, "REG_DWORD");
         EXPECT_EQ(r.registry[1].data, "12");
         // Software\Other is not under the Software\Maker key listed for deletion, so its value
         // stays and is reported as "key : name".
         EXPECT_EQ(Unexpected(r), (std::vector<std::string>{"HKEY_CURRENT_USER\\Software\\Other : Count"}));
       }},
      {"a shared file: counted at install, the four-way question at uninstall, kept by the answer",
       {"[CopyFile]", "File1=(Sys)SHARED.TXT,/S"},
       {{"SHARED.TXT", "s"}},
       {},
       {"yes", "no"},  // the folder question, then the shared file's
       [](const Report& r) {
         ASSERT_EQ(r.sharedCounts.size(), 1u);
         EXPECT_EQ(r.sharedCounts[0].path, "C:\\WINDOWS\\SYSTEM32\\SHARED.TXT");
         EXPECT_EQ(r.sharedCounts[0].count, 1u);
         // The shared file's question is the second to last one, just before the uninstall's
         // completion box.
         const setupsim::Question& asked = r.questions.at(r.questions.size() - 2);
         EXPECT_EQ(asked.run + ":" + asked.caption + ":" + asked.answer, "uninstall:ファイル削除の確認:no");
         EXPECT_EQ(asked.buttons, "yes/no/delete/save");
         // The question text starts with the full path of the shared file followed by two CRs.
         EXPECT_EQ(asked.text.rfind("C:\\WINDOWS\\SYSTEM32\\SHARED.TXT\r\r", 0), 0u);
         bool kept = false;
         for (const auto& l : r.leftovers) kept = kept || (l.path == "C:\\WINDOWS\\SYSTEM32\\SHARED.TXT" && l.expected);
         EXPECT_TRUE(kept);
         EXPECT_TRUE(Unexpected(r).empty());
       }},
      {"components: a box only where the 32-bit program's loader gives one, at install (/R) and uninstall (.DLL)",
       {"[CopyFile]", "File1=(App)REG.DLL,/R", "File2=(App)PLAIN.DLL,/R", "File3=(App)TEXT.DLL", "File4=(App)X64.DLL,/R"},
       {{"REG.DLL", PeLibrary({"DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer"})},
        {"PLAIN.DLL", PeLibrary({"Helper"})},
        {"TEXT.DLL", "not a library"},
        {"X64.DLL", PeLibrary({"DllRegisterServer", "DllUnregisterServer"}, 0x8664)}},
       {},
       {},
       [](const Report& r) {
         // Install boxes come only for /R files (PLAIN.DLL lacks the export, X64.DLL will not
         // load); TEXT.DLL has no /R and so no install box. At uninstall each .DLL is tried, which
         // is why TEXT.DLL's box appears there. REG.DLL gives no box either time.
         EXPECT_EQ(Captions(r), (std::vector<std::string>{"install:フォルダ作成:yes", "install:OCX/DLL登録エラー:ok",
                                                          "install:OCX/DLL登録エラー:ok", "install:完了:ok",
                                                          "uninstall:OCX/DLL登録エラー:ok",
                                                          "uninstall:OCX/DLL登録エラー:ok", "uninstall:完了:ok"}));
         EXPECT_EQ(r.questions[1].text, kApp + "PLAIN.DLLのDllRegisterServerエントリが見つかりません．");
         EXPECT_EQ(r.questions[2].text, kApp + "X64.DLLの読み込みに失敗しました．");
         EXPECT_EQ(r.questions[4].text, kApp + "TEXT.DLLの読み込みに失敗しました．");
         EXPECT_EQ(r.questions[5].text, kApp + "X64.DLLの読み込みに失敗しました．");
         std::vector<std::string> calls;
         // Paths are cut down to the part after the setup folder so the list can be compared.
         for (const auto& c : r.components) calls.push_back(c.run + " " + c.path.substr(kApp.size()) + " " + c.outcome);
         EXPECT_EQ(calls, (std::vector<std::string>{
                              "install REG.DLL called", "install PLAIN.DLL exportMissing", "install X64.DLL loadFailed",
                              "uninstall REG.DLL called", "uninstall PLAIN.DLL exportMissing",
                              "uninstall TEXT.DLL loadFailed", "uninstall X64.DLL loadFailed"}));
         // components[2] is the install call on X64.DLL and components[5] the uninstall call on
         // TEXT.DLL, counted in the order of the list above.
         EXPECT_NE(r.components[2].reasonEn.find("machine 0x8664"), std::string::npos);
         EXPECT_NE(r.components[5].reasonEn.find("no PE header"), std::string::npos);
         const std::string tree = FormatTree(r, "en");
         EXPECT_NE(tree.find("  Component registration\n    DllRegisterServer " + kApp + "REG.DLL\n"), std::string::npos);
         EXPECT_NE(tree.find("\n    DllRegisterServer " + kApp + "PLAIN.DLL\n"
                             "      no DllRegisterServer export: the installer shows the box OCX/DLL登録エラー"),
                   std::string::npos) << tree;
         // The identity function is passed as the string converter. In the JSON text every
         // backslash of the path is doubled.
         const std::string json = setupsim::FormatJson(r, [](const std::string& s) { return s; });
         EXPECT_NE(json.find("\"components\":[{\"run\":\"install\",\"path\":\"" + std::string("C:\\\\Program Files") +
                             "\\\\Sample\\\\REG.DLL\",\"entry\":\"DllRegisterServer\",\"outcome\":\"called\""),
                   std::string::npos) << json;
         EXPECT_TRUE(r.clean());
       }},
      {"save keeps every shared file that reaches zero, the later ones without a question",
       {"[CopyFile]", "File1=(Sys)ONE.TXT,/S", "File2=(Sys)TWO.TXT,/S"},
       {{"ONE.TXT", "1"}, {"TWO.TXT", "2"}},
       {},
       {"yes", "save"},
       [](const Report& r) {
         // Counts the four-way questions: after "save", the second shared file that reaches zero
         // is kept without being asked.
         int fourWay = 0;
         for (const auto& q : r.questions) fourWay += q.buttons == "yes/no/delete/save";
         EXPECT_EQ(fourWay, 1);
         std::vector<std::string> kept;
         for (const auto& l : r.leftovers)
           if (l.expected && l.path.rfind("C:\\WINDOWS\\SYSTEM32\\", 0) == 0) kept.push_back(l.path);
         EXPECT_EQ(kept, (std::vector<std::string>{"C:\\WINDOWS\\SYSTEM32\\ONE.TXT", "C:\\WINDOWS\\SYSTEM32\\TWO.TXT"}));
         EXPECT_TRUE(Unexpected(r).empty());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case's disk-1 list is copied so that SETUP.INI, built from its lines, can be added.
    std::vector<std::pair<std::string, std::string>> disk1 = c.disk1;
    disk1.push_back({"SETUP.INI", Script(c.script)});
    setupsim::Options o;
    o.script = Folder(std::string("d1-") + std::to_string(scratch_), disk1) + "/SETUP.INI";
    if (!c.disk2.empty()) o.disks.push_back(Folder("d2-" + std::to_string(scratch_), c.disk2));
    o.answers = c.answers;
    c.check(Run(o));
  }
}

// A setup folder one level below a folder of its own, (Prg)\Sample\Memo: what the uninstall
// leaves of it, the reason and the remedy; and a profile file outside the setup folder.
TEST_F(DryRunTest, LeftoversAroundTheSetupFolder) {
  const std::string app = kApp + "Memo\\";
  struct FolderCase {
    const char* name;
    std::vector<std::string> lines;
    std::function<void(const Report&)> check;
    // The proposed setup folder, used by every case that does not name another.
    std::string folder = "(Prg)\\Sample\\Memo";  // the proposed setup folder
  };
  const std::vector<FolderCase> cases = {
      {"the parent made for the setup folder is explained; the profile file in (Win) is kept by design",
       {"[IniFile]", "Data1=Options,Path,(App),(Win)KUMO.INI"},
       [&](const Report& r) {
         // Four leftovers: the unrecorded parent (Prg)\Sample\, KUMO.INI in the Windows folder,
         // and two more not checked here.
         ASSERT_EQ(r.leftovers.size(), 4u);
         EXPECT_EQ(r.leftovers[0].path, kApp);
         EXPECT_FALSE(r.leftovers[0].expected);
         EXPECT_NE(r.leftovers[0].reasonEn.find("not recorded, so the uninstall leaves it; to have it removed, list the "
                                                "folders made above the setup folder and then the setup folder itself, "
                                                "in this order: [MakeFolder] Folder1=(Prg)\\Sample, "
                                                "Folder2=(Prg)\\Sample\\Memo"),
                   std::string::npos) << r.leftovers[0].reasonEn;
         EXPECT_EQ(r.leftovers[1].path, "C:\\WINDOWS\\KUMO.INI");
         EXPECT_TRUE(r.leftovers[1].expected);
         EXPECT_NE(r.leftovers[1].reasonEn.find("kept by design"), std::string::npos);
         // (App) in the profile value becomes the setup folder with its trailing backslash.
         EXPECT_EQ(r.profileEntries.at(0).value, app);
       }},
      {"the remedy: the parent and then the setup folder in [MakeFolder], and nothing is left",
       {"[MakeFolder]", "Folder1=(Prg)\\Sample", "Folder2=(Prg)\\Sample\\Memo"},
       [](const Report& r) {
         EXPECT_TRUE(Unexpected(r).empty());
         EXPECT_TRUE(r.clean());
       }},
      {"two levels made above the setup folder: each leftover names both, outermost first",
       {},
       [](const Report& r) {
         ASSERT_EQ(Unexpected(r), (std::vector<std::string>{kApp, kApp + "Two\\"}));
         for (const auto& l : r.leftovers) {
           if (!l.expected) {
             EXPECT_NE(l.reasonEn.find("[MakeFolder] Folder1=(Prg)\\Sample, Folder2=(Prg)\\Sample\\Two, "
                                       "Folder3=(Prg)\\Sample\\Two\\Memo"),
                       std::string::npos) << l.reasonEn;
           }
         }
       },
       "(Prg)\\Sample\\Two\\Memo"},
      {"and with those three lines nothing is left",
       {"[MakeFolder]", "Folder1=(Prg)\\Sample", "Folder2=(Prg)\\Sample\\Two", "Folder3=(Prg)\\Sample\\Two\\Memo"},
       [](const Report& r) { EXPECT_TRUE(r.clean()); },
       "(Prg)\\Sample\\Two\\Memo"},
      {"the parent alone in [MakeFolder]: recorded, but removed while the setup folder is in it",
       {"[MakeFolder]", "Folder1=(Prg)\\Sample"},
       [](const Report& r) {
         // The parent is recorded but still holds the setup folder when it is removed, so its
         // removal fails, is logged, and the folder stays.
         EXPECT_EQ(Unexpected(r), (std::vector<std::string>{kApp}));
         EXPECT_NE(r.uninstallFailureLog.find("<Folder> " + kApp), std::string::npos);
         EXPECT_NE(r.leftovers[0].reasonEn.find("list the setup folder after it"), std::string::npos);
       }},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string script = "[DefaultFolder]\r\nFolder=" + c.folder + "\r\n[ProgramID]\r\nID=MEMO01\r\n"
                         "[CopyFile]\r\nFile1=(App)A.TXT\r\n";
    for (const std::string& l : c.lines) script += l + "\r\n";
    setupsim::Options o;
    o.script = Folder("m" + std::to_string(scratch_), {{"SETUP.INI", script}, {"A.TXT", "a"}}) + "/SETUP.INI";
    const Report r = Run(o);
    // substr(5) drops "(Prg)", so "(Prg)\Sample\Memo" must give "C:\Program Files\Sample\Memo\".
    ASSERT_EQ(r.setupFolder, "C:\\Program Files" + c.folder.substr(5) + "\\");
    c.check(r);
  }
}

// The whole tree of a small install, so that a change of its form is seen.
TEST_F(DryRunTest, TreeOfASmallInstall) {
  setupsim::Options o;
  o.script = Folder("d", {{"SETUP.INI", Script({"[CopyFile]", "File1=(App)A.TXT", "[ShortCut]", "Make1=(App)A.TXT",
                                                "Name1=(Dsk)A"})},
                          {"A.TXT", "abc"},
                          {"SETUP.EXE", "setup"}}) +
             "/SETUP.INI";
  o.folder = "C:\\Tools\\Sample";
  const Report report = Run(o);
  const std::string tree = setupsim::FormatTree(report, "en");
  const std::string desktop = "C:\\WINDOWS\\Profiles\\ソフト開発\\デスクトップ\\";
  // Only the text from "Install" up to the record line is compared exactly. The record section is
  // left out, and the Uninstall part is compared separately below.
  const std::size_t install = tree.find("Install\n"), record = tree.find("  Uninstall record ");
  ASSERT_NE(install, std::string::npos);
  ASSERT_NE(record, std::string::npos);
  EXPECT_EQ(tree.substr(install, record - install),
            "Install\n"
            "  setup folder: C:\\Tools\\Sample\\\n"
            "  completed\n"
            "  Folders created\n"
            "    C:\\Tools\\\n"
            "    C:\\Tools\\Sample\\\n"
            "  Files\n"
            "    C:\\Tools\\Sample\\A.TXT  3 bytes\n"
            "    C:\\Tools\\Sample\\UNSETUP.INI  579 bytes\n"
            "    C:\\WINDOWS\\UNVOSET.EXE  5 bytes\n"
            "    C:\\WINDOWS\\VOSET98.INI  37 bytes\n"
            "  Shortcuts\n"
            "    (Dsk)\\A.lnk  -> C:\\Tools\\Sample\\A.TXT\n"
            "      file: " + desktop + "A.lnk\n"
            "      working folder: C:\\Tools\\Sample\\\n");
  // The install made C:\Tools\ for the folder typed in; nothing records it, so it stays.
  EXPECT_EQ(tree.substr(tree.find("Uninstall\n")),
            "Uninstall\n"
            "  command: C:\\WINDOWS\\UNVOSET.EXE \"C:\\Tools\\Sample\\UNSETUP.INI\"\n"
            "  completed\n"
            "  What remains\n"
            "    UNEXPECTED  C:\\Tools\\  (made by the install to hold the setup folder typed in; not recorded, so the "
            "uninstall leaves it)\n"
            "    expected    C:\\WINDOWS\\UNVOSET.EXE  (the uninstaller copy stays in the Windows folder)\n"
            "    expected    C:\\WINDOWS\\VOSET98.INI  (the program registry profile stays; the program's section is "
            "gone)\n");
  // The same tree in Japanese.
  const std::string ja = setupsim::FormatTree(report, "ja");
  // The Japanese tree is checked only for three lines: the record heading, the unexpected-leftover
  // line and a file's size in bytes.
  EXPECT_NE(ja.find("\n  アンインストール情報 C:\\Tools\\Sample\\UNSETUP.INI\n"), std::string::npos) << ja;
  EXPECT_NE(ja.find("\n    想定外      C:\\Tools\\  (入力されたセットアップフォルダを作るときに"), std::string::npos) << ja;
  EXPECT_NE(ja.find("\n    C:\\Tools\\Sample\\A.TXT  3 バイト\n"), std::string::npos) << ja;
}

}  // namespace
