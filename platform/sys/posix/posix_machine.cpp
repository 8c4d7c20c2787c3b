// The machine object: its state, the fresh layout of a Japanese Windows, and the test helpers.
#include "platform/sys/posix/posix_machine.h"

#include <stdexcept>

#include "platform/sys/posix/cp932.h"
#include "platform/sys/posix/host_system.h"
#include "platform/sys/posix/posix_services.h"

namespace plat {

using posix::HostEntry;
using posix::WinPath;

// Only the special folders are filled, and every other field keeps its default.
MachineLayout MachineLayout::typical() {
  MachineLayout l;
  const std::string user = "C:\\WINDOWS\\Profiles\\ソフト開発";
  const std::string all = "C:\\WINDOWS\\Profiles\\All Users";
  l.specialFolders = {
      {csidl::kProfile, user},
      {csidl::kDesktopDirectory, user + "\\デスクトップ"},
      {csidl::kPersonal, user + "\\マイ ドキュメント"},
      {csidl::kAppData, user + "\\Application Data"},
      {csidl::kSendTo, user + "\\SendTo"},
      {csidl::kStartMenu, user + "\\スタート メニュー"},
      {csidl::kPrograms, user + "\\スタート メニュー\\プログラム"},
      {csidl::kStartup, user + "\\スタート メニュー\\プログラム\\スタートアップ"},
      {csidl::kCommonDesktopDirectory, all + "\\デスクトップ"},
      {csidl::kCommonStartMenu, all + "\\スタート メニュー"},
      {csidl::kCommonPrograms, all + "\\スタート メニュー\\プログラム"},
      {csidl::kCommonStartup, all + "\\スタート メニュー\\プログラム\\スタートアップ"},
  };
  return l;
}

// root and layout are set before attributes and registry are built from root. The services are
// made in the body, once every member they are given exists. profiles sits over the unwrapped file
// system, and faulty wraps all five services.
PosixMachine::State::State(std::string rootPath, MachineLayout machineLayout)
    : root(std::move(rootPath)),
      layout(std::move(machineLayout)),
      attributes(root),
      registry(root + "/.registry") {
  fileSystem = std::make_unique<posix::PosixFileSystem>(*this);
  registryService = std::make_unique<posix::PosixRegistry>(*this);
  shell = std::make_unique<posix::PosixShell>(*this);
  system = std::make_unique<posix::PosixSystemInfo>(*this);
  profiles = std::make_unique<ProfileStore>(*fileSystem);
  faulty = std::make_unique<FaultyServices>(Services{*fileSystem, *registryService, *shell, *system, *profiles});
}

PosixMachine::State::~State() = default;

std::string PosixMachine::State::currentDirectory() const {
  if (!currentFolder.empty()) return currentFolder;
  if (!layout.currentDirectory.empty()) return layout.currentDirectory;
  // The program's folder, as a program started from its own folder finds it.
  const std::string& p = layout.programPath;
  std::size_t slash = std::string::npos;
  // The scan steps by whole characters, so the second byte of a double-byte CP932 character, which
  // can equal '\\', is not taken for a separator.
  for (std::size_t i = 0; i < p.size(); i += posix::charLength(p, i))
    if (p[i] == '\\') slash = i;
  // A program path with no backslash falls back to the root of C:.
  if (slash == std::string::npos) return "C:\\";
  // A last separator at index 2 or before keeps the root with its backslash. For example,
  // C:\SETUP.EXE gives C:\, while C:\APP\SETUP.EXE gives C:\APP.
  return slash <= 2 ? p.substr(0, 3) : p.substr(0, slash);
}

ErrorCode PosixMachine::State::locate(const std::string& path, HostEntry& entry, WinPath* parsed) const {
  WinPath p;
  if (ErrorCode e = posix::parseWindowsPath(path, currentDirectory(), p)) return e;
  // parsed is filled even when resolveHost then fails.
  if (parsed) *parsed = p;
  return posix::resolveHost(root, p, entry);
}

namespace {

void makeHostDirs(const std::string& path) {
  std::string prefix;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    // Every '/' after the first character ends a prefix, and the whole path is the last prefix.
    // For example, "/a/b" tries "/a" then "/a/b", and i > 0 skips the empty prefix before a
    // leading slash.
    if (i == path.size() || (path[i] == '/' && i > 0)) {
      prefix = path.substr(0, i);
      ErrorCode code = posix::host::makeFolder(prefix);
      // A prefix that is already a folder is fine. A failure with anything else in the way throws.
      if (code == err::kSuccess)
        posix::noteHostChange(prefix);
      else if (code != err::kAlreadyExists && !posix::hostIsDir(prefix))
        throw std::runtime_error("cannot create " + prefix);
    }
  }
}

}  // namespace

// Trailing slashes are dropped so that root + "/" + part never doubles a slash. A root of "/"
// alone stays as it is.
PosixMachine::PosixMachine(std::string root, MachineLayout layout) {
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  makeHostDirs(root);
  state_ = std::make_unique<State>(std::move(root), std::move(layout));
}

PosixMachine PosixMachine::fresh(const std::string& root, MachineLayout layout) {
  // A folder that does not exist yet is accepted too, because the constructor creates it.
  if (posix::hostIsDir(root) && !posix::listHostFolder(root).empty())
    throw std::runtime_error("a fresh machine needs an empty folder: " + root);
  PosixMachine m(root, std::move(layout));
  const MachineLayout& l = m.layout();
  // Drive C is made even when no layout folder lies on it.
  makeHostDirs(m.root() + "/C");
  for (const std::string* folder : {&l.windowsDirectory, &l.systemDirectory, &l.tempDirectory, &l.programFilesDirectory})
    if (!folder->empty()) m.putFolder(*folder);
  for (const auto& [id, folder] : l.specialFolders)
    if (!folder.empty()) m.putFolder(folder);
  Registry& reg = m.registry();
  const std::string cv = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
  for (const char* key : {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
                          "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs",
                          "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths"})
    reg.createKey(RegRoot::LocalMachine, key);
  reg.createKey(RegRoot::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion");
  reg.createKey(RegRoot::ClassesRoot, "txtfile\\shell\\open\\command");
  reg.writeValue(RegRoot::ClassesRoot, "txtfile", "", RegValue::string("テキスト ドキュメント"));
  // The open command points at NOTEPAD.EXE in the layout's Windows folder, with %1 for the file.
  reg.writeValue(RegRoot::ClassesRoot, "txtfile\\shell\\open\\command", "",
                 RegValue::string(l.windowsDirectory + "\\NOTEPAD.EXE %1"));
  reg.createKey(RegRoot::ClassesRoot, ".txt");
  reg.writeValue(RegRoot::ClassesRoot, ".txt", "", RegValue::string("txtfile"));
  if (!l.programFilesDirectory.empty()) {
    reg.writeValue(RegRoot::LocalMachine, cv, "ProgramFilesDir", RegValue::string(l.programFilesDirectory));
    reg.writeValue(RegRoot::LocalMachine, cv, "CommonFilesDir",
                   RegValue::string(l.programFilesDirectory + "\\Common Files"));
  }
  return m;
}

PosixMachine::PosixMachine(PosixMachine&&) noexcept = default;
PosixMachine& PosixMachine::operator=(PosixMachine&&) noexcept = default;
PosixMachine::~PosixMachine() = default;

// Every accessor below hands out the wrapped service, so faults added to the plan apply to what
// callers get.
Services PosixMachine::services() {
  return state_->faulty->services();
}
FileSystem& PosixMachine::files() { return state_->faulty->files(); }
Registry& PosixMachine::registry() { return state_->faulty->registry(); }
Shell& PosixMachine::shell() { return state_->faulty->shell(); }
SystemInfo& PosixMachine::system() { return state_->faulty->system(); }
ProfileStore& PosixMachine::profiles() { return state_->faulty->profiles(); }
const std::string& PosixMachine::root() const { return state_->root; }
const MachineLayout& PosixMachine::layout() const { return state_->layout; }
MachineLayout& PosixMachine::layout() { return state_->layout; }

std::string PosixMachine::hostPath(const std::string& windowsPath) const {
  HostEntry e;
  // A path that fails to parse or resolve gives an empty string. A missing entry still gives the
  // host path it would have.
  if (state_->locate(windowsPath, e) != err::kSuccess) return {};
  return e.host;
}

void PosixMachine::putFolder(const std::string& path) {
  WinPath p;
  if (posix::parseWindowsPath(path, state_->currentDirectory(), p) != err::kSuccess)
    throw std::runtime_error("bad path: " + path);
  // The drive folder is made first, so a path on a drive letter with no folder yet still works.
  makeHostDirs(state_->root + "/" + std::string(1, p.drive));
  WinPath prefix = p;
  prefix.parts.clear();
  for (const std::string& part : p.parts) {
    prefix.parts.push_back(part);
    HostEntry e;
    // Each prefix is resolved against the disk, so existing parts keep their spelling. A file in
    // the way throws.
    if (posix::resolveHost(state_->root, prefix, e) != err::kSuccess || (e.exists && !e.isDir))
      throw std::runtime_error("cannot create folder " + path);
    if (!e.exists) {
      if (posix::host::makeFolder(e.host) != err::kSuccess) throw std::runtime_error("cannot create folder " + path);
      posix::noteHostChange(e.host);
    }
  }
}

void PosixMachine::putFile(const std::string& path, const std::string& bytes) {
  WinPath p;
  if (posix::parseWindowsPath(path, state_->currentDirectory(), p) != err::kSuccess || p.parts.empty())
    throw std::runtime_error("bad path: " + path);
  WinPath folder = p;
  folder.parts.pop_back();
  putFolder(folder.text());
  HostEntry e;
  // The bits are reset to archive alone, so a read-only file already there does not block the
  // write below.
  if (posix::resolveHost(state_->root, p, e) == err::kSuccess && e.exists)
    state_->attributes.set(e.host, attr::kArchive);  // a test's file replaces whatever was there
  // The file is written through the unwrapped file system, so no planned fault fires here. A
  // locked file still fails, and that failure throws.
  if (ErrorCode code = state_->fileSystem->writeFile(path, bytes))
    throw std::runtime_error("cannot write " + path + " (error " + std::to_string(code) + ")");
}

std::string PosixMachine::readFile(const std::string& path) const {
  std::string data;
  if (ErrorCode code = state_->fileSystem->readFile(path, data))
    throw std::runtime_error("cannot read " + path + " (error " + std::to_string(code) + ")");
  return data;
}

bool PosixMachine::exists(const std::string& path) const {
  HostEntry e;
  return state_->locate(path, e) == err::kSuccess && e.exists;
}

bool PosixMachine::fileExists(const std::string& path) const {
  HostEntry e;
  return state_->locate(path, e) == err::kSuccess && e.exists && !e.isDir;
}

bool PosixMachine::folderExists(const std::string& path) const {
  HostEntry e;
  return state_->locate(path, e) == err::kSuccess && e.exists && e.isDir;
}

void PosixMachine::putMedium(const std::string& driveRoot,
                             const std::vector<std::pair<std::string, std::string>>& files) {
  std::string rootPath = driveRoot;
  // A bare "D:" gets its backslash, so file names are appended as "D:\NAME".
  if (rootPath.size() == 2) rootPath += "\\";
  putFolder(rootPath);
  for (const auto& [name, bytes] : files) putFile(rootPath + name, bytes);
}

namespace {

void collect(const std::string& hostDir, const std::string& windowsDir, MachineSnapshot& out) {
  for (const auto& [host, cp932] : posix::listHostFolder(hostDir)) {
    std::string full = hostDir + "/" + host;
    std::string path = windowsDir + cp932;
    if (posix::hostIsDir(full)) {
      // Folders are recorded with a trailing backslash and empty data, so an empty folder still
      // shows in a comparison.
      out.files[path + "\\"] = "";
      collect(full, path + "\\", out);
    } else {
      std::string data;
      // A read failure leaves the file's data empty.
      posix::host::readFile(full, data);
      out.files[path] = data;
    }
  }
}

}  // namespace

MachineSnapshot PosixMachine::snapshot() const {
  MachineSnapshot s;
  // Only upper-case letter folders under the root are taken as drives.
  for (char d = 'A'; d <= 'Z'; ++d) {
    std::string drive = state_->root + "/" + std::string(1, d);
    if (posix::hostIsDir(drive)) collect(drive, std::string(1, d) + ":\\", s);
  }
  s.registry = registryText();
  return s;
}

std::string PosixMachine::registryText() const { return state_->registry.text(); }

std::string describeDifferences(const MachineSnapshot& before, const MachineSnapshot& after) {
  std::string out;
  // Removed paths are marked "- ", changed content "* " and added paths "+ ". The registry text is
  // compared as a whole and reported in one line.
  for (const auto& [path, data] : before.files) {
    auto it = after.files.find(path);
    if (it == after.files.end()) out += "- " + path + "\n";
    else if (it->second != data) out += "* " + path + "\n";
  }
  for (const auto& [path, data] : after.files)
    if (!before.files.count(path)) out += "+ " + path + "\n";
  if (before.registry != after.registry) out += "registry differs\n";
  return out;
}

int PosixMachine::addFault(Fault fault) { return state_->faulty->plan().add(fault); }
void PosixMachine::clearFaults() { state_->faulty->plan().clear(); }
int PosixMachine::faultFired(int id) const { return state_->faulty->plan().fired(id); }
FaultPlan& PosixMachine::faults() { return state_->faulty->plan(); }

void PosixMachine::lockFile(const std::string& path) {
  HostEntry e;
  if (state_->locate(path, e) != err::kSuccess || !e.exists) throw std::runtime_error("cannot lock " + path);
  state_->locked.insert(e.host);
}

void PosixMachine::unlockFile(const std::string& path) {
  HostEntry e;
  // Unlike lockFile, this ignores a path that cannot be parsed or resolved.
  if (state_->locate(path, e) == err::kSuccess) state_->locked.erase(e.host);
}
void PosixMachine::markFromInternet(const std::string& path) {
  HostEntry e;
  if (state_->locate(path, e) != err::kSuccess || !e.exists) throw std::runtime_error("cannot mark " + path);
  state_->fromInternet.insert(e.host);
}

bool PosixMachine::markedFromInternet(const std::string& path) const {
  HostEntry e;
  return state_->locate(path, e) == err::kSuccess && e.exists && state_->fromInternet.count(e.host) > 0;
}

const std::vector<JournalEntry>& PosixMachine::journal() const { return state_->journal; }
void PosixMachine::clearJournal() { state_->journal.clear(); }

std::vector<std::string> PosixMachine::heldMutexes() const {
  return std::vector<std::string>(state_->mutexes.begin(), state_->mutexes.end());
}

// Names are stored folded, so two names that differ only in ASCII case share one entry, and
// heldMutexes returns the folded forms.
void PosixMachine::holdMutex(const std::string& name) { state_->mutexes.insert(posix::foldCase(name)); }

}  // namespace plat
