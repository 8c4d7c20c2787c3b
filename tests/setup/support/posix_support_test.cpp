// What only a played machine can show: refused writes and failed calls, drives, special folders.
#include <string>

#include "posix_machine_fixture.h"
#include "setup/support/file_primitives.h"
#include "setup/support/path_tokens.h"
#include "setup/support/registry_access.h"
#include "setup/support/shared_files.h"
#include "setup/support/shell_delete.h"
#include "setup/support/uIniFile.h"

namespace setup {
namespace {

using plat::Fault;
using plat::RegRoot;
using SupportFaults = testing::PosixSupportTest;

// This is the shared-file register's path relative to HKEY_LOCAL_MACHINE, used to set up and
// inspect counts directly.
const std::string kSharedKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

TEST_F(SupportFaults, SpecialFoldersComeFromTheShell) {
  // The played shell's special-folder table is edited directly, and a removed entry must come back
  // as an empty path.
  machine().layout().specialFolders[plat::csidl::kDesktopDirectory] = "C:\\Users\\表\\Desktop";
  machine().layout().specialFolders.erase(plat::csidl::kCommonStartup);
  EXPECT_EQ(GetSpecialFolder(plat::csidl::kDesktopDirectory), "C:\\Users\\表\\Desktop");
  EXPECT_EQ(GetSpecialFolder(plat::csidl::kCommonStartup), "");
}

TEST_F(SupportFaults, CreateFolderPathReportsFailure) {
  // No drive Q: exists on this machine, so creation fails at the drive.
  EXPECT_FALSE(CreateFolderPath("Q:\\NO\\DRIVE"));
  machine().putFolder("C:\\WORK");
  // Creating DENIED fails with access denied, so creation stops below C:\\WORK and leaves nothing
  // behind.
  machine().addFault(Fault{plat::Op::CreateDirectory, "DENIED", 1, plat::err::kAccessDenied, false});
  EXPECT_FALSE(CreateFolderPath("C:\\WORK\\DENIED\\SUB"));
  EXPECT_FALSE(machine().exists("C:\\WORK\\DENIED"));
}

TEST_F(SupportFaults, CreateFolderPathAcceptsADriveRootTheFolderTestCannotSee) {
  // An empty drive root shows the folder test no entry, yet it is there and needs no creation.
  machine().putMedium("E:\\", {});
  ASSERT_FALSE(FolderExists("E:\\"));
  EXPECT_TRUE(CreateFolderPath("E:\\"));
  // A root without a backslash, and a new folder with a trailing one, are accepted too.
  EXPECT_TRUE(CreateFolderPath("E:"));
  EXPECT_TRUE(CreateFolderPath("E:\\NEW\\"));
  EXPECT_TRUE(machine().folderExists("E:\\NEW"));
  EXPECT_TRUE(FolderExists("C:\\"));
}

TEST_F(SupportFaults, CopyFileReplaceReturnsTheCopyError) {
  machine().putFile("C:\\SRC\\A.DAT", "x");
  machine().putFolder("C:\\DST");
  // The copy fault's own error code must reach the caller unchanged.
  machine().addFault(Fault{plat::Op::CopyFile, "", 1, plat::err::kDiskFull, false});
  EXPECT_EQ(CopyFileReplace("C:\\SRC\\A.DAT", "C:\\DST\\A.DAT"), plat::err::kDiskFull);
}

TEST_F(SupportFaults, SharedCountReadCreatesTheKey) {
  // With the register key gone, reading a count gives 0 and recreates the key.
  sys().registry.deleteKeyTree(RegRoot::LocalMachine, kSharedKey);
  EXPECT_EQ(GetSharedCount("C:\\A.DLL"), 0);
  EXPECT_TRUE(sys().registry.keyExists(RegRoot::LocalMachine, kSharedKey));
}

TEST_F(SupportFaults, RefusedCountIsReportedNotFatal) {
  const std::string file = "C:\\WINDOWS\\SYSTEM32\\共有表.DLL";
  ASSERT_EQ(sys().registry.createKey(RegRoot::LocalMachine, kSharedKey), plat::err::kSuccess);
  ASSERT_EQ(sys().registry.writeValue(RegRoot::LocalMachine, kSharedKey, file, plat::RegValue::dword(3)),
            plat::err::kSuccess);
  machine().addFault(Fault{plat::Op::WriteValue, "", 1, plat::err::kAccessDenied, true});
  plat::ErrorCode writeError = 0;
  // From a stored 3, the increment reports 4 even though the write is refused, and it passes the
  // error back through writeError.
  EXPECT_EQ(ChangeSharedCount(file, true, &writeError), 4);
  EXPECT_EQ(writeError, plat::err::kAccessDenied);
  // The decrement starts from the stored 3, not from the unwritten 4, so it reports 2; the stored
  // value stays 3.
  EXPECT_EQ(ChangeSharedCount(file, false, &writeError), 2);
  EXPECT_EQ(writeError, plat::err::kAccessDenied);
  EXPECT_TRUE(regValue(RegRoot::LocalMachine, kSharedKey, file) == plat::RegValue::dword(3));

  machine().clearFaults();
  ASSERT_EQ(sys().registry.writeValue(RegRoot::LocalMachine, kSharedKey, file, plat::RegValue::dword(1)),
            plat::err::kSuccess);
  // Decrementing a count of 1 to 0 means deleting the value, and a refused delete still reports 0
  // along with its error.
  machine().addFault(Fault{plat::Op::DeleteValue, "", 1, plat::err::kAccessDenied, true});
  EXPECT_EQ(ChangeSharedCount(file, false, &writeError), 0);
  EXPECT_EQ(writeError, plat::err::kAccessDenied);

  // A register that cannot even be created.
  machine().clearFaults();
  sys().registry.deleteKeyTree(RegRoot::LocalMachine, kSharedKey);
  // With the key missing and its creation refused, the read gives 0, and the increment starts from
  // 0 and returns 1 with the error.
  machine().addFault(Fault{plat::Op::CreateKey, "SharedDLLs", 1, plat::err::kAccessDenied, true});
  EXPECT_EQ(GetSharedCount(file), 0);
  EXPECT_EQ(ChangeSharedCount(file, true, &writeError), 1);
  EXPECT_EQ(writeError, plat::err::kAccessDenied);
}

TEST_F(SupportFaults, DeleteWithShellAsksTheShellOnlyForFilesAndPatterns) {
  machine().putFolder("C:\\APP\\表");
  machine().putFile("C:\\APP\\B.TXT", "b");
  // addFault returns an id that faultFired uses to count how often that fault triggered.
  const int shellFault = machine().addFault(Fault{plat::Op::ShellDelete, "", 1, plat::err::kSharingViolation, true});
  // A missing file and a folder are answered with file-not-found before the shell is asked, so the
  // fault count stays 0.
  EXPECT_EQ(DeleteWithShell("C:\\APP\\MISSING.TXT"), plat::err::kFileNotFound);
  EXPECT_EQ(DeleteWithShell("C:\\APP\\表"), plat::err::kFileNotFound);
  EXPECT_EQ(machine().faultFired(shellFault), 0);
  // The shell's own failure comes back as its code.
  EXPECT_EQ(DeleteWithShell("C:\\APP\\B.TXT"), plat::err::kSharingViolation);
  // A wildcard pattern goes to the shell as well, which makes two firings in total.
  EXPECT_EQ(DeleteWithShell("C:\\APP\\*.*"), plat::err::kSharingViolation);
  EXPECT_EQ(machine().faultFired(shellFault), 2);
  EXPECT_TRUE(machine().exists("C:\\APP\\B.TXT"));
  // B.TXT survived the failed shell delete, so the folder is not empty.
  EXPECT_EQ(RemoveFolder("C:\\APP", "*.*|"), plat::err::kDirNotEmpty);
}

TEST_F(SupportFaults, RefusedRegistryWriteComesBackAsItsCode) {
  RegistryAccess reg(RegRoot::LocalMachine);
  ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Maker", true));
  machine().addFault(Fault{plat::Op::WriteValue, "", 1, plat::err::kAccessDenied, false});
  // A refused write returns the platform's code and leaves no value behind.
  EXPECT_EQ(reg.WriteString("V", "x"), plat::err::kAccessDenied);
  EXPECT_FALSE(reg.ValueExists("V"));
  machine().addFault(Fault{plat::Op::CreateKey, "Denied", 1, plat::err::kAccessDenied, false});
  // A failed OpenKey also drops the key opened earlier, so no key is current.
  EXPECT_FALSE(reg.OpenKey("\\SOFTWARE\\Denied", true));
  EXPECT_FALSE(reg.HasCurrentKey());
}

TEST_F(SupportFaults, RefusedProfileWriteReturnsFalse) {
  machine().putFolder("C:\\WORK");
  // The disk-full write fault must make the profile write return false and leave no SETUP.INI.
  machine().addFault(Fault{plat::Op::WriteFile, "SETUP.INI", 1, plat::err::kDiskFull, true});
  EXPECT_FALSE(WriteProfileValue("Sec", "Key", "v", "C:\\WORK\\SETUP.INI"));
  EXPECT_FALSE(machine().exists("C:\\WORK\\SETUP.INI"));
}

}  // namespace
}  // namespace setup
