// The install run copying 10,000 small files on a POSIX machine against `cp -r` of the same
// files, and the record phase alone (indexed writer at two sizes against the walk-the-record
// algorithm). A plain timing program: it prints times and ratios, it asserts nothing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sys/posix/posix_machine.h"
#include "setup/engine/install_run.h"
#include "setup/engine/record_writer.h"
#include "setup/support/globals.h"
#include "setup/support/uIniFile.h"
#include "tests/support/scripted_install_windows.h"
#include "tests/support/setup_machine.h"

namespace {

using Clock = std::chrono::steady_clock;

// Elapsed time since `since` in seconds; the steady clock keeps a change of the system clock out
// of the figure.
double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

std::string Name(int i) {
  char buf[32];
  // A five-digit, zero-padded name, e.g. 42 gives "F00042.DAT".
  std::snprintf(buf, sizeof buf, "F%05d.DAT", i);
  return buf;
}

// setup's state as start-up leaves it for an install into C:\Program Files\Bench.
void Prepare(testsupport::SetupMachine& setup) {
  setup.boxes.answerQuestions(setup::mb::kIdYes);
  setup::StartupValues& sv = setup::G().startup;
  // The medium's root; InstallVersusCopy later narrows it to D:\DATA\.
  sv.ProgramFolder = "D:\\";
  // The trailing backslash matters: ScriptPath appends "SETUP.INI" directly.
  sv.WorkFolder = "C:\\WINDOWS\\TEMP\\VSTMP1\\";
  sv.ScriptPath = sv.WorkFolder + "SETUP.INI";
  sv.SetupSpeed = 1;
  sv.UnSetupTitle = "Bench";
  sv.ProgramID = "BENCH";
  // Both folders must exist on the machine before the run writes into them.
  setup.machine().putFolder(sv.WorkFolder);
  setup.machine().putFolder("C:\\Program Files\\Bench");
}

// Builds a medium of `files` 200-byte files and a [CopyFile] script naming each, times the install
// run, then times cp -r of the same host folder.
void InstallVersusCopy(int files) {
  testsupport::SetupMachine setup;
  Prepare(setup);
  plat::PosixMachine& machine = setup.machine();
  std::string script = "[CopyFile]\r\n";
  std::vector<std::pair<std::string, std::string>> medium;
  for (int i = 1; i <= files; ++i) {
    // Each file is 200 copies of one letter chosen by i % 26, e.g. file 1 holds 'b'.
    medium.push_back({"DATA\\" + Name(i), std::string(200, static_cast<char>('a' + i % 26))});
    script += "File" + std::to_string(i) + "=(App)DATA\\" + Name(i) + "\r\n";
  }
  machine.putMedium("D:\\", medium);
  machine.putFolder("C:\\Program Files\\Bench\\DATA");
  // Set after Prepare, which had set D:\; the script's entries are relative to this folder.
  setup::G().startup.ProgramFolder = "D:\\DATA\\";
  machine.putFile(setup::G().startup.ScriptPath, script);

  setup::testing::ScriptedInstallWindows windows;
  windows.folder = "C:\\Program Files\\Bench";
  auto start = Clock::now();
  setup::InstallRun(windows);
  double install = Seconds(start);

  // The host folder behind D:\DATA, so cp copies exactly the bytes the install run read.
  const std::string source = machine.hostPath("D:\\DATA");
  const std::string target = setup.folder() + "/cp-target";
  start = Clock::now();
  std::string cmd = "cp -r '" + source + "' '" + target + "'";
  // A failed cp is only reported; its time is still printed.
  if (std::system(cmd.c_str()) != 0) std::printf("cp -r failed\n");
  double copy = Seconds(start);
  // A zero copy time prints ratio 0 rather than dividing by zero.
  std::printf("install run, %d files of 200 bytes: %.3f s; cp -r: %.3f s; ratio %.1f\n", files, install, copy,
              copy > 0 ? install / copy : 0.0);
}

// Builds '|'-separated delete lists. Names repeat past nine tenths of the count: with 1000 entries
// the modulus is 901, so entries 901 to 999 reuse names 0 to 98. Every seventh entry carries
// ",/S", and every tenth adds a folder D<i>\.
setup::InstallState Lists(int entries) {
  setup::InstallState s;
  s.setupFolder = "C:\\Program Files\\Bench\\";
  for (int i = 0; i < entries; ++i) {
    s.deleteFiles += "C:\\Program Files\\Bench\\" + Name(i % (entries * 9 / 10 + 1)) + (i % 7 ? "" : ",/S") + "|";
    if (i % 10 == 0) s.deleteFolders += "C:\\Program Files\\Bench\\D" + std::to_string(i) + "\\|";
  }
  return s;
}

// The walk: every entry reads the record from number 1 until its slot.
void WalkRecord(const setup::InstallState& s, const std::string& file) {
  for (const std::string& list : {s.deleteFolders, s.deleteFiles}) {
    const bool files = &list == &s.deleteFiles;
    const std::string section = files ? "DeleteFile" : "DeleteFolder";
    const std::string word = files ? "File" : "Folder";
    // Each entry costs a slot search, a profile read and a profile write.
    for (const std::string& entry : setup::SplitRecordList(list)) {
      int n = setup::FindRecordSlot(entry, section, word, file);
      std::string stored = setup::ReadProfileValue(section, word + std::to_string(n), "", file);
      setup::WriteProfileValue(section, word + std::to_string(n), files ? setup::MergeSharedFlag(entry, stored) : entry,
                               file);
    }
  }
}

void RecordPhase() {
  testsupport::SetupMachine setup;
  Prepare(setup);
  setup.machine().putFolder("C:\\R");
  // Each size writes its own file, so one run's record does not lengthen the next.
  for (int entries : {1000, 10000}) {
    setup::InstallState s = Lists(entries);
    auto start = Clock::now();
    setup::WriteRecordFile(s, "C:\\R\\FAST" + std::to_string(entries) + ".INI", "", "K", nullptr);
    std::printf("record phase, indexed writer, %d entries: %.3f s\n", entries, Seconds(start));
  }
  // The walk runs at much smaller sizes than the indexed writer.
  for (int entries : {250, 500}) {
    setup::InstallState s = Lists(entries);
    auto start = Clock::now();
    WalkRecord(s, "C:\\R\\WALK" + std::to_string(entries) + ".INI");
    std::printf("record phase, walk and one profile write per entry, %d entries: %.3f s\n", entries, Seconds(start));
  }
}

}  // namespace

// Arguments: the file counts of the install runs (default 10000).
int main(int argc, char** argv) {
  std::vector<int> counts;
  // atoi gives 0 for an argument that is not a number.
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts.push_back(10000);
  // The record phase runs once, before every install run.
  RecordPhase();
  for (int files : counts) InstallVersusCopy(files);
  return 0;
}
