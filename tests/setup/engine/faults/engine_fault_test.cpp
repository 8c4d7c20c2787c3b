// Install and uninstall runs on the build's own services: the POSIX machine natively, the real
// system under Wine. Each refused call becomes one failure-log entry with the system's text, the
// run goes on and does what it can; a cut recording phase leaves a whole record; and a setup
// folder typed with "/" is recorded in the system's spelling, which the uninstall trusts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "setup/engine/install_run.h"
#include "setup/engine/uninstall_run.h"
#include "setup/support/uStrOp.h"
#include "tests/support/engine_fault_machine.h"
#include "tests/support/scripted_install_windows.h"
#include "tests/support/scripted_uninstall_windows.h"

namespace setup::testing {
namespace {

using plat::ErrorCode;
namespace err = plat::err;

const char* const kLeftInFolder =
    "フォルダにファイルが残っているため，セットアップフォルダを削除できませんでした．エクスプローラなどから，直接削除してください．\r\n";
const char* const kDeleteAllFailed =
    "全ファイル・フォルダの削除を試みましたが，エラーが発生したため，セットアップフォルダを削除できませんでした．エクスプローラなどから，直接削除してください．\r\n";

std::string Entry(const std::string& label, ErrorCode code) {
  return label + "\r\n" + SystemErrorText(static_cast<std::int32_t>(code)) + "\r\n";
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// A locked file refuses with a sharing violation; some systems say access denied.
const std::vector<ErrorCode> kLockedCodes = {err::kSharingViolation, err::kAccessDenied};

class EngineFaults : public EngineFaultMachine {
 protected:
  std::string Record() { return app() + "UNSETUP.INI"; }
  std::string InstallScript() {
    return "[CopyFile]\r\nFile1=(App)S.DAT,/W\r\nFile2=(App)T.DAT\r\n"
           "[Registry]\r\nKey1=(Cuser)" + userKey() + "\\Maker\r\nName1=x\r\nValue1=y\r\n";
  }
  // text with {app} and {key} standing for this machine's setup folder and registry key.
  std::string Filled(const std::string& text) {
    return ReplaceAll(ReplaceAll(text, "{app}", app()), "{key}", userKey());
  }
  // text with this machine's scratch folder, entry name and extension put back as marks, so that
  // texts of two machines compare (the real system gives every machine folders and names of its
  // own).
  std::string Generic(const std::string& text) {
    return ReplaceAll(ReplaceAll(ReplaceAll(text, root(), "{root}"), entryName(), "{entry}"), extension(), "{ext}");
  }
  void PutMedium() {
    put(disk() + "S.DAT", "new s");
    put(disk() + "T.DAT", "new t");
  }
};

TEST_F(EngineFaults, InstallLogsEachRefusalAndStillCompletes) {
  struct Case {
    const char* name;
    bool fault;                      // plan a fault (else the machine locks the target)
    plat::Op op;                     // the fault: every call of op naming path fails with code
    const char* path;
    ErrorCode code;
    bool earlierRecord;              // an earlier install left its record
    std::string label;               // of the one failure-log entry; {app} and {key} stand for this machine's
    std::vector<ErrorCode> codes;    // its code (one of them)
    bool copied, recorded;           // S.DAT replaced; the new record written
  };
  const Case cases[] = {
      {"disk full on a copy", true, plat::Op::CopyFile, "S.DAT", err::kDiskFull, false,
       "<File> {app}S.DAT", {err::kDiskFull}, false, true},
      {"refused registry write", true, plat::Op::WriteValue, "Maker", err::kAccessDenied, false,
       "<Registry> HKEY_CURRENT_USER\\{key}\\Maker : x", {err::kAccessDenied}, true, true},
      {"locked target", false, plat::Op::Any, "", 0, false, "<File> {app}S.DAT", kLockedCodes, false, true},
      {"record that cannot be written", true, plat::Op::WriteFile, "UNSETUP.INI", err::kDiskFull, true,
       "<SetupFile> {app}UNSETUP.INI", {err::kDiskFull}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshMachine();
    PutMedium();
    put(app() + "S.DAT", "old s");
    const std::string earlier = "[SetupFolder]\r\nFolder=" + app() + "\r\n[DeleteFile]\r\nFile1=" + app() + "OLD.DAT\r\n";
    if (c.earlierRecord) put(Record(), earlier);
    prepareInstall(InstallScript());
    if (c.fault) plan().add({c.op, c.path, 1, c.code, true});
    else machine().lockFile(app() + "S.DAT");
    ScriptedInstallWindows windows;
    windows.folder = app();
    InstallRun(windows);
    if (!c.fault) machine().unlockFile(app() + "S.DAT");

    bool matched = false;
    for (ErrorCode code : c.codes) matched = matched || windows.details == Entry(Filled(c.label), code);
    EXPECT_TRUE(matched) << ::testing::PrintToString(windows.details);
    EXPECT_EQ(read(app() + "S.DAT"), c.copied ? "new s" : "old s");
    EXPECT_EQ(read(app() + "T.DAT"), "new t");
    const std::string record = read(Record());
    if (c.recorded) {
      EXPECT_NE(record.find("=" + app() + "T.DAT\r\n"), std::string::npos) << record;
    } else {
      EXPECT_EQ(record, earlier);  // the earlier record stays whole
    }
    for (const std::string& name : names(app()))
      EXPECT_NE(name.rfind("UNSETUP.INI.", 0), 0u) << "a half-written record was left: " << name;
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().caption, "完了");
  }
}

TEST_F(EngineFaults, UninstallLogsEachDeleteFailureAndGoesOn) {
  struct Case {
    const char* name;
    bool deleteAll;
  };
  for (const Case& c : {Case{"four options", false}, Case{"delete all", true}}) {
    SCOPED_TRACE(c.name);
    FreshMachine();
    for (const char* name : {"LOCKED.DAT", "REFUSED.DAT", "NEXT.DAT", "Sub\\USER.DAT"}) put(app() + name, name);
    prepareUninstall("[SetupFolder]\r\nFolder=" + app() + "\r\n[DeleteFile]\r\nFile1=" + app() + "LOCKED.DAT\r\nFile2=" +
                     app() + "GONE.DAT\r\nFile3=" + app() + "REFUSED.DAT\r\nFile4=" + app() + "NEXT.DAT\r\nFile5=" +
                     app() + "UNSETUP.INI\r\n[UnSetupRegistryKey]\r\nKey=" + entryKey() + "\r\n");
    ASSERT_EQ(raw().registry.createKey(plat::RegRoot::LocalMachine, entryKey()), 0u);
    plan().add({plat::Op::ShellDelete, "REFUSED.DAT", 1, err::kAccessDenied, true});
    machine().lockFile(app() + "LOCKED.DAT");
    ScriptedUninstallWindows windows;
    windows.folderText = app();
    windows.checked = {c.deleteAll, false, false, false};
    windows.visible = {true, !c.deleteAll, !c.deleteAll, !c.deleteAll};
    const UninstallOutcome out = UninstallRun(windows);
    machine().unlockFile(app() + "LOCKED.DAT");

    bool matched = false;
    for (ErrorCode locked : kLockedCodes) {
      const std::string expected = Entry("<File> " + app() + "LOCKED.DAT", locked) +
                                   Entry("<File> " + app() + "GONE.DAT", err::kFileNotFound) +
                                   Entry("<File> " + app() + "REFUSED.DAT", err::kAccessDenied) + "<SetupFolder> " +
                                   app() + "\r\n" + (c.deleteAll ? kDeleteAllFailed : kLeftInFolder);
      matched = matched || out.failureLog == expected;
    }
    EXPECT_TRUE(matched) << out.failureLog;
    EXPECT_EQ(out.failureCount, 4);
    EXPECT_TRUE(fileExists(app() + "LOCKED.DAT"));
    EXPECT_FALSE(fileExists(app() + "NEXT.DAT"));
    EXPECT_FALSE(fileExists(Record()));
    if (!c.deleteAll) {  // how much of the tree delete-all takes besides the locked file is the system's matter
      EXPECT_TRUE(fileExists(app() + "REFUSED.DAT"));
      EXPECT_TRUE(fileExists(app() + "Sub\\USER.DAT"));
    }
    EXPECT_FALSE(raw().registry.keyExists(plat::RegRoot::LocalMachine, entryKey()));
    EXPECT_TRUE(windows.finished);
  }
}

// A re-install stopped (as by a power loss) or refused at every file-system call of its recording
// phase in turn: the record on disk is the whole earlier one or the whole new one, and an
// uninstall from it removes every file it lists. The record holds every kind of list, the
// association's restore slot among them.
TEST_F(EngineFaults, ARecordPhaseCutAnywhereLeavesAWholeRecord) {
  const char* const recordPhase = "アンセットアップ情報を更新しています．しばらくお待ちください．．．";
  auto script = [this](int count) {
    std::string s = "[CopyFile]\r\n";
    for (int i = 1; i <= count; ++i) s += "File" + std::to_string(i) + "=(App)F" + std::to_string(i) + ".DAT\r\n";
    return s + "[MakeFolder]\r\nFolder1=(App)Data\r\n[Relate]\r\nName1=" + extension() +
           ",Sample\r\nFile1=open,(App)F1.DAT,%1,0\r\n";
  };
  std::string earlier;
  // A machine with the earlier install (F1 to F4) in place and the re-install's script (F1 to F8).
  auto prepare = [&] {
    FreshMachine();
    for (int i = 1; i <= 8; ++i) put(disk() + "F" + std::to_string(i) + ".DAT", "data " + std::to_string(i));
    prepareInstall(script(4));
    ScriptedInstallWindows first;
    first.folder = app();
    InstallRun(first);
    earlier = Generic(read(Record()));
    put(workFolder() + "SETUP.INI", script(8));
    boxes.clear();
  };
  // Runs the re-install with fault planned from the start of the recording phase on.
  auto reinstall = [&](const plat::Fault& fault) {
    ScriptedInstallWindows windows;
    windows.folder = app();
    int id = -1;
    windows.onMessages = [&](ScriptedInstallWindows& w) {
      if (id < 0 && !w.messages.empty() && w.messages.back() == recordPhase) id = plan().add(fault);
    };
    try {
      InstallRun(windows);
    } catch (const plat::FaultStop&) {
    }
    return id;
  };

  requireFired = false;  // the counting run's fault never fires
  prepare();
  const int counter = reinstall({plat::Op::AnyFile, "", 1 << 30, 0});
  const int cuts = plan().seen(counter);
  const std::string complete = Generic(read(Record()));
  ASSERT_NE(complete, earlier);
  ASSERT_NE(complete.find("F8.DAT"), std::string::npos);
  ASSERT_NE(complete.find("[RestoreRelate]\r\nKey1={ext},\r\n"), std::string::npos) << complete;
  ASSERT_GT(cuts, 10);
  RecordProperty("cut_points", cuts);

  for (bool stop : {true, false}) {
    for (int k = 1; k <= cuts; ++k) {
      SCOPED_TRACE((stop ? "stop at file call " : "disk full at file call ") + std::to_string(k));
      prepare();
      requireFired = true;
      const int id = reinstall({plat::Op::AnyFile, "", k, err::kDiskFull, false, stop});
      EXPECT_EQ(plan().fired(id), 1);
      plan().clear();  // the machine starts again
      ASSERT_TRUE(fileExists(Record()));
      const std::string record = read(Record());
      EXPECT_TRUE(Generic(record) == earlier || Generic(record) == complete) << record;

      std::string left;
      prepareUninstall(record);
      ScriptedUninstallWindows windows;
      windows.folderText = app();
      UninstallRun(windows);
      for (std::size_t at = record.find("\r\nFile"); at != std::string::npos; at = record.find("\r\nFile", at + 1)) {
        const std::size_t from = record.find('=', at) + 1;
        const std::string path = record.substr(from, record.find("\r\n", from) - from);
        if (exists(path)) left += path + "\n";
      }
      EXPECT_EQ(left, "");
    }
  }
}

TEST_F(EngineFaults, AFolderTypedWithSlashesInstallsAndUninstalls) {
  PutMedium();
  prepareInstall("[CopyFile]\r\nFile1=(App)S.DAT\r\n[MakeFolder]\r\nFolder1=(App)Data\r\n");
  ScriptedInstallWindows windows;
  std::string typed = app();
  std::replace(typed.begin(), typed.end(), '\\', '/');
  windows.folder = typed.substr(0, typed.size() - 1);  // "C:/.../Sample"
  InstallRun(windows);
  EXPECT_EQ(windows.details, "");
  const std::string record = read(Record());
  EXPECT_NE(record.find("[SetupFolder]\r\nFolder=" + app() + "\r\n"), std::string::npos) << record;
  EXPECT_NE(record.find("=" + app() + "Data\\\r\n"), std::string::npos) << record;

  // Started with that record, as the Uninstall entry starts it.
  prepareUninstall(record);
  ScriptedUninstallWindows uninstaller;
  uninstaller.folderText = app();
  const UninstallOutcome out = UninstallRun(uninstaller);
  EXPECT_FALSE(out.stopped);
  EXPECT_EQ(out.failureLog, "");
  EXPECT_FALSE(exists(app()));
  EXPECT_FALSE(raw().registry.keyExists(plat::RegRoot::LocalMachine, entryKey()));
}

// A re-install stopped while it replaced the record leaves the record's new copy beside it; the
// uninstall takes it with the record instead of leaving the setup folder behind for it.
TEST_F(EngineFaults, AHalfWrittenRecordCopyGoesWithTheRecord) {
  put(app() + "APP.EXE", "program");
  prepareUninstall("[SetupFolder]\r\nFolder=" + app() + "\r\n[DeleteFile]\r\nFile1=" + app() + "APP.EXE\r\nFile2=" +
                   app() + "UNSETUP.INI\r\n");
  put(Record() + ".new", "[Information]\r\nMess");  // after the record: writing that uses the same name
  ScriptedUninstallWindows windows;
  windows.folderText = app();
  const UninstallOutcome out = UninstallRun(windows);
  EXPECT_EQ(out.failureLog, "");
  EXPECT_FALSE(exists(app())) << ::testing::PrintToString(names(app()));
}

}  // namespace
}  // namespace setup::testing
