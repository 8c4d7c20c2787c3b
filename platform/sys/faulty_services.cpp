// The fault-injecting wrapper: every call asks the plan first, then goes to the wrapped service.
#include "platform/sys/faulty_services.h"

#include <algorithm>

namespace plat {

namespace {

const char* const kOpNames[] = {
    "findFiles", "getAttributes", "setAttributes", "createDirectory", "removeDirectory", "deleteFile", "copyFile",
    "moveFile", "readFile", "writeFile", "stamp", "setLastWriteTime", "freeSpaceExtended", "freeSpaceClusters",
    "currentDirectory", "setCurrentDirectory", "shellDelete", "lzExpand", "lzExpandedName", "canonicalPath", "deleteStream",
    "createKey", "keyExists", "readValue", "writeValue", "deleteValue", "deleteKeyTree", "listSubKeys",
    "listValues", "specialFolder", "createShellLink", "readShellLink", "execute", "changeNotify", "restartDialog",
    "platformId", "programPath", "windowsDirectory", "systemDirectory", "tempDirectory", "acquireNamedMutex",
    "releaseNamedMutex", "mapString", "leadByteRanges", "errorMessage", "fileVersion", "callExport", "playSound",
    "fineTimer", "any file call", "any call",
};
static_assert(sizeof kOpNames / sizeof kOpNames[0] == static_cast<int>(Op::Any) + 1, "one name per operation");

bool isFileOp(Op op) { return op <= Op::DeleteStream; }

char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Bytes compared with ASCII letters folded; a test's substring names a path well enough.
bool containsNoCase(const std::string& text, const std::string& part) {
  auto it = std::search(text.begin(), text.end(), part.begin(), part.end(),
                        [](char a, char b) { return foldAscii(a) == foldAscii(b); });
  return it != text.end();
}

}  // namespace

const char* opName(Op op) { return kOpNames[static_cast<int>(op)]; }

int FaultPlan::add(const Fault& fault) {
  rules_.push_back(Rule{fault});
  return static_cast<int>(rules_.size()) - 1;
}

void FaultPlan::clear() {
  for (Rule& r : rules_) r.active = false;
}

int FaultPlan::fired(int id) const {
  return id >= 0 && id < static_cast<int>(rules_.size()) ? rules_[id].fired : 0;
}

int FaultPlan::seen(int id) const {
  return id >= 0 && id < static_cast<int>(rules_.size()) ? rules_[id].seen : 0;
}

std::string FaultPlan::unfired() const {
  std::string out;
  for (const Rule& r : rules_) {
    if (r.fired > 0) continue;
    out += std::string(opName(r.fault.operation)) + " #" + std::to_string(r.fault.nth);
    if (!r.fault.pathContains.empty()) out += " on \"" + r.fault.pathContains + "\"";
    out += " never fired (" + std::to_string(r.seen) + " matching calls)\n";
  }
  return out;
}

ErrorCode FaultPlan::hit(Op op, std::initializer_list<const std::string*> paths) {
  ErrorCode result = err::kSuccess;
  bool stop = false;
  for (Rule& r : rules_) {
    if (!r.active) continue;
    const Op want = r.fault.operation;
    if (want != Op::Any && want != op && !(want == Op::AnyFile && isFileOp(op))) continue;
    if (!r.fault.pathContains.empty()) {
      bool found = false;
      for (const std::string* p : paths)
        if (p && containsNoCase(*p, r.fault.pathContains)) found = true;
      if (!found) continue;
    }
    ++r.seen;
    const bool fires = r.fault.persistent ? r.seen >= r.fault.nth : r.seen == r.fault.nth;
    if (fires && result == err::kSuccess && !stop) {
      ++r.fired;
      if (r.fault.stop) stop = true;
      else result = r.fault.code;
    }
  }
  if (stop) {
    std::string where = opName(op);
    for (const std::string* p : paths)
      if (p) where += " " + *p;
    throw FaultStop(where);
  }
  return result;
}

namespace {

class FaultyFileSystem : public FileSystem {
 public:
  FaultyFileSystem(FileSystem& inner, FaultPlan& plan) : in_(inner), plan_(plan) {}
  ErrorCode findFiles(const std::string& pattern, std::vector<DirEntry>& out) override {
    if (ErrorCode e = plan_.hit(Op::FindFiles, {&pattern})) return e;
    return in_.findFiles(pattern, out);
  }
  ErrorCode getAttributes(const std::string& path, std::uint32_t& attributes) override {
    if (ErrorCode e = plan_.hit(Op::GetAttributes, {&path})) return e;
    return in_.getAttributes(path, attributes);
  }
  ErrorCode setAttributes(const std::string& path, std::uint32_t attributes) override {
    if (ErrorCode e = plan_.hit(Op::SetAttributes, {&path})) return e;
    return in_.setAttributes(path, attributes);
  }
  ErrorCode createDirectory(const std::string& path) override {
    if (ErrorCode e = plan_.hit(Op::CreateDirectory, {&path})) return e;
    return in_.createDirectory(path);
  }
  ErrorCode removeDirectory(const std::string& path) override {
    if (ErrorCode e = plan_.hit(Op::RemoveDirectory, {&path})) return e;
    return in_.removeDirectory(path);
  }
  ErrorCode deleteFile(const std::string& path) override {
    if (ErrorCode e = plan_.hit(Op::DeleteFile, {&path})) return e;
    return in_.deleteFile(path);
  }
  ErrorCode copyFile(const std::string& source, const std::string& target, bool failIfExists) override {
    if (ErrorCode e = plan_.hit(Op::CopyFile, {&source, &target})) return e;
    return in_.copyFile(source, target, failIfExists);
  }
  ErrorCode moveFile(const std::string& source, const std::string& target) override {
    if (ErrorCode e = plan_.hit(Op::MoveFile, {&source, &target})) return e;
    return in_.moveFile(source, target);
  }
  ErrorCode readFile(const std::string& path, std::string& data) override {
    if (ErrorCode e = plan_.hit(Op::ReadFile, {&path})) return e;
    return in_.readFile(path, data);
  }
  ErrorCode writeFile(const std::string& path, const std::string& data) override {
    if (ErrorCode e = plan_.hit(Op::WriteFile, {&path})) return e;
    return in_.writeFile(path, data);
  }
  ErrorCode stamp(const std::string& path, FileStamp& out) override {
    if (ErrorCode e = plan_.hit(Op::Stamp, {&path})) return e;
    return in_.stamp(path, out);
  }
  ErrorCode setLastWriteTime(const std::string& path, FileTime time) override {
    if (ErrorCode e = plan_.hit(Op::SetLastWriteTime, {&path})) return e;
    return in_.setLastWriteTime(path, time);
  }
  ErrorCode freeSpaceExtended(const std::string& rootPath, std::uint64_t& freeBytes) override {
    if (ErrorCode e = plan_.hit(Op::FreeSpaceExtended, {&rootPath})) return e;
    return in_.freeSpaceExtended(rootPath, freeBytes);
  }
  ErrorCode freeSpaceClusters(const std::string& rootPath, std::uint64_t& freeBytes) override {
    if (ErrorCode e = plan_.hit(Op::FreeSpaceClusters, {&rootPath})) return e;
    return in_.freeSpaceClusters(rootPath, freeBytes);
  }
  std::string currentDirectory() override {
    if (plan_.hit(Op::CurrentDirectory, {})) return {};
    return in_.currentDirectory();
  }
  ErrorCode setCurrentDirectory(const std::string& path) override {
    if (ErrorCode e = plan_.hit(Op::SetCurrentDirectory, {&path})) return e;
    return in_.setCurrentDirectory(path);
  }
  ErrorCode shellDelete(const std::string& pathOrPattern) override {
    if (ErrorCode e = plan_.hit(Op::ShellDelete, {&pathOrPattern})) return e;
    return in_.shellDelete(pathOrPattern);
  }
  ErrorCode lzExpand(const std::string& source, const std::string& target) override {
    if (ErrorCode e = plan_.hit(Op::LzExpand, {&source, &target})) return e;
    return in_.lzExpand(source, target);
  }
  ErrorCode lzExpandedName(const std::string& source, std::string& name) override {
    if (ErrorCode e = plan_.hit(Op::LzExpandedName, {&source})) return e;
    return in_.lzExpandedName(source, name);
  }
  ErrorCode canonicalPath(const std::string& path, std::string& out) override {
    if (ErrorCode e = plan_.hit(Op::CanonicalPath, {&path})) return e;
    return in_.canonicalPath(path, out);
  }
  ErrorCode deleteStream(const std::string& path, const std::string& stream) override {
    if (ErrorCode e = plan_.hit(Op::DeleteStream, {&path})) return e;
    return in_.deleteStream(path, stream);
  }

 private:
  FileSystem& in_;
  FaultPlan& plan_;
};

class FaultyRegistry : public Registry {
 public:
  FaultyRegistry(Registry& inner, FaultPlan& plan) : in_(inner), plan_(plan) {}
  ErrorCode createKey(RegRoot root, const std::string& path) override {
    if (ErrorCode e = plan_.hit(Op::CreateKey, {&path})) return e;
    return in_.createKey(root, path);
  }
  bool keyExists(RegRoot root, const std::string& path) override {
    if (plan_.hit(Op::KeyExists, {&path})) return false;
    return in_.keyExists(root, path);
  }
  ErrorCode readValue(RegRoot root, const std::string& path, const std::string& name, RegValue& out) override {
    if (ErrorCode e = plan_.hit(Op::ReadValue, {&path, &name})) return e;
    return in_.readValue(root, path, name, out);
  }
  ErrorCode writeValue(RegRoot root, const std::string& path, const std::string& name,
                       const RegValue& value) override {
    if (ErrorCode e = plan_.hit(Op::WriteValue, {&path, &name})) return e;
    return in_.writeValue(root, path, name, value);
  }
  ErrorCode deleteValue(RegRoot root, const std::string& path, const std::string& name) override {
    if (ErrorCode e = plan_.hit(Op::DeleteValue, {&path, &name})) return e;
    return in_.deleteValue(root, path, name);
  }
  ErrorCode deleteKeyTree(RegRoot root, const std::string& path) override {
    if (ErrorCode e = plan_.hit(Op::DeleteKeyTree, {&path})) return e;
    return in_.deleteKeyTree(root, path);
  }
  ErrorCode listSubKeys(RegRoot root, const std::string& path, std::vector<std::string>& names) override {
    if (ErrorCode e = plan_.hit(Op::ListSubKeys, {&path})) return e;
    return in_.listSubKeys(root, path, names);
  }
  ErrorCode listValues(RegRoot root, const std::string& path, std::vector<std::string>& names) override {
    if (ErrorCode e = plan_.hit(Op::ListValues, {&path})) return e;
    return in_.listValues(root, path, names);
  }

 private:
  Registry& in_;
  FaultPlan& plan_;
};

class FaultyShell : public Shell {
 public:
  FaultyShell(Shell& inner, FaultPlan& plan) : in_(inner), plan_(plan) {}
  std::string specialFolder(int csidl) override {
    if (plan_.hit(Op::SpecialFolder, {})) return {};
    return in_.specialFolder(csidl);
  }
  ErrorCode createShellLink(const std::string& linkPath, const ShellLinkData& link) override {
    if (ErrorCode e = plan_.hit(Op::CreateShellLink, {&linkPath, &link.target})) return e;
    return in_.createShellLink(linkPath, link);
  }
  ErrorCode readShellLink(const std::string& linkPath, ShellLinkData& link) override {
    if (ErrorCode e = plan_.hit(Op::ReadShellLink, {&linkPath})) return e;
    return in_.readShellLink(linkPath, link);
  }
  ErrorCode execute(const std::string& verb, const std::string& file, const std::string& parameters,
                    const std::string& directory) override {
    if (ErrorCode e = plan_.hit(Op::Execute, {&file, &directory})) return e;
    return in_.execute(verb, file, parameters, directory);
  }
  void changeNotify(std::int32_t eventId, std::uint32_t flags, const std::string& path) override {
    if (plan_.hit(Op::ChangeNotify, {&path})) return;
    in_.changeNotify(eventId, flags, path);
  }
  int restartDialog() override {
    if (plan_.hit(Op::RestartDialog, {})) return 0;
    return in_.restartDialog();
  }

 private:
  Shell& in_;
  FaultPlan& plan_;
};

class FaultySystemInfo : public SystemInfo {
 public:
  FaultySystemInfo(SystemInfo& inner, FaultPlan& plan) : in_(inner), plan_(plan) {}
  std::int32_t platformId() override { return plan_.hit(Op::PlatformId, {}) ? -1 : in_.platformId(); }
  std::string programPath() override { return plan_.hit(Op::ProgramPath, {}) ? std::string() : in_.programPath(); }
  std::string windowsDirectory() override {
    return plan_.hit(Op::WindowsDirectory, {}) ? std::string() : in_.windowsDirectory();
  }
  std::string systemDirectory() override {
    return plan_.hit(Op::SystemDirectory, {}) ? std::string() : in_.systemDirectory();
  }
  std::string tempDirectory() override {
    return plan_.hit(Op::TempDirectory, {}) ? std::string() : in_.tempDirectory();
  }
  bool acquireNamedMutex(const std::string& name) override {
    return !plan_.hit(Op::AcquireNamedMutex, {&name}) && in_.acquireNamedMutex(name);
  }
  void releaseNamedMutex() override {
    if (!plan_.hit(Op::ReleaseNamedMutex, {})) in_.releaseNamedMutex();
  }
  bool mapString(const std::string& text, std::uint32_t flags, std::string& out) override {
    return !plan_.hit(Op::MapString, {&text}) && in_.mapString(text, flags, out);
  }
  std::vector<std::pair<std::uint8_t, std::uint8_t>> leadByteRanges() override {
    if (plan_.hit(Op::LeadByteRanges, {})) return {};
    return in_.leadByteRanges();
  }
  std::string errorMessage(std::int32_t code) override {
    return plan_.hit(Op::ErrorMessage, {}) ? std::string() : in_.errorMessage(code);
  }
  std::string fileVersion(const std::string& path) override {
    return plan_.hit(Op::FileVersion, {&path}) ? std::string() : in_.fileVersion(path);
  }
  LibraryCallStatus callExport(const std::string& libraryPath, const std::string& exportName,
                               std::int32_t& result) override {
    if (plan_.hit(Op::CallExport, {&libraryPath, &exportName})) return LibraryCallStatus::LoadFailed;
    return in_.callExport(libraryPath, exportName, result);
  }
  bool playSound(const std::string& path) override {
    return !plan_.hit(Op::PlaySound, {&path}) && in_.playSound(path);
  }
  bool fineTimer(bool on) override { return !plan_.hit(Op::FineTimer, {}) && in_.fineTimer(on); }

 private:
  SystemInfo& in_;
  FaultPlan& plan_;
};

}  // namespace

struct FaultyServices::Impl {
  Impl(Services inner, FaultPlan& plan)
      : files(inner.files, plan),
        registry(inner.registry, plan),
        shell(inner.shell, plan),
        system(inner.system, plan),
        profiles(files) {}
  FaultyFileSystem files;
  FaultyRegistry registry;
  FaultyShell shell;
  FaultySystemInfo system;
  ProfileStore profiles;
};

FaultyServices::FaultyServices(Services inner) : impl_(std::make_unique<Impl>(inner, plan_)) {}
FaultyServices::~FaultyServices() = default;

Services FaultyServices::services() {
  return Services{impl_->files, impl_->registry, impl_->shell, impl_->system, impl_->profiles};
}
FileSystem& FaultyServices::files() { return impl_->files; }
Registry& FaultyServices::registry() { return impl_->registry; }
Shell& FaultyServices::shell() { return impl_->shell; }
SystemInfo& FaultyServices::system() { return impl_->system; }
ProfileStore& FaultyServices::profiles() { return impl_->profiles; }

}  // namespace plat
