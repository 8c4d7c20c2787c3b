/*
 * Runs the setup engine on a test machine whose services pass through a fault plan, while the
 * fixture's own set-up and checks use raw(), the unwrapped services, so they never meet a planned
 * fault. Start() builds the machine and its fault wrapper. It then derives the Uninstall entry and
 * extension names from the scratch key, clears their registry keys, and resets the globals with
 * the wrapped services and a box script that answers Yes. Last, it points every folder of the
 * folder table into the scratch folder and creates those folders. Finish() checks the plan and
 * clears the registry again. It then releases the services, the wrapper and the machine, in that
 * order.
 */
#include "tests/support/engine_fault_machine.h"

#include "setup/support/globals.h"
#include "tests/support/machine_files.h"

namespace setup::testing {

void EngineFaultMachine::Start() {
  machine_ = plat::testing::makeTestMachine();
  // The engine's globals get services_, a copy of the wrapped services, so every engine call is
  // checked against plan().
  faulty_ = std::make_unique<plat::FaultyServices>(machine_->services());
  services_ = std::make_unique<plat::Services>(faulty_->services());
  root_ = machine_->scratchFolder() + "\\";
  const std::string key = machine_->scratchKey();
  // The tag is the text after the key's last "\" (the whole key when there is none, since npos + 1
  // is 0). For example, a key ending in "\T42" gives the entry "PaginaFaults_T42" and the
  // extension "pfT42".
  const std::string tag = key.substr(key.rfind('\\') + 1);
  entry_ = "PaginaFaults_" + tag;
  extension_ = "pf" + tag;
  // Keys with this tag may remain from a run that ended before Finish(), so they are removed
  // before the engine can see them.
  RemoveRegistryTraces();
  // A fresh script, so a FreshMachine() case starts with no transcript and no queued or caption
  // answers from the case before it.
  boxes = testsupport::MessageBoxScript{};
  boxes.answerQuestions(mb::kIdYes);
  ResetGlobals(*services_, boxes.handler());

  // Every folder built below starts from root_, so nothing the run writes leaves the scratch
  // folder.
  FolderTable& f = G().folders;
  f.WindowsFolder = windowsFolder();
  f.SystemFolder = windowsFolder() + "SYSTEM32\\";
  f.TempFolder = windowsFolder() + "TEMP\\";
  f.ProgramFilesFolder = root_ + "Program Files\\";
  // Only the first three characters are kept: a root of "C:\T\" gives the drive "C:\".
  f.BootDrive = root_.substr(0, 3);
  f.SourceDrive = root_.substr(0, 3);
  const std::string menu = root_ + "Start Menu\\";
  f.StartMenuFolder = menu;
  f.ProgramsFolder = menu + "Programs\\";
  f.StartupFolder = menu + "Programs\\Startup\\";
  f.DesktopFolder = root_ + "Desktop\\";
  f.SendToFolder = root_ + "SendTo\\";
  // The common folders are the same strings as the per-user ones, so both kinds of shortcut land
  // in the same scratch folders.
  f.CommonStartMenuFolder = f.StartMenuFolder;
  f.CommonProgramsFolder = f.ProgramsFolder;
  f.CommonStartupFolder = f.StartupFolder;
  f.CommonDesktopFolder = f.DesktopFolder;
  // WindowsFolder, StartMenuFolder and ProgramsFolder are not listed because MakeFolders creates
  // them as parent levels of SYSTEM32, TEMP and Startup.
  for (const std::string* folder : {&f.SystemFolder, &f.TempFolder, &f.ProgramFilesFolder, &f.StartupFolder,
                                    &f.DesktopFolder, &f.SendToFolder})
    putFolder(*folder);
  putFolder(workFolder());
}

void EngineFaultMachine::Finish() {
  // Only the planned faults that never fired show up in unfired(), so an empty string means the
  // plan was used in full.
  if (requireFired) {
    EXPECT_EQ(plan().unfired(), "");
  }
  RemoveRegistryTraces();
  // services_ and faulty_ both refer to the machine's services, so they are released before the
  // machine.
  services_.reset();
  faulty_.reset();
  machine_.reset();
}

// On the real system the registry outlives the machine's folder.
void EngineFaultMachine::RemoveRegistryTraces() {
  // Removal goes through raw() and ignores the results, so keys that are already gone are no
  // problem.
  raw().registry.deleteKeyTree(plat::RegRoot::LocalMachine, entryKey());
  raw().registry.deleteKeyTree(plat::RegRoot::ClassesRoot, "." + extension_);
  raw().registry.deleteKeyTree(plat::RegRoot::ClassesRoot, extension_ + "_auto_file");
}

void EngineFaultMachine::putFolder(const std::string& folder) {
  // On failure this ASSERT returns only from this helper and records the failure with the folder's
  // path, so the calling test keeps running.
  ASSERT_EQ(testsupport::MakeFolders(raw().files, folder), 0u) << folder;
}

void EngineFaultMachine::put(const std::string& path, const std::string& bytes) {
  ASSERT_EQ(testsupport::PutFile(raw().files, path, bytes), 0u) << path;
}

std::string EngineFaultMachine::read(const std::string& path) {
  std::string data;
  // The failure is recorded, and the function still returns data, which starts empty.
  EXPECT_EQ(raw().files.readFile(path, data), 0u) << path;
  return data;
}

bool EngineFaultMachine::exists(const std::string& path) {
  std::uint32_t a = 0;
  // Any attribute result counts, so a folder counts as well as a file; fileExists() below excludes
  // folders.
  return raw().files.getAttributes(path, a) == 0;
}

bool EngineFaultMachine::fileExists(const std::string& path) {
  std::uint32_t a = 0;
  return raw().files.getAttributes(path, a) == 0 && (a & plat::attr::kDirectory) == 0;
}

std::vector<std::string> EngineFaultMachine::names(const std::string& folder) {
  std::vector<std::string> out;
  // "*" is appended directly, so folder must end in "\".
  for (const plat::DirEntry& e : testsupport::FoundEntries(raw().files, folder + "*")) out.push_back(e.name);
  return out;
}

void EngineFaultMachine::prepareInstall(const std::string& script) {
  StartupValues& sv = G().startup;
  sv.SetupMode = "SETUP";
  sv.ProgramFolder = disk();
  sv.WorkFolder = workFolder();
  sv.ScriptPath = workFolder() + "SETUP.INI";
  sv.SetupSpeed = 1;
  // entry_ serves as both titles and the program ID, and entryKey() is built from the same name.
  sv.SetupTitle = sv.UnSetupTitle = entry_;
  sv.ProgramID = entry_;
  put(disk() + "SETUP.EXE", "setup program");
  put(sv.ScriptPath, script);
}

void EngineFaultMachine::prepareUninstall(const std::string& record) {
  StartupValues& sv = G().startup;
  sv.SetupMode = "UNSETUP";
  sv.WorkFolder = workFolder();
  sv.ScriptPath = workFolder() + "UNSETUP.INI";
  sv.RecordPath = app() + "UNSETUP.INI";
  // The same text is written both to app() and to the work folder's script path.
  put(sv.RecordPath, record);
  put(sv.ScriptPath, record);
}

}  // namespace setup::testing
