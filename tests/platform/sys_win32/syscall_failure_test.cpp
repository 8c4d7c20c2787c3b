// Every failure branch of the Win32 services, reached by failing one system call at a time through
// the system-call table: the code the service reports (what the engine logs), and what it leaves
// in the folder and the registry — no half-written file, no handle left open.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/sys/posix/host_system.h"
#include "platform/sys/win32/syscalls.h"
#include "platform/sys/win32/win32_util.h"
#include "tests/platform/sys/test_machine.h"
#include "tests/platform/sys_win32/test_data.h"
#include "tests/platform/sys_win32/syscall_faults.h"

namespace plat::win32::testing {
namespace {

using plat::testing::TestMachine;
using plat::testing::testData;

constexpr ErrorCode kStopped = 0xDEAD;  // the run ended at a planned stop
constexpr ErrorCode kIoDevice = 1117;   // ERROR_IO_DEVICE: a code no natural failure here gives
// shellDelete reports this for a deletion the shell says was aborted, and for one of the shell's
// own answers below.
constexpr ErrorCode kCancelled = 1223;

// One case's scratch folder and key, read and filled with the real functions.
struct Scene {
  // Must stay first, because sv, dir and key are initialised from machine in declaration order.
  // Destroying the Scene destroys the machine, which removes the folder and the key it made.
  std::unique_ptr<TestMachine> machine = plat::testing::makeTestMachine();
  Services sv = machine->services();
  std::string dir = machine->scratchFolder();
  std::string key = machine->scratchKey();

  // scratchFolder() has no trailing backslash, so the name is joined with one. at("*") gives the
  // search pattern for the whole folder.
  std::string at(const std::string& name) const { return dir + "\\" + name; }
  std::string sub(const std::string& name) const { return key + "\\" + name; }
  // A host path of the simulated machine's calls (UTF-8).
  std::string host(const std::string& name) const {
    // UTF-8 needs at most three bytes per UTF-16 unit (a surrogate pair is two units for four
    // bytes), so w.size() * 3 always fits; 表, one unit, takes three. A failed conversion leaves an
    // empty path.
    const std::wstring w = wide(at(name));
    std::string out(w.size() * 3, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), &out[0],
                                      static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
  }
  void put(const std::string& name, const std::string& data) {
    // The ASSERT leaves only put itself. runCases notices the fatal failure after prepare.
    ASSERT_EQ(sv.files.writeFile(at(name), data), err::kSuccess) << name;
  }
  std::string bytes(const std::string& name) {
    std::string data;
    // "<missing>" lets a check compare a failed read as an ordinary value.
    return sv.files.readFile(at(name), data) == err::kSuccess ? data : "<missing>";
  }
  bool has(const std::string& name) {
    std::uint32_t a = 0;
    return sv.files.getAttributes(at(name), a) == err::kSuccess;
  }
  // Every name in the folder, so a left-over beside a file shows.
  std::set<std::string> names() {
    std::vector<DirEntry> found;
    sv.files.findFiles(at("*"), found);
    std::set<std::string> out;
    // The search also returns . and .., and dropping them lets an empty folder compare equal to an
    // empty set.
    for (const DirEntry& e : found)
      if (e.name != "." && e.name != "..") out.insert(e.name);
    return out;
  }
  bool hasKey(const std::string& name) { return sv.registry.keyExists(RegRoot::CurrentUser, sub(name)); }
  std::string value(const std::string& name) {
    RegValue v;
    // Reads a value of the scratch key itself, not of a sub-key.
    return sv.registry.readValue(RegRoot::CurrentUser, key, name, v) == err::kSuccess ? v.data : "<missing>";
  }
  // T\A\A1 and T\B below the scratch key, with a value in A1.
  void tree() {
    // Creating T\A\A1 also brings T and T\A into being (the checks below look for T), so the tree
    // holds four keys. The RegDeleteKeyW counts in the Registry test rely on that number.
    ASSERT_EQ(sv.registry.createKey(RegRoot::CurrentUser, sub("T\\A\\A1")), err::kSuccess);
    ASSERT_EQ(sv.registry.createKey(RegRoot::CurrentUser, sub("T\\B")), err::kSuccess);
    ASSERT_EQ(sv.registry.writeValue(RegRoot::CurrentUser, sub("T\\A\\A1"), "V", RegValue::string("x")), 0u);
  }
};

// The run's own code is discarded. Only whether it stopped or returned counts.
ErrorCode stops(const std::function<ErrorCode()>& run) {
  try {
    run();
  } catch (const FaultStop&) {
    return kStopped;
  }
  return err::kSuccess;
}

// One scenario: the faults to plan, an optional set-up, the call made under the faults with its
// expected code, and an optional check of what is left.
struct Case {
  std::string what;
  // Each fault names a table entry, which call of it fails (1 for the first) and the code it fails
  // with.
  std::vector<SyscallFault> faults;
  std::function<void(Scene&)> prepare;   // with the real functions
  std::function<ErrorCode(Scene&)> run;  // under the faults: the code the service reports
  ErrorCode expected;
  std::function<void(Scene&)> check;     // with the real functions again: what is left
};

// Each case on a fresh folder and key; every planned fault must fire, and every handle opened
// through the table must be closed again whatever failed.
void runCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    if (c.prepare) c.prepare(scene);
    // An ASSERT inside prepare returns only from prepare. This return ends all remaining cases, so
    // none runs on a half-made scene.
    if (::testing::Test::HasFatalFailure()) return;
    {
      // The faults live only in this block. Leaving it puts the real functions back before check
      // runs.
      SyscallFaults faults;
      for (const SyscallFault& f : c.faults) faults.add(f);
      EXPECT_EQ(c.run(scene), c.expected);
      // An empty answer means each planned call was really made and failed.
      EXPECT_EQ(faults.unfired(), "");
      // Every handle opened through the table must be closed, on the failing path too.
      EXPECT_EQ(faults.openHandles(), 0u);
    }
    if (c.check) c.check(scene);
  }
}

using S = Syscall;
// kNew differs from kOld and is longer, so bytes() tells the old file, the new file and a mixture
// of the two apart.
const std::string kOld = "old bytes, whole";
const std::string kNew = "the new bytes, longer than the old ones";

void oldFile(Scene& s) { s.put("F.TXT", kOld); }
// The old file is there whole and nothing is left beside it.
void oldKept(Scene& s) {
  EXPECT_EQ(s.bytes("F.TXT"), kOld);
  EXPECT_EQ(s.names(), std::set<std::string>{"F.TXT"});
}
void nothingLeft(Scene& s) { EXPECT_EQ(s.names(), std::set<std::string>{}); }

TEST(SyscallFailures, FilesAndFolders) {
  const auto find = [](Scene& s) {
    std::vector<DirEntry> out;
    return s.sv.files.findFiles(s.at("*"), out);
  };
  runCases({
      {"findFiles: the search cannot start", {{S::FindFirstFileW, 1, err::kNotReady}}, oldFile,
       find, err::kNotReady, oldKept},
      {"findFiles: the search breaks off", {{S::FindNextFileW, 1, kIoDevice}}, oldFile,
       find, kIoDevice, oldKept},
      {"getAttributes", {{S::GetFileAttributesW, 1, err::kNotReady}}, oldFile,
       [](Scene& s) { std::uint32_t a = 0; return s.sv.files.getAttributes(s.at("F.TXT"), a); }, err::kNotReady,
       nullptr},
      {"setAttributes", {{S::SetFileAttributesW, 1, err::kWriteProtect}}, oldFile,
       [](Scene& s) { return s.sv.files.setAttributes(s.at("F.TXT"), attr::kReadOnly); }, err::kWriteProtect,
       [](Scene& s) {
         // The check reads with the real functions again: the read-only bit must not have been
         // set.
         std::uint32_t a = 0;
         ASSERT_EQ(s.sv.files.getAttributes(s.at("F.TXT"), a), 0u);
         EXPECT_FALSE(a & attr::kReadOnly);
       }},
      {"createDirectory", {{S::CreateDirectoryW, 1, err::kDiskFull}}, nullptr,
       [](Scene& s) { return s.sv.files.createDirectory(s.at("D")); }, err::kDiskFull, nothingLeft},
      {"removeDirectory", {{S::RemoveDirectoryW, 1, err::kSharingViolation}},
       [](Scene& s) { s.sv.files.createDirectory(s.at("D")); },
       [](Scene& s) { return s.sv.files.removeDirectory(s.at("D")); }, err::kSharingViolation,
       [](Scene& s) { EXPECT_TRUE(s.has("D")); }},
      {"deleteFile", {{S::DeleteFileW, 1, err::kSharingViolation}}, oldFile,
       [](Scene& s) { return s.sv.files.deleteFile(s.at("F.TXT")); }, err::kSharingViolation, oldKept},
      {"copyFile", {{S::CopyFileW, 1, err::kDiskFull}}, oldFile,
       [](Scene& s) { return s.sv.files.copyFile(s.at("F.TXT"), s.at("C.TXT"), true); }, err::kDiskFull, oldKept},
      {"copyFile: the read-only probe fails, the copy still judges", {{S::GetFileAttributesW, 1, err::kNotReady}},
       oldFile, [](Scene& s) { return s.sv.files.copyFile(s.at("F.TXT"), s.at("C.TXT"), false); }, err::kSuccess,
       [](Scene& s) { EXPECT_EQ(s.bytes("C.TXT"), kOld); }},
      {"moveFile", {{S::MoveFileW, 1, err::kSharingViolation}}, oldFile,
       [](Scene& s) { return s.sv.files.moveFile(s.at("F.TXT"), s.at("M.TXT")); }, err::kSharingViolation, oldKept},
      {"stamp", {{S::GetFileAttributesExW, 1, err::kNotReady}}, oldFile,
       [](Scene& s) { FileStamp st; return s.sv.files.stamp(s.at("F.TXT"), st); }, err::kNotReady, nullptr},
      {"freeSpaceExtended", {{S::GetDiskFreeSpaceExW, 1, err::kNotReady}}, nullptr,
       [](Scene& s) { std::uint64_t n = 0; return s.sv.files.freeSpaceExtended(s.dir.substr(0, 3), n); },
       err::kNotReady, nullptr},
      {"freeSpaceExtended: no such export on this system", {{S::GetDiskFreeSpaceExW, 1, err::kProcNotFound}},
       nullptr, [](Scene& s) { std::uint64_t n = 0; return s.sv.files.freeSpaceExtended(s.dir.substr(0, 3), n); },
       err::kProcNotFound, nullptr},
      {"freeSpaceClusters", {{S::GetDiskFreeSpaceW, 1, err::kNotReady}}, nullptr,
       [](Scene& s) { std::uint64_t n = 0; return s.sv.files.freeSpaceClusters(s.dir.substr(0, 3), n); },
       err::kNotReady, nullptr},
      {"deleteStream: refused", {{S::DeleteFileW, 1, err::kAccessDenied}}, oldFile,
       [](Scene& s) { return s.sv.files.deleteStream(s.at("F.TXT"), "Zone.Identifier"); }, err::kAccessDenied,
       oldKept},
      {"deleteStream: none there", {{S::DeleteFileW, 1, err::kFileNotFound}}, oldFile,
       [](Scene& s) { return s.sv.files.deleteStream(s.at("F.TXT"), "Zone.Identifier"); }, err::kSuccess, oldKept},
      {"deleteStream: a file system without streams", {{S::DeleteFileW, 1, err::kInvalidName}}, oldFile,
       [](Scene& s) { return s.sv.files.deleteStream(s.at("F.TXT"), "Zone.Identifier"); }, err::kSuccess, oldKept},
  });
}

TEST(SyscallFailures, ReadingAndTimes) {
  // A failed read leaves the caller's buffer as it was.
  const auto read = [](Scene& s) {
    // "kept" must survive a failed read, so the caller's buffer is replaced only on success.
    std::string d = "kept";
    ErrorCode e = s.sv.files.readFile(s.at("F.TXT"), d);
    EXPECT_EQ(d, "kept");
    return e;
  };
  // Opening, sizing and reading can each fail on its own, and all three leave the file untouched.
  // 0x01D0000000000000ull is a time the file did not have, so the check after a failed SetFileTime
  // sees that the old time remains.
  runCases({
      {"readFile: open", {{S::CreateFileW, 1, err::kSharingViolation}}, oldFile,
       read,        err::kSharingViolation, oldKept},
      {"readFile: size", {{S::GetFileSizeEx, 1, kIoDevice}}, oldFile,
       read,        kIoDevice, oldKept},
      {"readFile: read", {{S::ReadFile, 1, err::kLockViolation}}, oldFile,
       read,        err::kLockViolation, oldKept},
      {"setLastWriteTime: open", {{S::CreateFileW, 1, err::kSharingViolation}}, oldFile,
       [](Scene& s) { return s.sv.files.setLastWriteTime(s.at("F.TXT"), 0x01D0000000000000ull); },
       err::kSharingViolation, nullptr},
      {"setLastWriteTime: set", {{S::SetFileTime, 1, err::kWriteProtect}}, oldFile,
       [](Scene& s) { return s.sv.files.setLastWriteTime(s.at("F.TXT"), 0x01D0000000000000ull); },
       err::kWriteProtect, [](Scene& s) {
         // The stamp must differ from the time asked for, because SetFileTime failed.
         FileStamp st;
         ASSERT_EQ(s.sv.files.stamp(s.at("F.TXT"), st), 0u);
         EXPECT_NE(st.lastWrite, 0x01D0000000000000ull);
       }},
      {"lzExpandedName: open", {{S::CreateFileW, 1, err::kSharingViolation}}, oldFile,
       [](Scene& s) { std::string n; return s.sv.files.lzExpandedName(s.at("F.TXT"), n); }, err::kSharingViolation,
       oldKept},
      {"lzExpandedName: read", {{S::ReadFile, 1, err::kLockViolation}}, oldFile,
       [](Scene& s) { std::string n; return s.sv.files.lzExpandedName(s.at("F.TXT"), n); }, err::kLockViolation,
       oldKept},
      {"lzExpand: the source cannot be read", {{S::CreateFileW, 1, err::kSharingViolation}}, oldFile,
       [](Scene& s) { return s.sv.files.lzExpand(s.at("F.TXT"), s.at("X.TXT")); }, err::kSharingViolation, oldKept},
      {"lzExpand: the target cannot be put in place", {{S::MoveFileExW, 1, err::kAccessDenied}}, oldFile,
       [](Scene& s) { return s.sv.files.lzExpand(s.at("F.TXT"), s.at("X.TXT")); }, err::kAccessDenied, oldKept},
  });
}

// writeFile puts the new bytes beside the file and moves them over it in one step: whichever
// step fails, the old file stays whole and nothing is left beside it.
TEST(SyscallFailures, WriteFileKeepsTheOldFileWhole) {
  // Every case below replaces F.TXT with kNew.
  const auto write = [](Scene& s) { return s.sv.files.writeFile(s.at("F.TXT"), kNew); };
  // The first four cases fail writeFile at each of its steps. With no old file, a failed move must
  // not leave the new bytes' file behind. A failed attributes probe only means the file is written
  // as if it were new. A profile write also ends in a move, and when that move fails the old
  // profile must stay whole.
  runCases({
      {"create the new bytes' file", {{S::CreateFileW, 1, err::kDiskFull}}, oldFile, write, err::kDiskFull, oldKept},
      {"write", {{S::WriteFile, 1, err::kDiskFull}}, oldFile, write, err::kDiskFull, oldKept},
      {"flush", {{S::FlushFileBuffers, 1, kIoDevice}}, oldFile, write, kIoDevice, oldKept},
      {"the move over the old file", {{S::MoveFileExW, 1, err::kSharingViolation}}, oldFile, write,
       err::kSharingViolation, oldKept},
      {"the move of a first version", {{S::MoveFileExW, 1, err::kAccessDenied}}, nullptr, write,
       err::kAccessDenied, nothingLeft},
      {"the attributes probe fails: written as a new file", {{S::GetFileAttributesW, 1, err::kNotReady}}, oldFile,
       write, err::kSuccess, [](Scene& s) { EXPECT_EQ(s.bytes("F.TXT"), kNew); }},
      {"a profile write whose move fails keeps the profile", {{S::MoveFileExW, 1, err::kSharingViolation}},
       [](Scene& s) { s.put("F.TXT", "[S]\r\nK=old\r\n"); },
       [](Scene& s) { return s.sv.profiles.write(s.at("F.TXT"), "S", "K", "new") ? err::kSuccess : kIoDevice; },
       kIoDevice, [](Scene& s) {
         // Both the raw bytes and a profile read must still show the old value.
         EXPECT_EQ(s.bytes("F.TXT"), "[S]\r\nK=old\r\n");
         EXPECT_EQ(s.sv.profiles.read(s.at("F.TXT"), "S", "K", "?"), "old");
       }},
  });
}

// A stop (the power goes) at each system call of a replacing write: the file is then the old
// one or the new one, whole; the next write clears what the stop left beside it. Closing a
// handle happens in a destructor, which cannot stop; a stop there is the stop at the next call.
TEST(SyscallFailures, WriteFileStoppedAtEachCall) {
  // First pass: a successful write under a SyscallFaults with no faults planned. Its calls() lists
  // each table call in order.
  std::vector<Syscall> steps;
  {
    Scene scene;
    oldFile(scene);
    SyscallFaults faults;
    ASSERT_EQ(scene.sv.files.writeFile(scene.at("F.TXT"), kNew), err::kSuccess);
    steps = faults.calls();
  }
  // Fewer than five calls would mean the recording missed the write's steps.
  ASSERT_GE(steps.size(), 5u);
  for (size_t i = 0; i < steps.size(); ++i) {
    // Closing happens in destructors, which cannot stop, so no case is made for it.
    if (steps[i] == Syscall::CloseHandle) continue;
    int nth = 0;
    // nth counts how often steps[i]'s function occurs up to and including i. If CreateFileW sits
    // at i = 1 and at i = 4, the second of them is stopped as CreateFileW #2.
    for (size_t j = 0; j <= i; ++j) nth += steps[j] == steps[i];
    SCOPED_TRACE(std::string("stopped at ") + syscallName(steps[i]) + " #" + std::to_string(nth));
    Scene scene;
    oldFile(scene);
    {
      SyscallFaults faults;
      // Stops at exactly that call, and stops() must see the FaultStop.
      faults.add(SyscallFault(steps[i], nth, 0, false, true));
      EXPECT_EQ(stops([&] { return scene.sv.files.writeFile(scene.at("F.TXT"), kNew); }), kStopped);
      EXPECT_EQ(faults.openHandles(), 0u);
    }
    const std::string after = scene.bytes("F.TXT");
    // The file must be old or new and whole: never empty, mixed or missing.
    EXPECT_TRUE(after == kOld || after == kNew) << after;
    // The next write must succeed over whatever the stop left and clear it, leaving F.TXT alone in
    // the folder.
    ASSERT_EQ(scene.sv.files.writeFile(scene.at("F.TXT"), "again"), err::kSuccess);
    EXPECT_EQ(scene.bytes("F.TXT"), "again");
    EXPECT_EQ(scene.names(), std::set<std::string>{"F.TXT"});
  }
}

TEST(SyscallFailures, PathsAndTheCurrentFolder) {
  // GetFullPathNameW is called first for the length and then for the path, and a failure at either
  // is reported. Without long names the full path still comes back, so A\..\B under the folder
  // gives the folder's B. currentDirectory reports a failure as an empty string. In
  // setCurrentDirectory a missing file reads as a missing path.
  runCases({
      {"canonicalPath: the length", {{S::GetFullPathNameW, 1, err::kBadPathName}}, nullptr,
       [](Scene& s) { std::string out; return s.sv.files.canonicalPath(s.at("A\\..\\B"), out); }, err::kBadPathName,
       nullptr},
      {"canonicalPath: the path", {{S::GetFullPathNameW, 2, err::kBadPathName}}, nullptr,
       [](Scene& s) { std::string out; return s.sv.files.canonicalPath(s.at("A\\..\\B"), out); }, err::kBadPathName,
       nullptr},
      {"canonicalPath: no long names to be had: the full path as given",
       {{S::GetLongPathNameW, 1, err::kAccessDenied, true}}, nullptr,
       [](Scene& s) {
         std::string out;
         // The failed long-name call still yields a success code, with the full path as output.
         ErrorCode e = s.sv.files.canonicalPath(s.at("A\\..\\B"), out);
         EXPECT_EQ(out, s.at("B"));
         return e;
       },
       err::kSuccess, nullptr},
      {"currentDirectory: the length", {{S::GetCurrentDirectoryW, 1, kIoDevice}}, nullptr,
       [](Scene& s) { return s.sv.files.currentDirectory().empty() ? kIoDevice : err::kSuccess; }, kIoDevice,
       nullptr},
      {"currentDirectory: the name", {{S::GetCurrentDirectoryW, 2, kIoDevice}}, nullptr,
       [](Scene& s) { return s.sv.files.currentDirectory().empty() ? kIoDevice : err::kSuccess; }, kIoDevice,
       nullptr},
      {"setCurrentDirectory: refused", {{S::SetCurrentDirectoryW, 1, err::kAccessDenied}}, nullptr,
       [](Scene& s) { return s.sv.files.setCurrentDirectory(s.dir); }, err::kAccessDenied, nullptr},
      {"setCurrentDirectory: a missing folder reads as one", {{S::SetCurrentDirectoryW, 1, err::kFileNotFound}},
       nullptr, [](Scene& s) { return s.sv.files.setCurrentDirectory(s.dir); }, err::kPathNotFound, nullptr},
  });
}

// The shell's own result codes become the system codes that say the same.
TEST(SyscallFailures, ShellDeletion) {
  struct Answer {
    int shell;
    ErrorCode code;
  };
  // The shell's answers are on the left and the system codes they must become are on the right.
  // The last row's code is passed on unchanged.
  const Answer answers[] = {{0x74, err::kAccessDenied}, {0x78, err::kAccessDenied}, {0x75, kCancelled},
                            {0x79, 206},                {0x81, 206},              {0x7C, err::kFileNotFound},
                            {0x86, err::kWriteProtect}, {0x87, err::kWriteProtect}, {0x402, err::kAccessDenied},
                            {0xB7, err::kAccessDenied}, {0x10000, err::kAccessDenied}, {kIoDevice, kIoDevice}};
  std::vector<Case> cases;
  // Each answer is its own case on a fresh folder, and in every one the file stays.
  for (const Answer& a : answers)
    cases.push_back({"the shell's answer " + std::to_string(a.shell),
                     {{S::SHFileOperationW, 1, static_cast<ErrorCode>(a.shell)}}, oldFile,
                     [](Scene& s) { return s.sv.files.shellDelete(s.at("*.TXT")); }, a.code, oldKept});
  // shellDelete first searches for read-only files. When that search cannot start, the deletion
  // still runs and the folder ends empty.
  cases.push_back({"the read-only sweep cannot search: the deletion goes on", {{S::FindFirstFileW, 1, err::kNotReady}},
                   oldFile, [](Scene& s) { return s.sv.files.shellDelete(s.at("*.TXT")); }, err::kSuccess,
                   nothingLeft});
  runCases(cases);
}

// Replaces SHFileOperationW. It returns success but marks the operation as aborted, so only the
// flag can reveal the abort.
int WINAPI abortedDeletion(LPSHFILEOPSTRUCTW op) {
  op->fAnyOperationsAborted = TRUE;
  return 0;
}

TEST(SyscallFailures, ShellDeletionAbortedIsCancelled) {
  Scene scene;
  oldFile(scene);
  // Written into the table directly rather than through SyscallFaults, and put back right after
  // the call, before any check.
  sys().SHFileOperationW = &abortedDeletion;
  const ErrorCode code = scene.sv.files.shellDelete(scene.at("F.TXT"));
  restoreSyscall(Syscall::SHFileOperationW);
  EXPECT_EQ(code, kCancelled);
  // restoreSyscall must have put the real function back.
  EXPECT_EQ(sys().SHFileOperationW, realSyscalls().SHFileOperationW);
  oldKept(scene);
}

TEST(SyscallFailures, Registry) {
  const auto tree = [](Scene& s) { s.tree(); };
  const auto treeKept = [](Scene& s) {
    EXPECT_TRUE(s.hasKey("T\\A\\A1"));
    EXPECT_TRUE(s.hasKey("T\\B"));
  };
  // Deleting T must take its whole tree with it.
  const auto deleteTree = [](Scene& s) { return s.sv.registry.deleteKeyTree(RegRoot::CurrentUser, s.sub("T")); };
  const auto withValue = [](Scene& s) {
    // A non-ASCII value, so the conversion on the way in and out is exercised too.
    ASSERT_EQ(s.sv.registry.writeValue(RegRoot::CurrentUser, s.key, "N", RegValue::string("値")), 0u);
  };
  const auto valueKept = [](Scene& s) { EXPECT_EQ(s.value("N"), "値"); };
  const auto listSubKeys = [](Scene& s) {
    std::vector<std::string> n;
    return s.sv.registry.listSubKeys(RegRoot::CurrentUser, s.sub("T"), n);
  };
  const auto read = [](Scene& s) {
    RegValue v;
    return s.sv.registry.readValue(RegRoot::CurrentUser, s.key, "N", v);
  };
  // RegOpenKeyExW #1 opens T and #2 a sub-key. The tree is kept whole when the first RegDeleteKeyW
  // fails. The fourth delete comes after A1, A and B and is T itself, so its failure leaves T
  // alone and empty. A failed enumeration is reported with its own code.
  runCases({
      {"createKey", {{S::RegCreateKeyExW, 1, err::kAccessDenied}}, nullptr,
       [](Scene& s) { return s.sv.registry.createKey(RegRoot::CurrentUser, s.sub("K")); }, err::kAccessDenied,
       [](Scene& s) { EXPECT_FALSE(s.hasKey("K")); }},
      {"keyExists: the key cannot be opened", {{S::RegOpenKeyExW, 1, err::kAccessDenied}}, nullptr,
       [](Scene& s) { return s.sv.registry.keyExists(RegRoot::CurrentUser, s.key) ? err::kSuccess : kIoDevice; },
       kIoDevice, nullptr},
      {"readValue: open", {{S::RegOpenKeyExW, 1, err::kAccessDenied}}, withValue, read, err::kAccessDenied, nullptr},
      {"readValue: the size", {{S::RegQueryValueExW, 1, err::kRegistryCorrupt}}, withValue, read,
       err::kRegistryCorrupt, nullptr},
      {"readValue: the data", {{S::RegQueryValueExW, 2, err::kRegistryCorrupt}}, withValue, read,
       err::kRegistryCorrupt, nullptr},
      {"readValue: the value grew between the calls", {{S::RegQueryValueExW, 2, err::kMoreData}}, withValue,
       [](Scene& s) {
         // kMoreData on the second query means the value grew between the size and the read.
         // readValue must still return the whole value with success.
         RegValue v;
         ErrorCode e = s.sv.registry.readValue(RegRoot::CurrentUser, s.key, "N", v);
         EXPECT_EQ(v.data, "値");
         return e;
       },
       err::kSuccess, nullptr},
      {"writeValue: open", {{S::RegOpenKeyExW, 1, err::kAccessDenied}}, nullptr,
       [](Scene& s) { return s.sv.registry.writeValue(RegRoot::CurrentUser, s.key, "N", RegValue::string("v")); },
       err::kAccessDenied, [](Scene& s) { EXPECT_EQ(s.value("N"), "<missing>"); }},
      {"writeValue: a string", {{S::RegSetValueExW, 1, err::kAccessDenied}}, nullptr,
       [](Scene& s) { return s.sv.registry.writeValue(RegRoot::CurrentUser, s.key, "N", RegValue::string("v")); },
       err::kAccessDenied, [](Scene& s) { EXPECT_EQ(s.value("N"), "<missing>"); }},
      {"writeValue: a number", {{S::RegSetValueExW, 1, err::kAccessDenied}}, nullptr,
       [](Scene& s) { return s.sv.registry.writeValue(RegRoot::CurrentUser, s.key, "N", RegValue::dword(7)); },
       err::kAccessDenied, [](Scene& s) { EXPECT_EQ(s.value("N"), "<missing>"); }},
      {"deleteValue: open", {{S::RegOpenKeyExW, 1, err::kAccessDenied}}, withValue,
       [](Scene& s) { return s.sv.registry.deleteValue(RegRoot::CurrentUser, s.key, "N"); }, err::kAccessDenied,
       valueKept},
      {"deleteValue", {{S::RegDeleteValueW, 1, err::kAccessDenied}}, withValue,
       [](Scene& s) { return s.sv.registry.deleteValue(RegRoot::CurrentUser, s.key, "N"); }, err::kAccessDenied,
       valueKept},
      {"deleteKeyTree: the key", {{S::RegOpenKeyExW, 1, err::kAccessDenied}}, tree, deleteTree, err::kAccessDenied,
       treeKept},
      {"deleteKeyTree: a sub-key", {{S::RegOpenKeyExW, 2, err::kAccessDenied}}, tree, deleteTree,
       err::kAccessDenied, treeKept},
      {"deleteKeyTree: the list of sub-keys", {{S::RegEnumKeyExW, 1, err::kRegistryCorrupt}}, tree, deleteTree,
       err::kRegistryCorrupt, treeKept},
      {"deleteKeyTree: the deepest key", {{S::RegDeleteKeyW, 1, err::kAccessDenied}}, tree, deleteTree,
       err::kAccessDenied, treeKept},
      {"deleteKeyTree: the key itself, its sub-keys gone", {{S::RegDeleteKeyW, 4, err::kAccessDenied}}, tree,
       deleteTree, err::kAccessDenied,
       [](Scene& s) {
         // T's sub-keys are gone and only T itself is left.
         EXPECT_TRUE(s.hasKey("T"));
         EXPECT_FALSE(s.hasKey("T\\A"));
         EXPECT_FALSE(s.hasKey("T\\B"));
       }},
      {"listSubKeys: open", {{S::RegOpenKeyExW, 1, err::kAccessDenied}}, tree,
       listSubKeys,        err::kAccessDenied, treeKept},
      {"listSubKeys: the list", {{S::RegEnumKeyExW, 2, err::kRegistryCorrupt}}, tree,
       listSubKeys,        err::kRegistryCorrupt, treeKept},
      {"listValues: open", {{S::RegOpenKeyExW, 1, err::kAccessDenied}}, withValue,
       [](Scene& s) { std::vector<std::string> n; return s.sv.registry.listValues(RegRoot::CurrentUser, s.key, n); },
       err::kAccessDenied, valueKept},
      {"listValues: the longest name", {{S::RegQueryInfoKeyW, 1, err::kRegistryCorrupt}}, withValue,
       [](Scene& s) { std::vector<std::string> n; return s.sv.registry.listValues(RegRoot::CurrentUser, s.key, n); },
       err::kRegistryCorrupt, valueKept},
      {"listValues: the list", {{S::RegEnumValueW, 1, err::kRegistryCorrupt}}, withValue,
       [](Scene& s) { std::vector<std::string> n; return s.sv.registry.listValues(RegRoot::CurrentUser, s.key, n); },
       err::kRegistryCorrupt, valueKept},
  });
}

TEST(SyscallFailures, ShellLinksAndFolders) {
  // Makes a link L.LNK to F.TXT in the scratch folder.
  const auto link = [](Scene& s) {
    ShellLinkData d;
    d.target = s.at("F.TXT");
    return s.sv.shell.createShellLink(s.at("L.LNK"), d);
  };
  // The target is compared only when the read succeeded.
  const auto readLink = [](Scene& s) {
    ShellLinkData d;
    ErrorCode e = s.sv.shell.readShellLink(s.at("L.LNK"), d);
    if (e == err::kSuccess) {
      EXPECT_EQ(d.target, s.at("F.TXT"));
    }
    return e;
  };
  // specialFolder reports a failure as an empty path.
  const auto folder = [](Scene& s) {
    return s.sv.shell.specialFolder(csidl::kPrograms).empty() ? kIoDevice : err::kSuccess;
  };
  // withLink copies link, so it can build the link before each read case.
  const auto withLink = [link](Scene& s) {
    oldFile(s);
    ASSERT_EQ(link(s), err::kSuccess);
  };
  // When the link's header cannot be opened or read, the link object's own reading stands, so
  // readShellLink still succeeds and the target must match.
  runCases({
      {"specialFolder: the item list", {{S::SHGetSpecialFolderLocation, 1, err::kAccessDenied}}, nullptr, folder,
       kIoDevice, nullptr},
      {"specialFolder: its path", {{S::SHGetPathFromIDListW, 1, err::kAccessDenied}}, nullptr, folder, kIoDevice,
       nullptr},
      {"createShellLink: no link object", {{S::CoCreateInstance, 1, err::kNotEnoughMemory}}, oldFile, link,
       err::kNotEnoughMemory, oldKept},
      {"readShellLink: no link object", {{S::CoCreateInstance, 1, err::kNotEnoughMemory}}, withLink, readLink,
       err::kNotEnoughMemory, nullptr},
      {"readShellLink: the header cannot be opened: the object's answer stands",
       {{S::CreateFileW, 1, err::kSharingViolation}}, withLink, readLink, err::kSuccess, nullptr},
      {"readShellLink: the header cannot be read", {{S::ReadFile, 1, err::kLockViolation}}, withLink, readLink,
       err::kSuccess, nullptr},
  });
}

// ShellExecute's small results, as the system codes that say the same.
TEST(SyscallFailures, ShellExecuteAnswers) {
  struct Answer {
    int shell;
    ErrorCode code;
  };
  // The small ShellExecute answers on the left must become the system codes on the right. The last
  // row passes unchanged.
  const Answer answers[] = {{SE_ERR_FNF, err::kFileNotFound}, {SE_ERR_PNF, err::kPathNotFound},
                            {SE_ERR_ACCESSDENIED, err::kAccessDenied}, {SE_ERR_OOM, err::kNotEnoughMemory},
                            {ERROR_BAD_FORMAT, ERROR_BAD_FORMAT}, {SE_ERR_SHARE, err::kSharingViolation},
                            {SE_ERR_ASSOCINCOMPLETE, ERROR_NO_ASSOCIATION}, {SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION},
                            {SE_ERR_DDETIMEOUT, ERROR_DDE_FAIL}, {SE_ERR_DDEFAIL, ERROR_DDE_FAIL},
                            {SE_ERR_DDEBUSY, ERROR_DDE_FAIL}, {SE_ERR_DLLNOTFOUND, err::kModNotFound},
                            {1, 1}};
  std::vector<Case> cases;
  // Each answer is a separate case on a fresh scene, executing a file that does not exist.
  for (const Answer& a : answers)
    cases.push_back({"the shell's answer " + std::to_string(a.shell),
                     {{S::ShellExecuteW, 1, static_cast<ErrorCode>(a.shell)}}, nullptr,
                     [](Scene& s) { return s.sv.shell.execute("open", s.at("NONE.TXT"), "", ""); }, a.code, nullptr});
  runCases(cases);
}

// Replaces ShellExecuteW with a function returning 0, which ShellExecute uses to mean the system
// is out of memory.
HINSTANCE WINAPI outOfMemory(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT) { return nullptr; }

TEST(SyscallFailures, ShellExecuteWithoutMemory) {
  Scene scene;
  sys().ShellExecuteW = &outOfMemory;
  const ErrorCode code = scene.sv.shell.execute("open", scene.at("NONE.TXT"), "", "");
  // restoreSyscalls puts back every entry of the table.
  restoreSyscalls();
  EXPECT_EQ(code, err::kNotEnoughMemory);
}

TEST(SyscallFailures, VersionInformation) {
  const auto version = [](Scene& s) {
    // An empty version string counts as the failure.
    return s.sv.system.fileVersion(testData("OK.DLL")).empty() ? kIoDevice : err::kSuccess;
  };
  // A failure at any of the three version calls gives an empty version. A failing attributes probe
  // makes playSound refuse the file.
  runCases({
      {"the size", {{S::GetFileVersionInfoSizeW, 1, ERROR_RESOURCE_TYPE_NOT_FOUND}}, nullptr, version, kIoDevice,
       nullptr},
      {"the block", {{S::GetFileVersionInfoW, 1, err::kAccessDenied}}, nullptr, version, kIoDevice, nullptr},
      {"the value", {{S::VerQueryValueW, 1, ERROR_RESOURCE_TYPE_NOT_FOUND}}, nullptr, version, kIoDevice, nullptr},
      {"a sound's file cannot be asked about", {{S::GetFileAttributesW, 1, err::kAccessDenied}}, oldFile,
       [](Scene& s) { return s.sv.system.playSound(s.at("F.TXT")) ? err::kSuccess : kIoDevice; }, kIoDevice,
       nullptr},
  });
}

// The host calls of a simulated machine whose root lies on Windows (the dry run's program).
TEST(SyscallFailures, SimulatedMachineHost) {
  namespace host = plat::posix::host;
  const auto twoFiles = [](Scene& s) {
    oldFile(s);
    // A second file, so a replace that goes wrong would show in either file.
    s.put("G.TXT", "other");
  };
  const auto bothKept = [](Scene& s) {
    EXPECT_EQ(s.bytes("F.TXT"), kOld);
    EXPECT_EQ(s.bytes("G.TXT"), "other");
    EXPECT_EQ(s.names(), (std::set<std::string>{"F.TXT", "G.TXT"}));
  };
  // F.TXT to f.txt differs only in letter case, which takes two moves: the file is moved aside,
  // then back under the new name. If the second move fails, the first is undone.
  const auto caseOnly = [](Scene& s) { return host::replace(s.host("F.TXT"), s.host("f.txt")); };
  const auto caseKept = [](Scene& s) {
    EXPECT_EQ(s.names(), std::set<std::string>{"F.TXT"});
    EXPECT_EQ(s.bytes("F.TXT"), kOld);
  };
  const auto read = [](Scene& s) { std::string d; return host::readFile(s.host("F.TXT"), d); };
  const auto write = [](Scene& s) { return host::writeFile(s.host("N.TXT"), kNew, true); };
  // Host paths are UTF-8. host("") is the folder with a trailing backslash, and host(".") is the
  // folder itself.
  runCases({
      {"makeFolder", {{S::CreateDirectoryW, 1, err::kDiskFull}}, nullptr,
       [](Scene& s) { return host::makeFolder(s.host("D")); }, err::kDiskFull, nothingLeft},
      {"removeFolder", {{S::RemoveDirectoryW, 1, err::kSharingViolation}},
       [](Scene& s) { s.sv.files.createDirectory(s.at("D")); },
       [](Scene& s) { return host::removeFolder(s.host("D")); }, err::kSharingViolation,
       [](Scene& s) { EXPECT_TRUE(s.has("D")); }},
      {"removeFile", {{S::DeleteFileW, 1, err::kSharingViolation}}, oldFile,
       [](Scene& s) { return host::removeFile(s.host("F.TXT")); }, err::kSharingViolation, oldKept},
      {"replace", {{S::MoveFileExW, 1, err::kSharingViolation}}, twoFiles,
       [](Scene& s) { return host::replace(s.host("G.TXT"), s.host("F.TXT")); }, err::kSharingViolation, bothKept},
      {"replace, letter case only: the move aside", {{S::MoveFileExW, 1, err::kSharingViolation}}, oldFile,
       caseOnly, err::kSharingViolation, caseKept},
      {"replace, letter case only: the move back under the new name, undone",
       {{S::MoveFileExW, 2, err::kSharingViolation}}, oldFile, caseOnly, err::kSharingViolation, caseKept},
      {"readFile: open", {{S::CreateFileW, 1, err::kSharingViolation}}, oldFile, read, err::kSharingViolation,
       oldKept},
      {"readFile: read", {{S::ReadFile, 1, err::kLockViolation}}, oldFile, read, err::kLockViolation, oldKept},
      {"writeFile: create", {{S::CreateFileW, 1, err::kDiskFull}}, nullptr, write, err::kDiskFull, nothingLeft},
      {"writeFile: write", {{S::WriteFile, 1, err::kDiskFull}}, nullptr, write, err::kDiskFull, nullptr},
      {"writeFile: flush", {{S::FlushFileBuffers, 1, kIoDevice}}, nullptr, write, kIoDevice, nullptr},
      {"setWriteTime: open", {{S::CreateFileW, 1, err::kSharingViolation}}, oldFile,
       [](Scene& s) { return host::setWriteTime(s.host("F.TXT"), 0x01D0000000000000ull); }, err::kSharingViolation,
       nullptr},
      {"setWriteTime: set", {{S::SetFileTime, 1, err::kWriteProtect}}, oldFile,
       [](Scene& s) { return host::setWriteTime(s.host("F.TXT"), 0x01D0000000000000ull); }, err::kWriteProtect,
       nullptr},
      {"freeSpace", {{S::GetDiskFreeSpaceExW, 1, err::kNotReady}}, nullptr,
       [](Scene& s) { std::uint64_t n = 0; return host::freeSpace(s.host(""), n); }, err::kNotReady, nullptr},
      // The look-ups answer "not there" when the host cannot tell.
      {"status of a name", {{S::FindFirstFileW, 1, err::kNotReady}}, oldFile,
       [](Scene& s) { return host::status(s.host("F.TXT")).exists ? err::kSuccess : kIoDevice; }, kIoDevice,
       oldKept},
      {"status of a folder by its path", {{S::GetFileAttributesExW, 1, err::kNotReady}}, nullptr,
       [](Scene& s) { return host::status(s.host(".")).exists ? err::kSuccess : kIoDevice; }, kIoDevice, nullptr},
      {"identity: open", {{S::CreateFileW, 1, err::kSharingViolation}}, oldFile,
       [](Scene& s) { return host::identity(s.host("F.TXT")).present ? err::kSuccess : kIoDevice; }, kIoDevice,
       oldKept},
      {"identity: the file's information", {{S::GetFileInformationByHandle, 1, kIoDevice}}, oldFile,
       [](Scene& s) { return host::identity(s.host("F.TXT")).present ? err::kSuccess : kIoDevice; }, kIoDevice,
       oldKept},
      {"listFolder", {{S::FindFirstFileW, 1, err::kNotReady}}, oldFile,
       [](Scene& s) { return host::listFolder(s.host("")).empty() ? kIoDevice : err::kSuccess; }, kIoDevice,
       oldKept},
  });
}

// A path that code page 932 cannot spell, when the system gives no short name for it either,
// comes back as the nearest spelling rather than as nothing.
TEST(SyscallFailures, UnspellablePathWithoutAShortName) {
  Scene scene;
  // é has no code page 932 spelling.
  const std::wstring path = wide(scene.dir) + L"\\Caf\u00e9";
  ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
  // Failing either the first or the second GetShortPathNameW call must give the same answer.
  for (int nth : {1, 2}) {
    SyscallFaults faults;
    faults.add(SyscallFault(Syscall::GetShortPathNameW, nth, err::kNotEnoughMemory));
    // With no short name, the character that cannot be spelled becomes ? in the nearest spelling.
    EXPECT_EQ(narrowPath(path), scene.at("Caf?")) << nth;
    EXPECT_EQ(faults.unfired(), "");
  }
  // With the real functions back, the short name is used, and no ? appears.
  EXPECT_EQ(narrowPath(path).find('?'), std::string::npos);
}

// The table itself: an entry can be replaced and put back, one at a time or all together.
TEST(SyscallTable, EntriesAreReplacedAndRestored) {
  // The table starts out at the real functions.
  ASSERT_EQ(sys().SHFileOperationW, realSyscalls().SHFileOperationW);
  sys().SHFileOperationW = &abortedDeletion;
  sys().ShellExecuteW = &outOfMemory;
  // Restoring one entry leaves the other replaced one as it is.
  restoreSyscall(Syscall::SHFileOperationW);
  EXPECT_EQ(sys().SHFileOperationW, realSyscalls().SHFileOperationW);
  EXPECT_EQ(sys().ShellExecuteW, &outOfMemory);
  // Restoring all entries puts back the one still replaced.
  restoreSyscalls();
  EXPECT_EQ(sys().ShellExecuteW, realSyscalls().ShellExecuteW);
  // Each table entry carries the name of its system function.
  EXPECT_STREQ(syscallName(Syscall::MoveFileExW), "MoveFileExW");
}

}  // namespace
}  // namespace plat::win32::testing
