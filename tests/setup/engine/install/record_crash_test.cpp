// A re-install stopped, or refused, at every file-system call of its recording phase in turn: the
// record on disk is then the complete earlier one or the complete new one, and an uninstall from
// it removes every file it lists.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "setup/engine/install_run.h"
#include "setup/engine/uninstall_run.h"
#include "setup/support/uIniFile.h"
#include "tests/setup/engine/install/install_fixture.h"

namespace setup::testing {
namespace {

const std::string kApp = "C:\\Program Files\\Sample\\";
const char* const kRecordPhase = "アンセットアップ情報を更新しています．しばらくお待ちください．．．";

// A script copying count files named prefix1.DAT ... into the setup folder.
std::string CopyScript(int count) {
  std::string s = "[Extend]\r\nSetupSpeed=0\r\n[CopyFile]\r\n";
  for (int i = 1; i <= count; ++i) s += "File" + std::to_string(i) + "=(App)F" + std::to_string(i) + ".DAT\r\n";
  return s + "[MakeFolder]\r\nFolder1=(App)Data\r\n[Relate]\r\nName1=smp,Sample\r\nFile1=open,(App)F1.DAT,%1,0\r\n";
}

// The uninstall side, answered like a user who accepts every deletion.
class AcceptingWindows : public uninstall::RunWindows {
 public:
  bool optionChecked(int) override { return false; }
  bool optionVisible(int) override { return true; }
  void disableOptions() override {}
  void enterRunWindows() override {}
  void showStatus(const std::string&) override {}
  std::string setupFolderText() override { return kApp; }
  std::string answerSlot() override { return slot; }
  void setAnswerSlot(const std::string& a) override { slot = a; }
  void askFourWay(const std::string&) override { slot = "Delete"; }
  void showFailureDetails(const std::string&) override {}
  void finishRun() override {}
  std::string slot;
};

class RecordCrash : public InstallTest {
 protected:
  // A machine with the earlier install (files F1 to F12) in place.
  void Prepare() {
    TearDown();
    SetUp();
    std::vector<std::pair<std::string, std::string>> medium;
    for (int i = 1; i <= 30; ++i) medium.push_back({"F" + std::to_string(i) + ".DAT", "data " + std::to_string(i)});
    machine().putMedium("D:\\", medium);
    Script(CopyScript(12));
    Run();
    ASSERT_TRUE(RecordExists());
    windows = ScriptedWindows{};
    boxes.clear();
    Script(CopyScript(30));
  }

  // Plans fault when the recording phase starts.
  void AtRecordPhase(plat::Fault fault, int* id) {
    windows.onMessages = [this, fault, id](ScriptedWindows& w) {
      if (*id < 0 && !w.messages.empty() && w.messages.back() == kRecordPhase) *id = machine().faults().add(fault);
    };
  }

  // Uninstalls from the record on disk and lists the recorded files still there.
  std::string UninstallLeftovers(const std::string& record) {
    const std::string copy = G().startup.WorkFolder + "UNSETUP.INI";
    machine().putFile(copy, record);
    G().startup.ScriptPath = copy;
    sys().profiles.flush();
    AcceptingWindows w;
    uninstall::RunUninstall(w);
    std::string left;
    for (int n = 1;; ++n) {
      std::string value = ReadProfileValue("DeleteFile", "File" + std::to_string(n), "", copy);
      if (value.empty()) break;
      if (machine().exists(value)) left += value + "\n";
    }
    return left;
  }
};

TEST_F(RecordCrash, EveryCutLeavesTheWholeEarlierOrTheWholeNewRecord) {
  Prepare();
  const std::string earlier = Record();
  int counter = -1;
  AtRecordPhase({plat::Op::AnyFile, "", INT_MAX, 0}, &counter);
  Run();
  const std::string complete = Record();
  const int cuts = machine().faults().seen(counter);
  ASSERT_NE(earlier, complete);
  ASSERT_NE(complete.find("F30.DAT"), std::string::npos);
  ASSERT_GT(cuts, 10);
  RecordProperty("cut_points", cuts);

  for (bool stop : {true, false}) {
    for (int k = 1; k <= cuts; ++k) {
      SCOPED_TRACE((stop ? "stop at file call " : "disk full at file call ") + std::to_string(k));
      Prepare();
      int id = -1;
      AtRecordPhase({plat::Op::AnyFile, "", k, plat::err::kDiskFull, false, stop}, &id);
      try {
        Run();
      } catch (const plat::FaultStop&) {
      }
      EXPECT_EQ(machine().faults().unfired(), "");
      machine().clearFaults();  // the machine starts again
      ASSERT_TRUE(RecordExists());
      const std::string record = Record();
      EXPECT_TRUE(record == earlier || record == complete) << record;
      EXPECT_EQ(UninstallLeftovers(record), "");
    }
  }
}

}  // namespace
}  // namespace setup::testing
