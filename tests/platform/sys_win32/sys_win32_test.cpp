// Win32-only behaviour of the system services: component libraries, version resources, the string
// mapping against the system's ANSI function, lead bytes, run-time look-ups and system queries.
#include <windows.h>
#include <lzexpand.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/sys/win32/win32_services.h"
#include "platform/sys/win32/win32_util.h"
#include "tests/platform/sys_win32/test_data.h"

namespace plat {
namespace {

using plat::testing::testData;

// Each test builds its own Win32Services over the real system, so the files, folders and registry
// keys it touches are real ones.
class Win32ServicesTest : public ::testing::Test {
 protected:
  Win32Services sv;
};

TEST_F(Win32ServicesTest, ComponentRegistrationOutcomes) {
  // One callExport call: the library in the test data folder, the entry asked for, the status
  // expected and the value the entry must hand back.
  struct Case {
    const char* file;
    const char* entry;
    LibraryCallStatus status;
    std::int32_t result;
  };
  // OK.DLL has DllRegisterServer but no DllUnregisterServer, so the same file gives both Called
  // and ExportMissing. FAILS.DLL's entry returns 1, which comes back as a result with status
  // Called, not as a failed call.
  const Case cases[] = {
      {"OK.DLL", "DllRegisterServer", LibraryCallStatus::Called, 0},
      {"FAILS.DLL", "DllRegisterServer", LibraryCallStatus::Called, 1},
      {"NOENTRY.DLL", "DllRegisterServer", LibraryCallStatus::ExportMissing, -99},
      {"OK.DLL", "DllUnregisterServer", LibraryCallStatus::ExportMissing, -99},
      {"MISSING.DLL", "DllRegisterServer", LibraryCallStatus::LoadFailed, -99},
  };
  for (const Case& c : cases) {
    // Preset to -99 on every pass. Where no entry runs, result must still be -99 afterwards, which
    // shows callExport writes it only after calling the entry.
    std::int32_t result = -99;
    EXPECT_EQ(sv.system.callExport(testData(c.file), c.entry, result), c.status) << c.file << " " << c.entry;
    EXPECT_EQ(result, c.result) << c.file << " " << c.entry;
  }
}

TEST_F(Win32ServicesTest, NonLibraryFileFailsToLoad) {
  // tempDirectory() ends in a backslash (SystemQueries checks this), so the file name is appended
  // directly.
  std::string temp = sv.system.tempDirectory() + "PAGINA_NOTADLL.DLL";
  ASSERT_EQ(sv.files.writeFile(temp, "this is text, not a program"), err::kSuccess);
  std::int32_t result = -99;
  // A file that exists but is not a program must give LoadFailed, the same status as a missing
  // library.
  EXPECT_EQ(sv.system.callExport(temp, "DllRegisterServer", result), LibraryCallStatus::LoadFailed);
  // EXPECT does not return on failure, so the file is removed even when the check above fails.
  sv.files.deleteFile(temp);
}

TEST_F(Win32ServicesTest, FileVersionFromTheJapaneseStringTable) {
  // The version is read from OK.DLL's Japanese string table. A library without a version resource
  // and a missing file both give an empty string rather than an error.
  EXPECT_EQ(sv.system.fileVersion(testData("OK.DLL")), "1.2.3.4");
  EXPECT_EQ(sv.system.fileVersion(testData("NOENTRY.DLL")), "");  // no version resource
  EXPECT_EQ(sv.system.fileVersion(testData("MISSING.DLL")), "");
}

// The text goes through UTF-16 on its way to the system; on a Japanese system the result must be
// what the ANSI function gives for the same bytes.
TEST_F(Win32ServicesTest, MapStringAgreesWithTheAnsiFunction) {
  // The comparison only holds where the ANSI function works in code page 932, so other systems
  // skip the test.
  if (GetACP() != 932) GTEST_SKIP() << "the system's code page is not 932";
  // The texts cover ASCII with a backslash, full-width letters, kanji such as 表 and ソ next to a
  // real backslash, half-width katakana with voiced marks, kana, Greek and Cyrillic, a Japanese
  // path, and the empty text.
  const std::string texts[] = {"abc\\XYZ", "ａｂｃＸＹＺ", "ソa表b能\\予", "ｶﾞｷﾞｸﾞ ﾊﾟ", "かなカナ", "ΑβДж",
                               "C:\\Program Files\\表示ソフト\\", ""};
  // The last entry combines two flags, so a combined mapping must agree as well.
  const std::uint32_t flags[] = {LCMAP_UPPERCASE, LCMAP_LOWERCASE, LCMAP_FULLWIDTH, LCMAP_HALFWIDTH,
                                 LCMAP_KATAKANA, LCMAP_HIRAGANA, LCMAP_FULLWIDTH | LCMAP_UPPERCASE};
  for (const std::string& t : texts) {
    for (std::uint32_t f : flags) {
      std::string ours;
      ASSERT_TRUE(sv.system.mapString(t, f, ours)) << t << " " << f;
      std::string ansi;
      // For empty text the expected answer is the empty string, and the ANSI function is not
      // asked.
      if (!t.empty()) {
        // The first call has no buffer and returns the length needed. The second call fills a
        // buffer of that length and returns how much it wrote, and the string is cut to that.
        int n = LCMapStringA(LOCALE_SYSTEM_DEFAULT, f, t.data(), static_cast<int>(t.size()), nullptr, 0);
        ASSERT_GT(n, 0);
        ansi.assign(static_cast<size_t>(n), '\0');
        n = LCMapStringA(LOCALE_SYSTEM_DEFAULT, f, t.data(), static_cast<int>(t.size()), &ansi[0], n);
        ansi.resize(static_cast<size_t>(n));
      }
      // The flags are printed in hex so a failing combination can be read as LCMAP bits.
      EXPECT_EQ(ours, ansi) << "flags " << std::hex << f;
    }
  }
}

TEST_F(Win32ServicesTest, MapStringRefusesSortKeysAndMapsFullWidth) {
  std::string out = "unchanged";
  // LCMAP_SORTKEY is refused with false.
  EXPECT_FALSE(sv.system.mapString("abc", LCMAP_SORTKEY, out));
  ASSERT_TRUE(sv.system.mapString("Error 5.", LCMAP_FULLWIDTH, out));
  // Each of the eight characters of "Error 5." maps to its full-width form, including the space.
  EXPECT_EQ(out, "Ｅｒｒｏｒ　５．");
}

TEST_F(Win32ServicesTest, LeadBytesAreThoseOfCodePage932) {
  using Ranges = std::vector<std::pair<std::uint8_t, std::uint8_t>>;
  // Each pair is an inclusive first and last lead byte. The extra parentheses keep the braced list
  // from being split into macro arguments.
  EXPECT_EQ(sv.system.leadByteRanges(), (Ranges{{0x81, 0x9F}, {0xE0, 0xFC}}));
}

TEST_F(Win32ServicesTest, RunTimeLookUpsFindTheirExports) {
  using RestartDialogFn = int(WINAPI*)(HWND, LPCWSTR, DWORD);
  using FreeSpaceFn = BOOL(WINAPI*)(LPCWSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
  // findExport must accept an ordinal made with MAKEINTRESOURCEA as well as a name.
  EXPECT_NE(win32::findExport<RestartDialogFn>(win32::systemModule(L"shell32.dll"), MAKEINTRESOURCEA(59)), nullptr);
  EXPECT_NE(win32::findExport<FreeSpaceFn>(win32::systemModule(L"kernel32.dll"), "GetDiskFreeSpaceExW"), nullptr);
  // An unknown name and a null module both give nullptr.
  EXPECT_EQ(win32::findExport<FreeSpaceFn>(win32::systemModule(L"kernel32.dll"), "NoSuchExport"), nullptr);
  EXPECT_EQ(win32::findExport<FreeSpaceFn>(nullptr, "GetDiskFreeSpaceExW"), nullptr);
}

// Our reading of a compressed file's stored name against the system's GetExpandedName, on short
// paths where the system's function works.
TEST_F(Win32ServicesTest, ExpandedNamesAgreeWithTheSystemsGetExpandedName) {
  // stored is the character written into the compressed file's header. When compressed is false,
  // plain text is written, and GetExpandedName then returns the name unchanged.
  struct Case {
    const char* name;
    char stored;
    bool compressed;
  } cases[] = {
      {"A.TX_", 'T', true},       {"b.tx_", 'T', true},      {"c.Tx_", 't', true},   {"WORDS.DAT_", '\0', true},
      {"NOEXT_", 'E', true},      {"PLAIN.TXT", 'T', true},  {"表ソ.TX_", 'T', true}, {"ソ_", 'X', true},
      {"NOTLZ.TX_", 'T', false},  {"d.tx_", '1', true},      {"e.T1_", 't', true},   {"f.x1_", 'T', true},
      {"g.1_", 't', true},        {"H.1_", 't', true},       {"i._", 'X', true},
  };
  // Not compared: a name ending in 表_ or ソ_. The system's function reads it byte by byte and
  // takes their trail byte 0x5C for a "\", so it finds no extension; we read characters.
  const std::string folder = sv.system.tempDirectory() + "PAGINA_LZNAMES\\";
  sv.files.createDirectory(folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The literal is split after \x33 so that A is not read as one more hex digit. std::string(4,
    // '\0') is needed because zero bytes in a literal would end it at the first one.
    std::string bytes = c.compressed ? std::string("SZDD\x88\xF0\x27\x33" "A", 9) + c.stored + std::string(4, '\0')
                                     : std::string("plain text, not compressed");
    const std::string path = folder + c.name;
    ASSERT_EQ(sv.files.writeFile(path, bytes), err::kSuccess);
    std::string ours;
    ASSERT_EQ(sv.files.lzExpandedName(path, ours), err::kSuccess);
    // GetExpandedNameA takes a writable char*, hence the copy.
    std::string ansi = path;  // the locale's code page is 932 in the test prefix
    char system[MAX_PATH * 2] = {};
    // GetExpandedNameA returns a negative value on error.
    ASSERT_GE(GetExpandedNameA(&ansi[0], system), 0);
    EXPECT_EQ(ours, std::string(system));
    sv.files.deleteFile(path);
  }
  // RemoveDirectory only removes an empty folder, so this comes after every file has been deleted.
  sv.files.removeDirectory(folder);
}

// The Internet mark: a stream "Zone.Identifier" of the file. Removing a missing one is no error.
TEST_F(Win32ServicesTest, TheInternetMarkIsRemovedAndItsAbsenceIsNoError) {
  const std::string file = sv.system.tempDirectory() + "PAGINA_MARKED.EXE";
  ASSERT_EQ(sv.files.writeFile(file, "program"), err::kSuccess);
  // A named stream is addressed as file:stream, so this path names the mark itself and not the
  // file.
  const std::wstring stream = win32::wide(file + ":Zone.Identifier");
  {
    // The writer lives only inside this block, so it is gone before the checks look at the stream.
    win32::Handle h(CreateFileW(stream.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (h.ok()) {
      DWORD written = 0;
      // The text is 26 bytes long: [ZoneTransfer] is 14, ZoneId=3 is 8, and each of the two CRLF
      // pairs is 2.
      WriteFile(h.h, "[ZoneTransfer]\r\nZoneId=3\r\n", 26, &written, nullptr);
    }
  }
  // Records whether the system really kept the stream, which decides the skip at the end.
  const bool marked = GetFileAttributesW(stream.c_str()) != INVALID_FILE_ATTRIBUTES;
  EXPECT_EQ(sv.files.deleteStream(file, "Zone.Identifier"), err::kSuccess);
  EXPECT_EQ(GetFileAttributesW(stream.c_str()), INVALID_FILE_ATTRIBUTES);
  // The second delete meets no stream and must still succeed.
  EXPECT_EQ(sv.files.deleteStream(file, "Zone.Identifier"), err::kSuccess);
  std::string data;
  // Deleting the mark must leave the file's main data untouched.
  EXPECT_EQ(sv.files.readFile(file, data), err::kSuccess);
  EXPECT_EQ(data, "program");
  sv.files.deleteFile(file);
  // The skip comes last so that the absence checks still run on systems without streams.
  if (!marked) GTEST_SKIP() << "this system keeps no named streams; only their absence was tried";
}

TEST_F(Win32ServicesTest, TheTimerResolutionIsRaisedAndGivenBack) {
  // The fine timer is asked for and then given back, and both calls must succeed.
  EXPECT_TRUE(sv.system.fineTimer(true));
  EXPECT_TRUE(sv.system.fineTimer(false));
}

TEST_F(Win32ServicesTest, SystemQueries) {
  EXPECT_EQ(sv.system.platformId(), 2);
  std::string program = sv.system.programPath();
  // The program path must name this test's own executable.
  EXPECT_NE(program.find("sys_win32_test.exe"), std::string::npos) << program;
  // Each of the three system folders must exist and be a folder.
  for (const std::string& dir : {sv.system.windowsDirectory(), sv.system.systemDirectory(), sv.system.tempDirectory()}) {
    std::uint32_t a = 0;
    ASSERT_EQ(sv.files.getAttributes(dir, a), err::kSuccess) << dir;
    EXPECT_TRUE(a & attr::kDirectory) << dir;
  }
  EXPECT_EQ(sv.system.tempDirectory().back(), '\\');
  EXPECT_FALSE(sv.system.errorMessage(err::kFileNotFound).empty());
  // A missing sound file makes playSound return false.
  EXPECT_FALSE(sv.system.playSound(sv.system.tempDirectory() + "NO_SUCH_SOUND.WAV"));
}

TEST_F(Win32ServicesTest, SpecialFoldersExistWithoutTrailingDelimiter) {
  for (int csidl : {csidl::kPrograms, csidl::kStartMenu, csidl::kDesktopDirectory, csidl::kCommonPrograms,
                    csidl::kAppData}) {
    std::string dir = sv.shell.specialFolder(csidl);
    // Each special folder must resolve to a path, with no trailing backslash.
    ASSERT_FALSE(dir.empty()) << csidl;
    EXPECT_NE(dir.back(), '\\') << dir;
  }
}

// Names that code page 932 cannot spell come back as short names, which the services then accept.
TEST_F(Win32ServicesTest, UnspellableNamesComeBackAsShortNames) {
  std::string temp = sv.system.tempDirectory();
  std::wstring wtemp = win32::wide(temp);
  // é and ï have no code page 932 spelling.
  const std::wstring longName = L"Caf\u00e9 na\u00efve folder";
  // A folder left by an earlier run is accepted.
  ASSERT_TRUE(CreateDirectoryW((wtemp + longName).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  std::vector<DirEntry> found;
  ASSERT_EQ(sv.files.findFiles(temp + "Caf*", found), err::kSuccess);
  ASSERT_EQ(found.size(), 1u);
  // A ? would mean the name was forced through the code page. The short name contains none.
  EXPECT_EQ(found[0].name.find('?'), std::string::npos) << found[0].name;
  std::uint32_t a = 0;
  // The short name found must work as a path for the services.
  EXPECT_EQ(sv.files.getAttributes(temp + found[0].name, a), err::kSuccess) << found[0].name;
  EXPECT_TRUE(a & attr::kDirectory);

  // narrowPath must also fall back to the short name for a whole path.
  std::string spelled = win32::narrowPath(wtemp + longName);
  EXPECT_EQ(spelled.find('?'), std::string::npos) << spelled;
  EXPECT_EQ(sv.files.getAttributes(spelled, a), err::kSuccess) << spelled;
  // A name that code page 932 can spell passes through as it is.
  EXPECT_EQ(win32::narrowPath(wtemp + L"\u8868\u793a"), temp + "表示");  // spelled as it is
  RemoveDirectoryW((wtemp + longName).c_str());
}

TEST_F(Win32ServicesTest, CurrentDirectoryMovesAndRefusesMissingFolders) {
  const std::string before = sv.files.currentDirectory();
  std::string temp = sv.system.tempDirectory();
  // The trailing backslash is dropped so the path matches what currentDirectory() reports.
  temp.pop_back();  // the system reports folders other than a root without the final delimiter
  ASSERT_EQ(sv.files.setCurrentDirectory(temp), err::kSuccess);
  EXPECT_EQ(sv.files.currentDirectory(), temp);
  // A refused change must leave the current folder where it was.
  EXPECT_EQ(sv.files.setCurrentDirectory(temp + "\\NO_SUCH_FOLDER"), err::kPathNotFound);
  EXPECT_EQ(sv.files.currentDirectory(), temp);
  // The process's current folder is put back for the tests that follow.
  ASSERT_EQ(sv.files.setCurrentDirectory(before), err::kSuccess);
}

TEST_F(Win32ServicesTest, RegistryKeyTreeRefusesTheRoot) {
  // An empty sub-key would mean the root itself, so deleteKeyTree refuses it, and Software is
  // still there afterwards.
  EXPECT_EQ(sv.registry.deleteKeyTree(RegRoot::CurrentUser, ""), err::kInvalidParameter);
  EXPECT_TRUE(sv.registry.keyExists(RegRoot::CurrentUser, "Software"));
}

TEST_F(Win32ServicesTest, ProfileWriteIntoAMissingFolderFails) {
  std::string file = sv.system.tempDirectory() + "NO_SUCH_FOLDER\\P.INI";
  // Both the service and the system's own WritePrivateProfileStringA fail on a missing folder.
  // Nothing is written, so the read afterwards gives the default.
  EXPECT_FALSE(sv.profiles.write(file, "S", "K", "V"));
  EXPECT_EQ(WritePrivateProfileStringA("S", "K", "V", file.c_str()), FALSE);
  EXPECT_EQ(sv.profiles.read(file, "S", "K", "d"), "d");
}

}  // namespace
}  // namespace plat
