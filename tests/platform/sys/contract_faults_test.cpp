// The fault-injecting wrapper over the build's own services: planned calls fail with the chosen
// code, once or from then on, change nothing, or stop the program; the others pass through.
#include <gtest/gtest.h>

#include <memory>

#include "platform/sys/faulty_services.h"
#include "tests/platform/sys/test_machine.h"

namespace plat::testing {
namespace {

// raw() reaches the machine's services directly and sv() goes through the fault plan; tests set up
// and check state with raw() so the plan neither sees nor counts those calls.
class Faults : public ::testing::Test {
 protected:
  void SetUp() override {
    machine = makeTestMachine();
    // FaultyServices is built over the machine's services. machine is declared before faulty, so
    // faulty is destroyed first and never outlives what it wraps.
    faulty = std::make_unique<FaultyServices>(machine->services());
    dir = machine->scratchFolder();
  }
  Services sv() { return faulty->services(); }
  Services raw() { return machine->services(); }
  std::string at(const std::string& name) const { return dir + "\\" + name; }

  std::unique_ptr<TestMachine> machine;
  std::unique_ptr<FaultyServices> faulty;
  std::string dir;
};

// Each Fault row gives the operation, a path filter, which matching call fires, the code and
// whether it keeps firing. Two rows: {CopyFile, "", 2, ..., false} fails only the second copy, and
// {CopyFile, "", 3, ..., true} fails the third copy and every one after it. The first two copies
// target DST.TXT and the last three DST2.TXT, so "dst2" first matches the third copy. The MoveFile
// and WriteValue rows match no copy, so all five copies succeed.
TEST_F(Faults, NthMatchingCallFailsOnceOrPersistently) {
  // SRC.TXT is written through raw(), so the Op::Any and AnyFile rows count only the copies.
  ASSERT_EQ(raw().files.writeFile(at("SRC.TXT"), "s"), 0u);
  struct Case {
    Fault fault;
    std::vector<ErrorCode> results;  // of five copies, in order
  };
  const Case cases[] = {
      {{Op::CopyFile, "", 2, err::kDiskFull, false}, {0, 112, 0, 0, 0}},
      {{Op::CopyFile, "", 3, err::kSharingViolation, true}, {0, 0, 32, 32, 32}},
      {{Op::Any, "", 1, err::kAccessDenied, false}, {5, 0, 0, 0, 0}},
      {{Op::AnyFile, "", 2, err::kAccessDenied, false}, {0, 5, 0, 0, 0}},
      {{Op::AnyFile, "", 1, err::kDiskFull, true}, {112, 112, 112, 112, 112}},
      {{Op::CopyFile, "dst2", 1, err::kDiskFull, true}, {0, 0, 112, 112, 112}},  // matched by target path
      {{Op::CopyFile, "DST", 4, err::kDiskFull, false}, {0, 0, 0, 112, 0}},     // ASCII case ignored
      {{Op::MoveFile, "", 1, err::kDiskFull, true}, {0, 0, 0, 0, 0}},
      {{Op::WriteValue, "", 1, err::kDiskFull, true}, {0, 0, 0, 0, 0}},  // another service's call
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(opName(c.fault.operation));
    // The plan is cleared for each case, so counts and persistent faults of earlier rows never
    // reach later ones.
    faulty->plan().clear();
    const int id = faulty->plan().add(c.fault);
    std::vector<ErrorCode> results;
    for (int i = 0; i < 5; ++i)
      results.push_back(sv().files.copyFile(at("SRC.TXT"), at(i < 2 ? "DST.TXT" : "DST2.TXT"), false));
    EXPECT_EQ(results, c.results);
    // Each nonzero result in the row must be exactly one firing; fired() counts firings, not
    // matching calls.
    int failures = 0;
    for (ErrorCode r : c.results) failures += r != 0;
    EXPECT_EQ(faulty->plan().fired(id), failures);
  }
}

// One persistent Op::Any fault makes every mutating call fail, across files, registry, shell and
// profiles. The checks through raw() then show that nothing was made, moved, deleted, rewritten or
// marked read-only, and that V was never stored.
TEST_F(Faults, FailedCallsChangeNothing) {
  ASSERT_EQ(raw().files.writeFile(at("KEEP.TXT"), "old"), 0u);
  const std::string key = machine->scratchKey() + "\\App";
  ASSERT_EQ(raw().registry.createKey(machine->scratchRoot(), key), 0u);
  faulty->plan().add({Op::Any, "", 1, err::kAccessDenied, true});
  Services s = sv();
  EXPECT_EQ(s.files.writeFile(at("KEEP.TXT"), "new"), err::kAccessDenied);
  EXPECT_EQ(s.files.copyFile(at("KEEP.TXT"), at("COPY.TXT"), false), err::kAccessDenied);
  EXPECT_EQ(s.files.deleteFile(at("KEEP.TXT")), err::kAccessDenied);
  EXPECT_EQ(s.files.createDirectory(at("DIR")), err::kAccessDenied);
  EXPECT_EQ(s.files.shellDelete(at("*.TXT")), err::kAccessDenied);
  EXPECT_EQ(s.files.moveFile(at("KEEP.TXT"), at("MOVED.TXT")), err::kAccessDenied);
  EXPECT_EQ(s.files.setAttributes(at("KEEP.TXT"), attr::kReadOnly), err::kAccessDenied);
  EXPECT_EQ(s.files.lzExpand(at("KEEP.TXT"), at("X.TXT")), err::kAccessDenied);
  EXPECT_EQ(s.registry.writeValue(machine->scratchRoot(), key, "V", RegValue::dword(1)), err::kAccessDenied);
  EXPECT_EQ(s.registry.deleteKeyTree(machine->scratchRoot(), key), err::kAccessDenied);
  ShellLinkData link;
  link.target = at("KEEP.TXT");
  EXPECT_EQ(s.shell.createShellLink(at("A.lnk"), link), err::kAccessDenied);
  EXPECT_FALSE(s.profiles.write(at("KEEP.INI"), "S", "K", "V"));  // the profile engine meets them too

  std::vector<DirEntry> entries;
  ASSERT_EQ(raw().files.findFiles(at("*"), entries), 0u);
  std::vector<std::string> names;
  for (const DirEntry& e : entries)
    if (e.name != "." && e.name != "..") names.push_back(e.name);
  EXPECT_EQ(names, std::vector<std::string>{"KEEP.TXT"});
  std::string data;
  EXPECT_EQ(raw().files.readFile(at("KEEP.TXT"), data), 0u);
  EXPECT_EQ(data, "old");
  std::uint32_t a = 0;
  ASSERT_EQ(raw().files.getAttributes(at("KEEP.TXT"), a), 0u);
  EXPECT_EQ(a & attr::kReadOnly, 0u);
  EXPECT_TRUE(raw().registry.keyExists(machine->scratchRoot(), key));
  RegValue v;
  EXPECT_NE(raw().registry.readValue(machine->scratchRoot(), key, "V", v), 0u);
}

// Calls whose results carry no error code still fail under the plan, each in its own result type:
// -1, an empty string or list, false, or LoadFailed.
TEST_F(Faults, ServicesWithoutCodesFailTheirOwnWay) {
  faulty->plan().add({Op::Any, "", 1, err::kAccessDenied, true});
  Services s = sv();
  std::string out;
  EXPECT_EQ(s.system.platformId(), -1);
  EXPECT_EQ(s.system.windowsDirectory(), "");
  EXPECT_EQ(s.shell.specialFolder(csidl::kDesktopDirectory), "");
  EXPECT_FALSE(s.system.mapString("a", 0x200, out));
  EXPECT_FALSE(s.system.acquireNamedMutex("PaginaFaultsMutex"));
  EXPECT_TRUE(s.system.leadByteRanges().empty());
  EXPECT_FALSE(s.registry.keyExists(RegRoot::LocalMachine, "SOFTWARE"));
  std::int32_t result = 0;
  EXPECT_EQ(s.system.callExport(at("X.DLL"), "DllRegisterServer", result), LibraryCallStatus::LoadFailed);
  EXPECT_EQ(s.files.currentDirectory(), "");
}

TEST_F(Faults, AStopEndsTheCallerAndUnfiredFaultsAreNamed) {
  const int stop = faulty->plan().add({Op::WriteFile, "B.TXT", 1, 0, false, true});
  const int never = faulty->plan().add({Op::DeleteKeyTree, "", 1, err::kAccessDenied});
  Services s = sv();
  EXPECT_EQ(s.files.writeFile(at("A.TXT"), "a"), 0u);
  EXPECT_THROW(s.files.writeFile(at("B.TXT"), "b"), FaultStop);
  EXPECT_EQ(faulty->plan().fired(stop), 1);
  EXPECT_EQ(faulty->plan().seen(stop), 1);
  EXPECT_EQ(faulty->plan().fired(never), 0);
  std::uint32_t a = 0;
  // B.TXT does not exist after the stop, so the stop is thrown before the wrapped call runs.
  EXPECT_NE(raw().files.getAttributes(at("B.TXT"), a), 0u) << "nothing of the stopped call ran";
  EXPECT_EQ(faulty->plan().unfired(), "deleteKeyTree #1 never fired (0 matching calls)\n");
}

}  // namespace
}  // namespace plat::testing
