// The simulated machine on its host, on Linux and on Windows alike: folders nested deeper than the
// 260-character paths of the Windows file functions, and names that the host spells its own way
// (Japanese names, a byte with no character) keep working through every file service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/posix/cp932.h"
#include "platform/sys/posix/host_system.h"
#include "platform/sys/posix/posix_machine.h"
#include "tests/support/scratch_machine.h"

namespace plat {
namespace {

class MachineHostTest : public ::testing::Test {
 protected:
  PosixMachine& machine() { return scratch_.machine(); }
  FileSystem& files() { return machine().files(); }

  // Every file service on one folder and the file in it; the folder is left empty.
  void UseEveryService(const std::string& folder, const std::string& name) {
    const std::string file = folder + "\\" + name;
    ASSERT_EQ(files().writeFile(file, "one"), 0) << file;
    std::string data;
    EXPECT_EQ(files().readFile(file, data), 0);
    EXPECT_EQ(data, "one");
    std::vector<DirEntry> found;
    ASSERT_EQ(files().findFiles(folder + "\\*.*", found), 0);
    ASSERT_EQ(found.size(), 3u);  // ".", ".." and the file
    EXPECT_EQ(found[2].name, name);
    EXPECT_EQ(found[2].size, 3u);
    std::string canonical;
    EXPECT_EQ(files().canonicalPath(file, canonical), 0);
    EXPECT_EQ(canonical, file);
    EXPECT_EQ(files().copyFile(file, folder + "\\COPY", true), 0);
    EXPECT_EQ(files().writeFile(file, "two"), 0);  // replaces the file in one step
    EXPECT_EQ(files().moveFile(folder + "\\COPY", folder + "\\MOVED"), 0);
    EXPECT_EQ(files().readFile(folder + "\\MOVED", data), 0);
    EXPECT_EQ(data, "one");
    EXPECT_EQ(files().setAttributes(file, attr::kReadOnly), 0);
    EXPECT_EQ(files().deleteFile(file), err::kAccessDenied);
    EXPECT_EQ(files().setAttributes(file, attr::kNormal), 0);
    FileStamp stamp;
    EXPECT_EQ(files().setLastWriteTime(file, 131000000000000000ULL), 0);
    EXPECT_EQ(files().stamp(file, stamp), 0);
    EXPECT_EQ(stamp.lastWrite, 131000000000000000ULL);
    EXPECT_EQ(stamp.size, 3u);
    EXPECT_EQ(files().deleteFile(file), 0);
    EXPECT_EQ(files().shellDelete(folder + "\\MOV*"), 0);
    ASSERT_EQ(files().findFiles(folder + "\\*.*", found), 0);
    EXPECT_EQ(found.size(), 2u);  // "." and ".." only
  }

  testsupport::ScratchMachine scratch_{MachineLayout::typical(), "pagina-host"};
};

TEST_F(MachineHostTest, FoldersDeeperThanTheShortPathLimit) {
  std::string folder = "C:\\Program Files";
  for (int level = 0; level < 8; ++level) {
    folder += "\\Level " + std::to_string(level) + " of a deep product tree (書籍)";
    ASSERT_EQ(files().createDirectory(folder), 0) << folder;
  }
  ASSERT_GT(machine().hostPath(folder).size(), 300u);
  UseEveryService(folder, "A LONG FILE NAME OF THE DEEPEST FOLDER.TXT");
  EXPECT_EQ(files().shellDelete("C:\\Program Files\\Level 0 of a deep product tree (書籍)"), 0);
  EXPECT_FALSE(machine().exists("C:\\Program Files\\Level 0 of a deep product tree (書籍)"));
}

TEST_F(MachineHostTest, NamesTheHostSpellsItsOwnWay) {
  struct Case {
    const char* what;
    std::string folder, name;
  };
  const std::vector<Case> cases = {
      {"Japanese names", "C:\\日本語のフォルダ", "表示 ソフト.TXT"},
      {"0x5C trail bytes", "C:\\ソフト開発", "表.TXT"},  // ソ and 表 end in the byte of "\\"
      {"a byte with no character", "C:\\BYTE", std::string("A\x80Z.TXT")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(files().createDirectory(c.folder), 0);
    // The host holds a name that reads back as the same bytes.
    const std::string host = machine().hostPath(c.folder);
    ASSERT_EQ(files().writeFile(c.folder + "\\" + c.name, "x"), 0);
    const std::vector<std::string> names = posix::host::listFolder(host);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(posix::fromHostName(names[0]), c.name);
    ASSERT_EQ(files().deleteFile(c.folder + "\\" + c.name), 0);
    UseEveryService(c.folder, c.name);
  }
}

// The host may ignore more of the letter case than the machine: a name asked under another
// ASCII case is the one on the disk, under the disk's spelling, and a change of case only renames.
TEST_F(MachineHostTest, LetterCaseIsTheMachinesNotTheHosts) {
  ASSERT_EQ(files().writeFile("C:\\Book.Txt", "b"), 0);
  std::string canonical;
  EXPECT_EQ(files().canonicalPath("C:\\BOOK.TXT", canonical), 0);
  EXPECT_EQ(canonical, "C:\\Book.Txt");
  EXPECT_EQ(files().setAttributes("C:\\BOOK.TXT", attr::kHidden), 0);
  std::uint32_t bits = 0;
  EXPECT_EQ(files().getAttributes("c:\\book.txt", bits), 0);
  EXPECT_EQ(bits, attr::kHidden);
  EXPECT_EQ(files().moveFile("C:\\book.txt", "C:\\BOOK.TXT"), 0);
  std::vector<DirEntry> found;
  ASSERT_EQ(files().findFiles("C:\\b*", found), 0);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, "BOOK.TXT");
  EXPECT_EQ(found[0].attributes, attr::kHidden);
}

}  // namespace
}  // namespace plat
