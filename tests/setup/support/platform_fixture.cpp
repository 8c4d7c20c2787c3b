// The platform test fixture's helpers.
#include "platform_fixture.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "setup/support/shared_files.h"
#include "tests/support/machine_files.h"

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace setup::testing {

namespace {

// The key of the shared-file register, relative to HKEY_LOCAL_MACHINE.
std::string SharedKey() { return std::string(kSharedDllsKey).substr(1); }

}  // namespace

// The machine must exist before its services are copied and its scratch folder, key and root are
// read; ResetGlobals then points setup's program-wide state at these services and the recorded
// message boxes, so each test starts from a fresh machine.
void PlatformTest::SetUp() {
  machine_ = plat::testing::makeTestMachine();
  services_ = std::make_unique<plat::Services>(machine_->services());
  scratch_ = machine_->scratchFolder();
  scratchKey_ = machine_->scratchKey();
  scratchRoot_ = machine_->scratchRoot();
  ResetGlobals(*services_, boxes_.handler());
}

void PlatformTest::TearDown() {
  // Each name handed out by sharedValueName is deleted from the shared-file register under
  // HKEY_LOCAL_MACHINE, which lies outside the scratch key; deletion errors are ignored.
  for (const std::string& name : sharedValues_)
    services_->registry.deleteValue(plat::RegRoot::LocalMachine, SharedKey(), name);
  // The services are released before the machine they were taken from.
  services_.reset();
  machine_.reset();
}

void PlatformTest::put(const std::string& path, const std::string& bytes) {
  // ASSERT in a void helper ends only this helper, so the calling test goes on unless it checks
  // for a fatal failure.
  ASSERT_EQ(testsupport::PutFile(sys().files, path, bytes), plat::err::kSuccess) << path;
}

void PlatformTest::putFolder(const std::string& path) {
  ASSERT_EQ(testsupport::MakeFolders(sys().files, path), plat::err::kSuccess) << path;
  // This checks that the path really is a folder, not just that MakeFolders reported success.
  ASSERT_TRUE(isFolder(path)) << path;
}

std::string PlatformTest::read(const std::string& path) {
  std::string data;
  // A failed read is recorded as a nonfatal failure, and the test goes on with whatever string
  // comes back.
  EXPECT_EQ(sys().files.readFile(path, data), plat::err::kSuccess) << path;
  return data;
}

bool PlatformTest::exists(const std::string& path) {
  std::uint32_t a = 0;
  // A successful attribute read counts as present, for a file or a folder alike.
  return sys().files.getAttributes(path, a) == plat::err::kSuccess;
}

bool PlatformTest::isFolder(const std::string& path) {
  std::uint32_t a = 0;
  return sys().files.getAttributes(path, a) == plat::err::kSuccess && (a & plat::attr::kDirectory) != 0;
}

std::uint32_t PlatformTest::attributes(const std::string& path) {
  // The result of getAttributes is not checked, so kInvalid comes back if the call leaves the
  // value untouched.
  std::uint32_t a = plat::attr::kInvalid;
  sys().files.getAttributes(path, a);
  return a;
}

std::vector<std::string> PlatformTest::names(const std::string& folder) {
  std::vector<std::string> result;
  // The "\\*" pattern lists the folder's entries, and folders get a trailing backslash: a folder
  // SUB and a file A.TXT give {"A.TXT", "SUB\\"}.
  for (const plat::DirEntry& e : testsupport::FoundEntries(sys().files, folder + "\\*"))
    result.push_back(e.name + ((e.attributes & plat::attr::kDirectory) ? "\\" : ""));
  // Sorting makes the list independent of the order in which entries are enumerated.
  std::sort(result.begin(), result.end());
  return result;
}

plat::RegValue PlatformTest::regValue(plat::RegRoot root, const std::string& key, const std::string& name) {
  plat::RegValue value;
  // Any read error, including a missing key or value, yields a default-constructed value.
  if (sys().registry.readValue(root, key, name, value) != plat::err::kSuccess) return plat::RegValue{};
  return value;
}

std::string PlatformTest::sharedValueName(const std::string& path) {
  // The name is only recorded for TearDown; the path itself is the value name.
  sharedValues_.push_back(path);
  return path;
}

std::string ReadHostFile(const std::string& hostPath) {
  std::string path = hostPath;
#if defined(_WIN32)
  // Under Wine the build folder is reached through the drive that maps the host's root.
  if (!path.empty() && path[0] == '/') {
    // For example, "/build/lib.dll" becomes "Z:\\build\\lib.dll".
    std::replace(path.begin(), path.end(), '/', '\\');
    path = "Z:" + path;
  }
#endif
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  // An unopened file streams nothing, so the result is an empty string.
  out << in.rdbuf();
  return out.str();
}

void ComponentTest::SetUp() {
  PlatformTest::SetUp();
#if defined(_WIN32)
  log_ = S("unregister.log");
  // The component libraries append to the file named here, and unregisterCalls counts its lines.
  _putenv_s("PAGINA_UNREGISTER_LOG", log_.c_str());
#else
  // The library writes with the host's file functions, so natively the log is a host file.
  char pattern[] = "/tmp/pagina-unregister-XXXXXX";
  // mkstemp fills in the XXXXXX with a unique suffix and creates the file, so each test starts
  // with its own empty log.
  const int fd = mkstemp(pattern);
  ASSERT_GE(fd, 0);
  // Only the name is kept, because the library opens the file itself.
  close(fd);
  log_ = pattern;
  setenv("PAGINA_UNREGISTER_LOG", log_.c_str(), 1);
#endif
}

void ComponentTest::TearDown() {
#if defined(_WIN32)
  // Setting an empty value removes the variable in the Windows runtime.
  _putenv_s("PAGINA_UNREGISTER_LOG", "");
#else
  unsetenv("PAGINA_UNREGISTER_LOG");
  std::remove(log_.c_str());
#endif
  // The base TearDown runs last, after the log variable has been cleared.
  PlatformTest::TearDown();
}

void ComponentTest::putComponent(const std::string& path, const char* builtLibrary) {
  const std::string bytes = ReadHostFile(builtLibrary);
  // An empty read means the library path could not be read, and asserting stops an empty file from
  // being placed.
  ASSERT_FALSE(bytes.empty()) << builtLibrary;
  put(path, bytes);
}

int ComponentTest::unregisterCalls() const {
  std::ifstream in(log_, std::ios::binary);
  int lines = 0;
  // A missing log fails to open and counts as zero calls.
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

}  // namespace setup::testing
