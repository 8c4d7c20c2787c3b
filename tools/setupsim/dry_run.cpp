// The dry run: setup's own program entry, start-up and runs on a simulated machine with the
// headless window layer, played by a user who takes the default choices.
#include "tools/setupsim/dry_run.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "platform/sys/posix/cp932.h"
#include "platform/sys/posix/host_paths.h"
#include "platform/sys/posix/posix_machine.h"
#include "platform/ui/headless/headless_backend.h"
#include "setup/app/forms_runs.h"
#include "setup/shell/forms.h"
#include "setup/support/MBUtils.h"
#include "setup/support/globals.h"
#include "setup/support/path_tokens.h"
#include "setup/support/registry_access.h"
#include "setup/support/script_names.h"
#include "setup/support/uIniFile.h"
#include "setup/support/uStrOp.h"
#include "tools/script/script_reading.h"
#include "tools/setupsim/pe_library.h"

namespace setupsim {
namespace {

namespace fs = std::filesystem;
using plat::posix::equalsNoCase;
using plat::posix::foldCase;

// Shared counts are DWORD values named by file path under this key. DescribeRegistry and
// KeptByRecord read them.
const char kSharedKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
// Ends in a backslash, so a prefix test matches only the subkeys beneath it.
const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// Compares only the first prefix.size() characters without case. For example, "C:\APP\X" starts
// with "c:\app\".
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

// ---- the machine's files and registry, as lists to compare ---------------------------------

struct FileState {
  // Folders carry no size or time, so a folder's state differs only when it appears or disappears.
  bool folder = false;
  std::uint64_t size = 0;
  plat::FileTime written = 0;
  bool operator==(const FileState& o) const { return folder == o.folder && size == o.size && written == o.written; }
};
using FileTree = std::map<std::string, FileState>;  // folders end in "\"

// Recursive walk. A folder that cannot be listed is skipped with nothing added, and each key in
// out is a full path.
void WalkFolder(plat::FileSystem& files, const std::string& folder, FileTree& out) {
  std::vector<plat::DirEntry> entries;
  if (files.findFiles(folder + "*", entries) != 0) return;
  for (const plat::DirEntry& e : entries) {
    if (e.name == "." || e.name == "..") continue;
    if (e.attributes & plat::attr::kDirectory) {
      // The trailing backslash keeps a folder's key apart from a file of the same name and lets
      // later prefix tests match only what lies inside.
      out[folder + e.name + "\\"] = FileState{true, 0, 0};
      WalkFolder(files, folder + e.name + "\\", out);
    } else {
      out[folder + e.name] = FileState{false, e.size, e.lastWrite};
    }
  }
}

// Every drive but the medium's.
FileTree WalkMachine(plat::FileSystem& files) {
  FileTree tree;
  // D: is left out because the disks are swapped in and out there and are not what install or
  // uninstall leave behind.
  for (char d = 'A'; d <= 'Z'; ++d)
    if (d != 'D') WalkFolder(files, std::string(1, d) + ":\\", tree);
  return tree;
}

// Only these four roots are compared; changes under any other root do not reach the report.
const plat::RegRoot kRoots[] = {plat::RegRoot::ClassesRoot, plat::RegRoot::CurrentUser, plat::RegRoot::LocalMachine,
                                plat::RegRoot::Users};

// (key, value name) -> value; keys written "HKEY_...\path".
using RegTree = std::map<std::pair<std::string, std::string>, plat::RegValue>;

// shown is the path with the root's name for display. path is the path below the root, empty for
// the root itself, which is why the join below avoids a leading backslash.
void WalkKey(plat::Registry& reg, plat::RegRoot root, const std::string& shown, const std::string& path,
             RegTree& out) {
  std::vector<std::string> names;
  if (reg.listValues(root, path, names) == 0) {
    for (const std::string& n : names) {
      plat::RegValue v;
      // A value that fails to read is left out rather than recorded empty.
      if (reg.readValue(root, path, n, v) == 0) out[{shown, n}] = v;
    }
  }
  std::vector<std::string> subKeys;
  if (reg.listSubKeys(root, path, subKeys) != 0) return;
  for (const std::string& k : subKeys)
    WalkKey(reg, root, shown + "\\" + k, path.empty() ? k : path + "\\" + k, out);
}

RegTree WalkRegistry(plat::Registry& reg) {
  RegTree tree;
  for (plat::RegRoot r : kRoots) WalkKey(reg, r, setup::RootName(r), "", tree);
  return tree;
}

// Strings keep their text and DWORDs become decimal. Every other type becomes uppercase hex bytes
// separated by spaces, e.g. bytes 0x01 0xAB give "01 AB".
RegistryItem ItemOf(const std::string& key, const std::string& name, const plat::RegValue& v) {
  RegistryItem item{key, name, "", ""};
  switch (v.type) {
    case plat::regtype::kString: item.type = "REG_SZ"; item.data = v.data; break;
    case plat::regtype::kExpandString: item.type = "REG_EXPAND_SZ"; item.data = v.data; break;
    case plat::regtype::kDword:
      item.type = "REG_DWORD";
      item.data = std::to_string(v.asDword());
      break;
    default: {
      static const char* hex = "0123456789ABCDEF";
      // A type with no name here is shown by its number, e.g. type 7 gives "REG_7".
      item.type = v.type == plat::regtype::kBinary ? "REG_BINARY" : "REG_" + std::to_string(v.type);
      for (unsigned char c : v.data) {
        if (!item.data.empty()) item.data += ' ';
        item.data += hex[c >> 4];
        item.data += hex[c & 15];
      }
    }
  }
  return item;
}

// ---- the medium and its disks ---------------------------------------------------------------

// The disks live beside the machine; the one in the drive is the machine's D: folder.
class Medium {
 public:
  // scratch holds the disks that are out of the drive. machineRoot is the host folder whose "D"
  // subfolder is drive D:.
  Medium(std::string scratch, std::string machineRoot) : scratch_(std::move(scratch)), root_(std::move(machineRoot)) {}

  void AddDisk(const std::string& hostFolder) {
    // Copies the host folder into scratch under the next disk number, so Insert never moves or
    // changes the folder that was named.
    const fs::path copy = fs::u8path(DiskFolder(++count_));
    fs::copy(fs::u8path(hostFolder), copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  }
  std::string DiskFolder(int n) const { return scratch_ + "/disk" + std::to_string(n); }
  int Count() const { return count_; }
  int Current() const { return current_; }

  // Puts disk n into drive D:.
  void Insert(int n) {
    // Out-of-range numbers are ignored, which lets DiskAnswer pass whatever number the installer
    // asks for.
    if (n == current_ || n < 1 || n > count_) return;
    // Host paths as the machine spells them, so the machine's folder index hears of the change.
    const std::string drive = root_ + "/D";
    // The disk leaving the drive goes back to its scratch folder. The first time, nothing has been
    // inserted, so whatever the fresh machine had at D is removed instead.
    if (current_ != 0) fs::rename(fs::u8path(drive), fs::u8path(DiskFolder(current_)));
    else fs::remove_all(fs::u8path(drive));
    // Renaming moves the whole disk at once; the disk's scratch folder is empty until it leaves
    // the drive again.
    fs::rename(fs::u8path(DiskFolder(n)), fs::u8path(drive));
    plat::posix::noteHostChange(drive);
    current_ = n;
  }

 private:
  std::string scratch_, root_;
  int count_ = 0;
  int current_ = 0;
};

// ---- the user: default choices, the given answers, the disks --------------------------------

std::string ButtonsOf(std::uint32_t flags) {
  // Only the button bits of the flags count; the other bits are masked off.
  switch (flags & ui::mb::kButtonMask) {
    case ui::mb::kOk: return "ok";
    case ui::mb::kOkCancel: return "ok/cancel";
    case ui::mb::kYesNo: return "yes/no";
    default: return "other";
  }
}

class User : public ui::headless::HeadlessBackend {
 public:
  User(Report& report, Medium& medium, const Options& options, std::size_t& nextAnswer)
      : report_(report), medium_(medium), options_(options), nextAnswer_(nextAnswer) {}

  // Tags each recorded question with its run; DryRun sets "uninstall" on the second run's User.
  std::string run = "install";
  bool sawCompletion = false;
  bool sawFailures = false;
  std::string failureLog;
  bool detailsShown = false;
  std::string startupError;

  // Records every box with the answer given. Disk requests go to DiskAnswer. Other OK/Cancel and
  // Yes/No boxes take the next given answer or the default, and any other box is answered OK
  // without using an answer.
  int messageBox(ui::Form*, const std::string& text, const std::string& caption, std::uint32_t flags) override {
    Question q{run, caption, text, ButtonsOf(flags), ""};
    int id = ui::mb::kIdOk;
    const std::uint32_t buttons = flags & ui::mb::kButtonMask;
    // A restart request also counts as completion in Install, so this caption is not the only sign
    // of success.
    if (caption == "完了") sawCompletion = true;
    // The question whether to show the failure details: failures, whatever the answer.
    if (caption == "警告" && (flags & ui::mb::kButtonMask) == ui::mb::kYesNo) sawFailures = true;
    if (buttons == ui::mb::kOkCancel && caption == "ディスク交換") {
      // The disk-change box is matched by caption and buttons together, so it never uses a given
      // answer.
      id = DiskAnswer(text);
    } else if (buttons == ui::mb::kOkCancel || buttons == ui::mb::kYesNo) {
      // The exit confirmation is answered yes without using an answer, so the --answers list lines
      // up with the script's own questions.
      const bool yes = TakeAnswer(caption, caption == "終了確認");
      id = buttons == ui::mb::kYesNo ? (yes ? ui::mb::kIdYes : ui::mb::kIdNo) : (yes ? ui::mb::kIdOk : ui::mb::kIdCancel);
    }
    // Maps the id back to a word for the report; any id other than yes, no or cancel is reported
    // as "ok".
    q.answer = id == ui::mb::kIdYes ? "yes" : id == ui::mb::kIdNo ? "no" : id == ui::mb::kIdCancel ? "cancel" : "ok";
    report_.questions.push_back(q);
    return id;
  }

  bool waitForEvent(ui::Form* modal) override {
    // Waits with no modal window go straight to the headless layer and do not count toward the
    // limit.
    if (modal == nullptr) return HeadlessBackend::waitForEvent(modal);
    // A window that keeps waiting for a user this dry run cannot play ends the program.
    if (++waits_ > 200) return false;
    // The window's name decides the type it is cast to.
    if (modal->name() == "frmMain") return DriveMain(static_cast<setup::TfrmMain&>(*modal));
    if (modal->name() == "frmCustomDlg") return AnswerFourWay(static_cast<setup::TfrmCustomDlg&>(*modal));
    return HeadlessBackend::waitForEvent(modal);
  }

  void processMessages() override {
    HeadlessBackend::processMessages();
    // The failure details in the main window: read them, then press "続行(&C)".
    setup::TfrmMain* main = setup::frmMain;
    // Checked after every message pump, so the details are read as soon as the continue button is
    // enabled; clicking it moves the run on.
    if (main && main->visible() && main->btnEvent.caption() == "続行(&C)" && main->btnEvent.enabled()) {
      failureLog = main->txtReadme.text();
      // detailsShown stays true once set, even when a later pump finds the button gone.
      detailsShown = true;
      main->btnEvent.click();
    }
  }

 private:
  // The next given answer, or the default: what an unattended install answers (setup.exe
  // /SUPPRESSMSGBOXES), except that the failure details are looked at (the result is the same).
  // Closing the program after a start-up error is the dry run's own step and uses no answer.
  bool TakeAnswer(const std::string& caption, bool own = false) {
    // own returns before the answer index moves, so no given answer is spent.
    if (own) return true;
    if (nextAnswer_ >= options_.answers.size()) {
      // With no answer left, the failure-details question is answered yes so the details are read.
      // Every other caption gets the unattended rule, asked as if the box had Yes/No buttons; an
      // OK reply counts as yes too.
      if (caption == "警告") return true;
      const int rule = setup::UnattendedAnswer(caption, ui::mb::kYesNo);
      return rule == ui::mb::kIdYes || rule == ui::mb::kIdOk;
    }
    const std::string& a = options_.answers[nextAnswer_++];
    // "delete" counts as yes so one list can serve both kinds of question. Any other word, such as
    // "no", "cancel" or "save", means no.
    return a == "yes" || a == "ok" || a == "delete";
  }

  int DiskAnswer(const std::string& text) {
    // The wanted disk is the number at the start of the message text; a text not starting with a
    // number gives 0.
    int wanted = std::atoi(text.c_str());
    // Asking again for the disk just requested means the inserted disk lacked the file, so the run
    // cancels instead of looping. Example: asks 2, Insert(2), asks 2 again, which gives a note and
    // Cancel.
    if (wanted == lastDiskAsked_) {
      // The source is still not there: a person without that disk gives up.
      report_.notes.push_back({"no folder for disk " + std::to_string(wanted) + " holds the file it should (--disk)",
                               std::to_string(wanted) + "枚目のディスクのフォルダにファイルがありません(--disk)"});
      return ui::mb::kIdCancel;
    }
    lastDiskAsked_ = wanted;
    // A disk with no --disk folder is not inserted, but OK is still answered, so its repeated
    // request is cancelled above.
    if (wanted <= medium_.Count()) medium_.Insert(wanted);
    return ui::mb::kIdOk;
  }

  bool DriveMain(setup::TfrmMain& main) {
    const std::string caption = main.btnEvent.caption();
    if (!main.btnEvent.enabled()) {
      // Start-up refused: its page says why, and only the end button works.
      if (!main.btnEnd.visible() || !main.btnEnd.enabled()) return false;
      // The refusal text is kept for the report before the end button closes the program.
      startupError = main.lblMessage.caption();
      main.btnEnd.click();
    } else if (caption == "セットアップ開始(&S)") {
      if (!options_.folder.empty()) {
        // A disabled folder field means the script fixed the folder, so the folder given is only
        // noted.
        if (main.txtFolder.enabled()) {
          main.txtFolder.setText(options_.folder);
        } else {
          report_.notes.push_back({"the script locks the setup folder; --folder is not used",
                                   "スクリプトがセットアップフォルダを固定しているため，--folder は使われません"});
        }
      }
      main.btnEvent.click();
    } else if (caption == "セットアップ続行(&C)" || caption == "アンセットアップ開始(&S)") {
      main.btnEvent.click();
    } else {
      // An unknown page returns false, so the wait ends rather than spinning.
      return false;
    }
    return true;
  }

  // Handles the four-way shared-file dialog.
  bool AnswerFourWay(setup::TfrmCustomDlg& dialog) {
    // Unless told otherwise, a shared file is kept, as an unattended uninstall keeps it.
    std::string answer = "no";
    if (nextAnswer_ < options_.answers.size()) {
      const std::string& a = options_.answers[nextAnswer_++];
      // ok and cancel are read as yes and no. Any other accepted word is used as it stands, and a
      // word matching no button below falls to yes.
      answer = a == "ok" ? "yes" : a == "cancel" ? "no" : a;
    }
    // Recorded before the click, with the four choices listed in place of the box's buttons.
    report_.questions.push_back(Question{run, dialog.caption(), dialog.lblMessage.caption(), "yes/no/delete/save", answer});
    if (answer == "no") dialog.btnNo.click();
    else if (answer == "delete") dialog.btnDelete.click();
    else if (answer == "save") dialog.btnSave.click();
    else dialog.btnYes.click();
    return true;
  }

  Report& report_;
  Medium& medium_;
  const Options& options_;
  std::size_t& nextAnswer_;
  // Counts modal waits for this User only; each run builds a new User, so each run starts from 0.
  int waits_ = 0;
  // The last disk requested. It starts at 0, so the first request is never taken as a repeat.
  int lastDiskAsked_ = 0;
};

// ---- watching the copies: which target came out of which compressed source ----------------

class WatchedFiles : public plat::FileSystem {
 public:
  // Wraps the machine's file system. Only copyFile and lzExpand do more than forward the call.
  WatchedFiles(plat::FileSystem& inner, const Medium& medium) : in_(inner), medium_(medium) {}

  struct Origin {
    std::string source;  // on the medium
    int disk = 0;
    bool expanded = false;
  };
  // The keys are case-folded, so the tree's paths find their origin whatever case the installer
  // wrote.
  std::map<std::string, Origin> origins;  // by folded target path

  plat::ErrorCode copyFile(const std::string& source, const std::string& target, bool failIfExists) override {
    // A copy is attributed only when it succeeds. A copy whose source is the output of the last
    // expansion is recorded against the compressed source and the disk in the drive at expansion.
    // Otherwise only copies from D: are recorded, with the disk in the drive now.
    plat::ErrorCode code = in_.copyFile(source, target, failIfExists);
    if (code == 0) {
      if (!lastExpanded_.first.empty() && equalsNoCase(source, lastExpanded_.second))
        origins[foldCase(target)] = Origin{lastExpanded_.first, expandedDisk_, true};
      else if (StartsWithNoCase(source, "D:\\"))
        origins[foldCase(target)] = Origin{source, medium_.Current(), false};
    }
    return code;
  }
  plat::ErrorCode lzExpand(const std::string& source, const std::string& target) override {
    // Only the latest expansion is remembered; a later copy matches it by that output path.
    lastExpanded_ = {source, target};
    // The disk is noted now because the drive may hold another disk by the time the copy comes.
    expandedDisk_ = medium_.Current();
    return in_.lzExpand(source, target);
  }

  plat::ErrorCode findFiles(const std::string& p, std::vector<plat::DirEntry>& out) override { return in_.findFiles(p, out); }
  plat::ErrorCode getAttributes(const std::string& p, std::uint32_t& a) override { return in_.getAttributes(p, a); }
  plat::ErrorCode setAttributes(const std::string& p, std::uint32_t a) override { return in_.setAttributes(p, a); }
  plat::ErrorCode createDirectory(const std::string& p) override { return in_.createDirectory(p); }
  plat::ErrorCode removeDirectory(const std::string& p) override { return in_.removeDirectory(p); }
  plat::ErrorCode deleteFile(const std::string& p) override { return in_.deleteFile(p); }
  plat::ErrorCode moveFile(const std::string& s, const std::string& t) override { return in_.moveFile(s, t); }
  plat::ErrorCode readFile(const std::string& p, std::string& d) override { return in_.readFile(p, d); }
  plat::ErrorCode writeFile(const std::string& p, const std::string& d) override { return in_.writeFile(p, d); }
  plat::ErrorCode stamp(const std::string& p, plat::FileStamp& s) override { return in_.stamp(p, s); }
  plat::ErrorCode setLastWriteTime(const std::string& p, plat::FileTime t) override { return in_.setLastWriteTime(p, t); }
  plat::ErrorCode freeSpaceExtended(const std::string& r, std::uint64_t& b) override { return in_.freeSpaceExtended(r, b); }
  plat::ErrorCode freeSpaceClusters(const std::string& r, std::uint64_t& b) override { return in_.freeSpaceClusters(r, b); }
  std::string currentDirectory() override { return in_.currentDirectory(); }
  plat::ErrorCode setCurrentDirectory(const std::string& p) override { return in_.setCurrentDirectory(p); }
  plat::ErrorCode shellDelete(const std::string& p) override { return in_.shellDelete(p); }
  plat::ErrorCode lzExpandedName(const std::string& s, std::string& n) override { return in_.lzExpandedName(s, n); }
  plat::ErrorCode deleteStream(const std::string& p, const std::string& s) override { return in_.deleteStream(p, s); }

 private:
  plat::FileSystem& in_;
  const Medium& medium_;
  std::pair<std::string, std::string> lastExpanded_;
  int expandedDisk_ = 0;
};

// ---- component registration: what the real program's loader makes of each file ------------

// The simulated machine cannot load a Windows library, so registration is answered from the
// file's PE headers and export table, as the 32-bit program's LoadLibrary and GetProcAddress
// would answer. An export that is there is taken as returning 0: its code cannot run here.
class PredictedLibraries : public plat::SystemInfo {
 public:
  // The library bytes are read from files, the machine's own file system as DryRun passes it, not
  // through the copy watcher.
  PredictedLibraries(plat::SystemInfo& inner, plat::FileSystem& files, Report& report)
      : in_(inner), files_(files), report_(report) {}

  std::string run = "install";

  // Judges the outcome from the file alone. An unreadable file, one with no PE header, one for
  // another machine or one with damaged headers gives LoadFailed. Otherwise the result is Called
  // when the needed export is present, else ExportMissing.
  plat::LibraryCallStatus callExport(const std::string& path, const std::string& entry, std::int32_t& result) override {
    // Any entry other than DllRegisterServer is treated as the uninstall side.
    const bool install = entry == "DllRegisterServer";
    std::string bytes;
    ComponentCall call{run, path, entry, "", "", ""};
    LibraryLook look;
    const bool readable = files_.readFile(path, bytes) == 0;
    // look is filled only for a readable file, and the branches below test readable first.
    if (readable) look = LookAtLibrary(bytes);
    plat::LibraryCallStatus status = plat::LibraryCallStatus::LoadFailed;
    std::string whyEn, whyJa;
    if (!readable) {
      whyEn = "no such file";
      whyJa = "ファイルがありません";
    } else if (look.kind == LibraryLook::NotPe) {
      whyEn = "not a Windows library (no PE header)";
      whyJa = "Windows のライブラリではありません(PE ヘッダがありません)";
    } else if (look.kind == LibraryLook::OtherMachine) {
      char machine[16];
      // Prints the machine field as at least four uppercase hex digits, e.g. 0x1C4 becomes
      // "0x01C4"; 16 bytes leave room for any 16-bit value.
      std::snprintf(machine, sizeof machine, "0x%04X", look.machine);
      whyEn = std::string("a library for another processor (machine ") + machine + "); the 32-bit program cannot load it";
      whyJa = std::string("別のプロセッサ用のライブラリです(machine ") + machine + ")．32 ビットのプログラムは読み込めません";
    } else if (look.kind == LibraryLook::Damaged) {
      whyEn = "its PE headers are damaged";
      whyJa = "PE ヘッダが壊れています";
    } else {
      status = (install ? look.hasRegister : look.hasUnregister) ? plat::LibraryCallStatus::Called
                                                                : plat::LibraryCallStatus::ExportMissing;
    }
    const std::string box = "OCX/DLL登録エラー";
    if (status == plat::LibraryCallStatus::Called) {
      // result is set only on the Called path; the other paths leave it as it came.
      result = 0;
      call.outcome = "called";
      call.reasonEn = install ? "DllRegisterServer is called; the dry run cannot run it and takes it as succeeding "
                                "(a failure would show the box " + box + ")"
                              : "DllUnregisterServer is called before the file is deleted; its result is not looked at";
      call.reasonJa = install ? "DllRegisterServer を呼び出します．ドライランでは実行できないため成功とみなします"
                                "(失敗すると「" + box + "」が表示されます)"
                              : "ファイルを削除する前に DllUnregisterServer を呼び出します(結果は見ません)";
    } else if (status == plat::LibraryCallStatus::ExportMissing) {
      call.outcome = "exportMissing";
      call.reasonEn = install ? "no DllRegisterServer export: the installer shows the box " + box +
                                    "; list the file without /R unless it registers itself"
                              : "no DllUnregisterServer export: nothing is called and no box is shown";
      call.reasonJa = install ? "DllRegisterServer がエクスポートされていないため「" + box +
                                    "」が表示されます．自己登録しないファイルには /R を付けないでください"
                              : "DllUnregisterServer がエクスポートされていないため何も呼び出さず，メッセージも表示しません";
    } else {
      call.outcome = "loadFailed";
      call.reasonEn = whyEn + (install ? ": the installer shows the box " + box + "; list the file without /R"
                                       : ": the uninstaller shows the box " + box +
                                             " before it deletes the file (every file whose path holds .DLL or .OCX "
                                             "is unregistered first)");
      call.reasonJa = whyJa + (install ? "．「" + box + "」が表示されます．このファイルには /R を付けないでください"
                                       : "．削除の前に「" + box +
                                             "」が表示されます(パスに .DLL か .OCX を含むファイルは，削除の前に登録を解除します)");
    }
    // Every call reaches the report, whatever its outcome, tagged with the current run.
    report_.components.push_back(call);
    return status;
  }

  std::int32_t platformId() override { return in_.platformId(); }
  std::string programPath() override { return in_.programPath(); }
  std::string windowsDirectory() override { return in_.windowsDirectory(); }
  std::string systemDirectory() override { return in_.systemDirectory(); }
  std::string tempDirectory() override { return in_.tempDirectory(); }
  bool acquireNamedMutex(const std::string& name) override { return in_.acquireNamedMutex(name); }
  void releaseNamedMutex() override { in_.releaseNamedMutex(); }
  bool mapString(const std::string& t, std::uint32_t f, std::string& out) override { return in_.mapString(t, f, out); }
  plat::ByteRanges leadByteRanges() override { return in_.leadByteRanges(); }
  std::string errorMessage(std::int32_t code) override { return in_.errorMessage(code); }
  std::string fileVersion(const std::string& path) override { return in_.fileVersion(path); }
  bool playSound(const std::string& path) override { return in_.playSound(path); }
  bool fineTimer(bool on) override { return in_.fineTimer(on); }

 private:
  plat::SystemInfo& in_;
  plat::FileSystem& files_;
  Report& report_;
};

// ---- one dry run ----------------------------------------------------------------------------

class DryRun {
 public:
  // Members are built in declaration order, so machine_ exists before medium_ asks for its root.
  // services_ hands setup the copy watcher and the library predictor in place of the machine's own
  // file system and system info.
  DryRun(const Options& o, const std::string& scratch)
      : options_(o),
        machine_(plat::PosixMachine::fresh(scratch + "/machine")),
        medium_(scratch, machine_.root()),
        watched_(machine_.files(), medium_),
        libraries_(machine_.system(), machine_.files(), report_),
        services_{watched_, machine_.registry(), machine_.shell(), libraries_, machine_.profiles()} {}

  // Snapshots the machine before the install, after it, and after the uninstall. The first two
  // give what the install did; the first and last give what stayed.
  Report Execute() {
    LayMedium();
    const FileTree filesBefore = WalkMachine(machine_.files());
    const RegTree registryBefore = WalkRegistry(machine_.registry());

    Install();
    // Puts disk 1 back, as the install had it at the start, since the install may end with a later
    // disk in the drive.
    medium_.Insert(1);
    const FileTree filesInstalled = WalkMachine(machine_.files());
    const RegTree registryInstalled = WalkRegistry(machine_.registry());
    // These steps run in order. DescribeProfiles needs the associations that DescribeRegistry
    // finds and sets the record path. CheckUninstaller needs both the entry and the record path.
    DescribeFiles(filesBefore, filesInstalled);
    DescribeRegistry(registryBefore, registryInstalled);
    DescribeProfiles();
    CheckUninstaller();

    // The uninstall runs only when the install left an uninstall entry or a record.
    if (!report_.uninstallEntryKey.empty() || !report_.recordPath.empty()) {
      Uninstall();
      DescribeLeftovers(filesBefore, WalkMachine(machine_.files()), registryBefore, WalkRegistry(machine_.registry()));
    }
    // report_ is moved out, so Execute is meant to run once per DryRun.
    return std::move(report_);
  }

 private:
  void LayMedium() {
    // Made absolute so the parent is a real folder even for a bare file name; that folder becomes
    // disk 1.
    fs::path script = fs::absolute(fs::u8path(options_.script));
    report_.script = plat::posix::fromHostName(options_.script);
    medium_.AddDisk(script.parent_path().u8string());
    report_.diskFolders.push_back(plat::posix::fromHostName(script.parent_path().u8string()));
    for (const std::string& d : options_.disks) {
      medium_.AddDisk(d);
      report_.diskFolders.push_back(plat::posix::fromHostName(fs::absolute(fs::u8path(d)).u8string()));
    }
    // Disk 1 must be in the drive before the script is checked or renamed at D:.
    medium_.Insert(1);
    // The installer reads the script under this one name from its own folder.
    const std::string name = plat::posix::fromHostName(script.filename().u8string());
    // A script under another name is renamed only on the copied disk, never in the host folder.
    if (name != "SETUP.INI") {
      // The note is given only when the names differ by more than case, so "setup.ini" counts as
      // the same file.
      if (machine_.fileExists("D:\\SETUP.INI") && !equalsNoCase(name, "SETUP.INI"))
        report_.notes.push_back({"the medium's own SETUP.INI is replaced by " + name,
                                 "媒体の SETUP.INI の代わりに " + name + " を使います"});
      std::string text;
      machine_.files().readFile("D:\\" + name, text);
      machine_.files().deleteFile("D:\\" + name);
      // The script's bytes are moved unchanged to the name the installer reads.
      machine_.putFile("D:\\SETUP.INI", text);
    }
    if (!machine_.fileExists("D:\\SETUP.EXE")) {
      // The installer runs from the medium, so the real one has this file; its copy becomes the
      // uninstaller.
      machine_.putFile("D:\\SETUP.EXE", "setup program");
      report_.notes.push_back({"the medium has no SETUP.EXE; a stand-in plays the installer",
                               "媒体に SETUP.EXE がないため，代わりのファイルを置きました"});
    }
  }

  // Both runs enter through setup's own program entry with the forms hooks. The uninstall passes
  // the rest of its command line as args.
  int StartSetup(ui::Application& app, const std::vector<std::string>& args) {
    return setup::SetupMain(app, args, setup::FormsRunHooks());
  }

  void Install() {
    // Points setup's globals at the wrapped services before each run, so each run starts from a
    // reset state.
    setup::ResetGlobals(services_, nullptr);
    // The Application owns the User. The reference is kept so its flags can be read after the run
    // returns, while app is still alive.
    auto owned = std::make_unique<User>(report_, medium_, options_, nextAnswer_);
    User& user = *owned;
    ui::Application app(std::move(owned));
    StartSetup(app, {});
    // An "(App)" still unreplaced means no setup folder was settled, and it is reported as empty.
    report_.setupFolder = setup::G().folders.AppFolder == "(App)" ? "" : setup::G().folders.AppFolder;
    // A restart request counts as completed even when no completion box was seen.
    report_.installCompleted = user.sawCompletion || setup::G().startup.RestartRequested;
    report_.restartRequested = setup::G().startup.RestartRequested;
    report_.failureDetailsShown = user.detailsShown;
    report_.installFailed = user.sawFailures;
    report_.installFailureLog = user.failureLog;
    report_.startupError = user.startupError;
    // Each "execute" journal entry is a program the install started. Its second and third
    // arguments are reported, and entries with fewer than three arguments are skipped.
    for (const plat::JournalEntry& j : machine_.journal())
      if (j.operation == "execute" && j.arguments.size() >= 3) report_.started.push_back({j.arguments[1], j.arguments[2]});
    // The folders behind the tokens, as this run had them.
    const setup::FolderTable& f = setup::G().folders;
    // Pairs each path token with the folder it stood for in this run.
    const std::pair<const char*, const std::string*> table[] = {
        {"(Dsk)", &f.DesktopFolder},        {"(Sta)", &f.ProgramsFolder},       {"(Smn)", &f.StartMenuFolder},
        {"(Sup)", &f.StartupFolder},        {"(Sen)", &f.SendToFolder},         {"(C_Dsk)", &f.CommonDesktopFolder},
        {"(C_Sta)", &f.CommonProgramsFolder}, {"(C_Smn)", &f.CommonStartMenuFolder}, {"(C_Sup)", &f.CommonStartupFolder},
        {"(App)", &f.AppFolder},            {"(Win)", &f.WindowsFolder},        {"(Sys)", &f.SystemFolder},
        {"(Tmp)", &f.TempFolder},           {"(Prg)", &f.ProgramFilesFolder}};
    // Empty folders and an unreplaced "(App)" are left out, so PlaceOf never maps a path to them.
    for (const auto& [token, folder] : table)
      if (!folder->empty() && *folder != "(App)") report_.folderTokens.push_back({token, *folder});
    // Copied into the run's own fields so later steps read them without going back to setup::G().
    windowsFolder_ = f.WindowsFolder;
    programId_ = setup::G().startup.ProgramID;
  }

  // The place of a path written with the token of the deepest folder that holds it.
  std::string PlaceOf(const std::string& path) const {
    std::size_t best = 0;
    std::string place = path;
    for (const auto& [token, folder] : report_.folderTokens) {
      if (folder.size() > best && StartsWithNoCase(path, folder)) {
        best = folder.size();
        place = token + "\\" + path.substr(folder.size());
      }
    }
    return place;
  }

  static bool IsShortcutFile(const std::string& path) {
    // The four-character extension is compared case-folded; a shorter path cannot carry one.
    if (path.size() < 4) return false;
    std::string ext = foldCase(path.substr(path.size() - 4));
    return ext == ".LNK" || ext == ".PIF";
  }

  // Any path under the temp folder whose name starts with "VSTMP" is ignored, files and folders
  // alike.
  bool IsWorkFile(const std::string& path) const {
    // The work folders go when the program closes; what stays there is the program's business.
    return StartsWithNoCase(path, setup::G().folders.TempFolder + "VSTMP");
  }

  // Reports only paths that are new or changed since the first walk; paths that went away are not
  // looked at. Folders count only when new, shortcuts are read through the shell, and other files
  // get their disk and compressed source from the copy watcher.
  void DescribeFiles(const FileTree& before, const FileTree& after) {
    for (const auto& [path, state] : after) {
      auto it = before.find(path);
      // Work files are dropped after the unchanged test, so they are skipped whether or not they
      // changed.
      if (it != before.end() && it->second == state) continue;
      if (IsWorkFile(path)) continue;
      if (state.folder) {
        if (it == before.end()) report_.foldersCreated.push_back(path);
        continue;
      }
      if (IsShortcutFile(path)) {
        plat::ShellLinkData link;
        ShortcutItem s{path, PlaceOf(path), "", "", ""};
        // A shortcut that cannot be read is still listed, with empty target, arguments and working
        // folder.
        if (machine_.shell().readShellLink(path, link) == 0) {
          s.target = link.target;
          s.arguments = link.arguments;
          s.workingFolder = link.workingDirectory;
        }
        report_.shortcuts.push_back(s);
        continue;
      }
      // Finding the path in the first walk marks a replaced file rather than a new one. The disk
      // stays 0 when the watcher saw no copy to this path.
      FileItem item{path, state.size, it != before.end(), "", 0};
      auto origin = watched_.origins.find(foldCase(path));
      if (origin != watched_.origins.end()) {
        item.disk = origin->second.disk;
        // Only the source's last component is kept, e.g. a compressed source "D:\SUB\A.EX_" gives
        // "A.EX_".
        if (origin->second.expanded) item.expandedFrom = setup::PathLastComponent(origin->second.source);
      }
      report_.files.push_back(item);
    }
  }

  void DescribeRegistry(const RegTree& before, const RegTree& after) {
    // Changed values are sorted three ways: shared counts, the uninstall entry, and everything
    // else. That last group is then split into associations and plain registry items.
    const std::string shared = setup::RootName(plat::RegRoot::LocalMachine) + "\\" + kSharedKey;
    const std::string uninstall = setup::RootName(plat::RegRoot::LocalMachine) + "\\" + kUninstallKey;
    std::vector<RegistryItem> changed;
    for (const auto& [where, value] : after) {
      auto it = before.find(where);
      // A value that is unchanged from the first walk is ignored.
      if (it != before.end() && it->second == value) continue;
      const std::string& key = where.first;
      if (equalsNoCase(key, shared)) {
        // A count that is not a DWORD is reported as 0.
        report_.sharedCounts.push_back({where.second, value.isDword() ? value.asDword() : 0});
      } else if (StartsWithNoCase(key, uninstall)) {
        // If several uninstall subkeys changed, the key last in map order is kept, while the
        // values of all of them are collected.
        report_.uninstallEntryKey = key;
        report_.uninstallEntry.push_back(ItemOf(key, where.second, value));
      } else {
        changed.push_back(ItemOf(key, where.second, value));
      }
    }
    // Associations: an extension key whose type changed, and the keys of that type.
    const std::string classes = setup::RootName(plat::RegRoot::ClassesRoot) + "\\";
    std::set<std::string> taken;
    for (const RegistryItem& item : changed) {
      // Only the unnamed value of a key starting with "." directly under the classes root begins
      // an association, and that value's data is the file type. Example: "HKEY_CLASSES_ROOT\.abc"
      // set to "Abc.File" gives extension "abc".
      if (!item.name.empty() || !StartsWithNoCase(item.key, classes + ".")) continue;
      AssociationItem a;
      a.extension = item.key.substr(classes.size() + 1);
      a.fileType = item.data;
      const std::string typeKey = classes + a.fileType;
      for (const RegistryItem& other : changed) {
        if (!other.name.empty()) continue;
        // Only unnamed values of the type's own keys are gathered: description, icon and shell
        // commands.
        if (equalsNoCase(other.key, typeKey)) a.description = other.data;
        else if (equalsNoCase(other.key, typeKey + "\\DefaultIcon")) a.icon = other.data;
        else if (StartsWithNoCase(other.key, typeKey + "\\shell\\") && other.key.size() > 8 &&
                 equalsNoCase(other.key.substr(other.key.size() - 8), "\\command")) {
          // A command key is typeKey\shell\VERB\command. Adding 7 skips "\shell\", and the last 8
          // characters are "\command". Example: "...\shell\open\command" gives "open".
          std::string verb = other.key.substr(typeKey.size() + 7);
          a.commands.push_back({verb.substr(0, verb.size() - 8), other.data});
        } else {
          // Keys of other kinds are not claimed and stay as plain registry items.
          continue;
        }
        // Keys are claimed case-folded, and every value under a claimed key is left out below,
        // named values included.
        taken.insert(foldCase(other.key));
      }
      // The extension key itself is claimed even when no key of its type changed.
      taken.insert(foldCase(item.key));
      report_.associations.push_back(a);
    }
    // Whatever no association claimed goes to the plain registry list, in map order.
    for (const RegistryItem& item : changed)
      if (!taken.count(foldCase(item.key))) report_.registry.push_back(item);
  }

  // Reads every key of one profile section together with its value; a value that is missing reads
  // as empty.
  Entries ReadSection(const std::string& file, const std::string& section) {
    Entries entries;
    for (const std::string& key : machine_.profiles().keyNames(file, section))
      entries.push_back({key, machine_.profiles().read(file, section, key, "")});
    return entries;
  }

  void DescribeProfiles() {
    plat::ProfileStore& profiles = machine_.profiles();
    // Flushed before any file is checked or read, so the files hold everything the run wrote.
    profiles.flush();
    // The record is looked for only as UNSETUP.INI directly in the setup folder, which must end in
    // a backslash for the join to work.
    if (!report_.setupFolder.empty() && machine_.fileExists(report_.setupFolder + "UNSETUP.INI")) {
      report_.recordPath = report_.setupFolder + "UNSETUP.INI";
      for (const std::string& name : profiles.sectionNames(report_.recordPath))
        report_.record.push_back({name, ReadSection(report_.recordPath, name)});
    }
    // The record's RestoreRelate slots are what the uninstall puts back.
    for (AssociationItem& a : report_.associations) {
      for (const Section& s : report_.record) {
        if (!equalsNoCase(s.name, setup::record::section::kRestoreRelate)) continue;
        for (const auto& [key, value] : s.entries) {
          // A RestoreRelate value is "extension,earlier type" and is compared without case.
          // Example: "abc,OldType" marks the association as put back, with earlierType "OldType".
          if (!equalsNoCase(setup::BeforeComma(value), a.extension)) continue;
          a.keptForRestore = true;
          // When several slots match, the last one read sets the earlier type.
          a.earlierType = setup::AfterComma(value);
        }
      }
    }
    // The path is set even when the file is absent, because DescribeLeftovers compares paths
    // against it.
    report_.programRegistryPath = windowsFolder_ + "VOSET98.INI";
    if (!programId_.empty() && machine_.fileExists(report_.programRegistryPath))
      report_.programRegistry = {programId_, ReadSection(report_.programRegistryPath, programId_)};
    // The script's profile entries, read back from their files. The script is read from the
    // medium with the folder table the run left.
    const std::string script = "D:\\SETUP.INI";
    // Walks Data1, Data2 and so on until the first empty value. An entry that fails to parse is
    // skipped but does not end the walk.
    for (int n = 1;; ++n) {
      std::string data = setup::ReadProfileValue(setup::section::kIniFile, setup::Numbered(setup::key::kData, n), "", script);
      if (data.empty()) break;
      setup::IniEntry e;
      if (!setup::ParseIniEntry(setup::ExpandPathTokens(data), e)) continue;
      // The value read now is what the install actually left, or empty when the key is absent.
      report_.profileEntries.push_back({e.file, e.section, e.key, profiles.read(e.file, e.section, e.key, "")});
    }
  }

  // Flags the install when the uninstall entry's command is empty or names a program file the
  // machine lacks.
  void CheckUninstaller() {
    if (report_.recordPath.empty()) return;  // "Setup Only.": nothing is registered
    std::string command;
    // When several UninstallString values were found, the last one wins.
    for (const RegistryItem& v : report_.uninstallEntry)
      if (equalsNoCase(v.name, "UninstallString")) command = v.data;
    const std::vector<std::string> parts = setup::SplitCommandLine(command);
    // parts[0] is the program as the command line splits it; in C:\W\UNVOSET.EXE
    // "C:\A\UNSETUP.INI" it is the executable.
    report_.noRunnableUninstaller = parts.empty() || !machine_.fileExists(parts[0]);
  }

  void Uninstall() {
    std::string command;
    for (const RegistryItem& v : report_.uninstallEntry)
      if (equalsNoCase(v.name, "UninstallString")) command = v.data;
    std::vector<std::string> parts = setup::SplitCommandLine(command);
    // Fewer than two parts means no usable command. The uninstaller copy in the Windows folder and
    // the record path are used instead.
    if (parts.size() < 2) parts = {windowsFolder_ + "UNVOSET.EXE", report_.recordPath};
    // With no command at all, one is composed for the report from the two parts, with the record
    // path quoted.
    report_.uninstallCommand = command.empty() ? parts[0] + " \"" + parts[1] + "\"" : command;
    // The machine then reports parts[0] as the running program's path for the uninstall run.
    machine_.layout().programPath = parts[0];
    // Cleared so the journal holds only what the uninstall does.
    machine_.clearJournal();

    setup::ResetGlobals(services_, nullptr);
    auto owned = std::make_unique<User>(report_, medium_, options_, nextAnswer_);
    User& user = *owned;
    user.run = "uninstall";
    // Both the User and the library predictor label what they record from here on as the
    // uninstall.
    libraries_.run = "uninstall";
    ui::Application app(std::move(owned));
    // The answer index is not reset, so the uninstall's questions take the answers left after the
    // install's.
    StartSetup(app, {parts.begin() + 1, parts.end()});
    report_.uninstallRan = true;
    report_.uninstallCompleted = user.sawCompletion;
    report_.uninstallFailureLog = user.failureLog;
    report_.uninstallFailed = user.sawFailures;
    // The install's start-up error is replaced only when the uninstall had one of its own.
    if (!user.startupError.empty()) report_.startupError = user.startupError;
  }

  // Files the record lets stay, with the reason.
  bool KeptByRecord(const std::string& path, Leftover& l) {
    for (const Section& s : report_.record) {
      if (!equalsNoCase(s.name, setup::record::section::kDeleteFile)) continue;
      for (const auto& [key, value] : s.entries) {
        // A DeleteFile value starts with the path before its comma. The flags are up to five
        // characters taken from the comma on.
        if (!equalsNoCase(setup::BeforeComma(value), path)) continue;
        const std::string flags = value.size() > setup::BeforeComma(value).size()
                                      ? value.substr(setup::BeforeComma(value).size(), 5)
                                      : "";
        if (setup::PosNoCase("/L", flags) > 0) {
          l.reasonEn = "flagged /L: the uninstall leaves it";
          l.reasonJa = "/L 指定のため残されます";
          return true;
        }
        // "Save" keeps every later shared file that reaches zero without asking again.
        bool savedAll = std::any_of(report_.questions.begin(), report_.questions.end(),
                                    [](const Question& q) { return q.run == "uninstall" && q.answer == "save"; });
        // The save rule applies only to files flagged /S in the record, and any "save" given in
        // the uninstall counts.
        if (savedAll && setup::PosNoCase("/S", flags) > 0) {
          l.reasonEn = "a shared file kept by the answer save";
          l.reasonJa = "共有ファイル: 「すべて保存」で残されます";
          return true;
        }
      }
    }
    plat::RegValue count;
    // A shared count still above zero is why the uninstall left the file.
    if (machine_.registry().readValue(plat::RegRoot::LocalMachine, kSharedKey, path, count) == 0 && count.isDword() &&
        count.asDword() > 0) {
      l.reasonEn = "still shared (count " + std::to_string(count.asDword()) + ")";
      l.reasonJa = "共有カウントが残っています(" + std::to_string(count.asDword()) + ")";
      return true;
    }
    for (const Question& q : report_.questions) {
      // Only "no" and "save" answers of the uninstall can have kept a file.
      if (q.run != "uninstall" || (q.answer != "no" && q.answer != "save")) continue;
      // The question's text must begin with this exact path, and here case matters.
      if (q.text.compare(0, path.size(), path) == 0) {
        l.reasonEn = "kept by the answer " + q.answer;
        l.reasonJa = "質問に「" + q.answer + "」と答えたため残されます";
        return true;
      }
    }
    return false;
  }

  // A file that holds the script's profile entries and lies outside the setup folder: the
  // uninstall never removes profile entries, and the *.INI option reaches only the setup folder.
  bool IsOutsideProfile(const std::string& path) const {
    // A file inside the setup folder never counts as an outside profile, whatever it holds.
    if (!report_.setupFolder.empty() && StartsWithNoCase(path, report_.setupFolder)) return false;
    return std::any_of(report_.profileEntries.begin(), report_.profileEntries.end(),
                       [&path](const ProfileItem& p) { return equalsNoCase(p.file, path); });
  }

  bool Recorded(const std::string& section, const std::string& path) const {
    // A trailing delimiter is added to each recorded value before comparing, so a recorded "C:\A"
    // matches the folder path "C:\A\".
    for (const Section& s : report_.record)
      if (equalsNoCase(s.name, section))
        for (const auto& [key, value] : s.entries)
          if (equalsNoCase(setup::AddPathDelimiter(value, "B"), path)) return true;
    return false;
  }

  // An empty folder above the setup folder, made when the install created the setup folder's
  // whole path: only the setup folder itself is recorded, so the uninstall leaves its parents.
  // A parent listed in [MakeFolder] is recorded, but recorded folders are removed before the
  // setup folder is empty, so the setup folder must follow it in the list.
  // parents: every such folder the install made, the outermost first.
  void ExplainSetupParent(Leftover& f, const std::vector<std::string>& parents) const {
    const std::string& app = report_.setupFolder;
    // Applies only to a folder strictly above the setup folder.
    if (app.empty() || equalsNoCase(f.path, app) || !StartsWithNoCase(app, f.path)) return;
    // The folders from the outermost down to the setup folder, by their paths: "(App)" would name
    // whatever folder the user picks.
    std::string list = "[MakeFolder]";
    // n numbers the Folder keys from 1, and a comma goes before every entry but the first.
    int n = 0;
    std::vector<std::string> folders = parents;
    folders.push_back(app);
    // Each deeper folder is written as the outermost folder's token path plus the rest of its own
    // path.
    const std::string outer = PlaceOf(parents.front());  // e.g. "(Prg)\\Kumo\\"
    for (const std::string& folder : folders) {
      const std::string place = outer + folder.substr(parents.front().size());
      if (n++ > 0) list += ",";
      list += " Folder" + std::to_string(n) + "=" + setup::RemovePathDelimiter(place, "B");
    }
    // A folder typed with --folder takes precedence over the other explanations.
    if (!options_.folder.empty()) {
      // The user typed the folder in: nothing in the script can know its parents.
      f.reasonEn = "made by the install to hold the setup folder typed in; not recorded, so the uninstall leaves it";
      f.reasonJa = "入力されたセットアップフォルダを作るときにインストールで作られましたが，記録されないためアンインストールで"
                   "削除されません";
    } else if (!Recorded(setup::record::section::kDeleteFolder, f.path)) {
      // The folder is not in the record, so the suggested list is given.
      f.reasonEn = "made by the install to hold the setup folder and not recorded, so the uninstall leaves it; "
                   "to have it removed, list the folders made above the setup folder and then the setup folder "
                   "itself, in this order: " + list;
      f.reasonJa = "セットアップフォルダを作るときにインストールで作られましたが，記録されないためアンインストールで"
                   "削除されません．削除させるには，セットアップフォルダの上に作られるフォルダとセットアップフォルダ"
                   "そのものをこの順に書いてください: " + list;
    } else if (!Recorded(setup::record::section::kDeleteFolder, app)) {
      // The folder is recorded but the setup folder is not after it. The reason stays empty when
      // both are recorded.
      f.reasonEn = "recorded, but the uninstall removes the recorded folders while the setup folder is still in it; "
                   "list the setup folder after it: " + list;
      f.reasonJa = "記録されていますが，アンインストールはセットアップフォルダがまだある間に記録されたフォルダを削除します．"
                   "セットアップフォルダをその後に書いてください: " + list;
    }
  }

  // Files are judged first, because each folder's verdict depends on the files under it.
  void DescribeLeftovers(const FileTree& before, const FileTree& after, const RegTree& regBefore,
                         const RegTree& regAfter) {
    std::vector<Leftover> files, folders;
    for (const auto& [path, state] : after) {
      auto it = before.find(path);
      // The same filter as DescribeFiles: unchanged paths and work files are skipped, so a file
      // the uninstall put back exactly is not a leftover.
      if ((it != before.end() && it->second == state) || IsWorkFile(path)) continue;
      Leftover l{path, false, "", ""};
      if (state.folder) {
        folders.push_back(l);
        continue;
      }
      // Compared without case against the uninstaller copy's path in the Windows folder.
      if (equalsNoCase(path, windowsFolder_ + "UNVOSET.EXE")) {
        l.expected = true;
        l.reasonEn = "the uninstaller copy stays in the Windows folder";
        l.reasonJa = "アンインストーラのコピーは Windows フォルダに残ります";
      } else if (equalsNoCase(path, report_.programRegistryPath)) {
        // The profile file itself may stay. It is expected when no program ID was known or the
        // program's section has no keys left.
        bool sectionGone = programId_.empty() || machine_.profiles().keyNames(path, programId_).empty();
        l.expected = sectionGone;
        l.reasonEn = sectionGone ? "the program registry profile stays; the program's section is gone"
                                 : "still holds the section [" + programId_ + "]";
        l.reasonJa = sectionGone ? "プログラム登録ファイルは残ります(このプログラムのセクションは削除済み)"
                                 : "セクション [" + programId_ + "] が残っています";
      } else if (KeptByRecord(path, l)) {
        // KeptByRecord fills the reasons itself when it returns true.
        l.expected = true;
      } else if (IsOutsideProfile(path)) {
        l.expected = true;
        l.reasonEn = "a profile file of [IniFile] outside the setup folder: its entries are kept by design";
        l.reasonJa = "セットアップフォルダの外にある [IniFile] の INI ファイルです(項目はアンインストールで削除されない設計です)";
      } else {
        // A path that was in the first walk but differs now was changed, not made.
        l.reasonEn = it == before.end() ? "made by the install and not removed" : "changed by the install";
        l.reasonJa = it == before.end() ? "インストールで作られ，削除されていません" : "インストールで変更されたままです";
      }
      files.push_back(l);
    }
    for (Leftover& f : folders) {
      bool holdsExpected = false, holdsAny = false;
      for (const Leftover& l : files) {
        // Folder paths end in a backslash, so this prefix test counts only files inside the
        // folder.
        if (!StartsWithNoCase(l.path, f.path)) continue;
        holdsAny = true;
        holdsExpected = holdsExpected || l.expected;
      }
      f.expected = holdsExpected;
      // A folder holding any expected file is expected. One holding only unexpected files, or none
      // at all, is not.
      f.reasonEn = holdsExpected ? "holds files that stay" : holdsAny ? "holds files left behind" : "not removed";
      f.reasonJa = holdsExpected ? "残されるファイルがあります" : holdsAny ? "残ったファイルがあります" : "削除されていません";
    }
    // Empty folders the install made above the setup folder, the outermost first.
    std::vector<std::string> parents;
    // A candidate parent is an empty, unexpected folder that is new since the first walk and lies
    // strictly above the setup folder.
    for (const Leftover& f : folders)
      if (!f.expected && f.reasonEn == "not removed" && before.find(f.path) == before.end() &&
          !equalsNoCase(f.path, report_.setupFolder) && StartsWithNoCase(report_.setupFolder, f.path))
        parents.push_back(f.path);
    // Every candidate is a prefix of the setup folder, so sorting by length puts them outermost
    // first, which ExplainSetupParent relies on through parents.front().
    std::sort(parents.begin(), parents.end(), [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
    for (Leftover& f : folders)
      if (std::find(parents.begin(), parents.end(), f.path) != parents.end()) ExplainSetupParent(f, parents);
    // The leftover list holds folders first, then files, then registry values.
    report_.leftovers = folders;
    report_.leftovers.insert(report_.leftovers.end(), files.begin(), files.end());
    for (const auto& [where, value] : regAfter) {
      auto it = regBefore.find(where);
      if (it != regBefore.end() && it->second == value) continue;
      Leftover l{where.first + " : " + where.second, false, "", ""};
      // Compared against the full shown key, with the root name, as WalkKey spells it.
      if (equalsNoCase(where.first, setup::RootName(plat::RegRoot::LocalMachine) + "\\" + kSharedKey)) {
        // A shared count is expected only while it is above zero; a count that dropped to zero but
        // remains is not.
        l.expected = value.isDword() && value.asDword() > 0;
        l.reasonEn = "shared count of a file that stays";
        l.reasonJa = "残されるファイルの共有カウントです";
      } else {
        // Every other changed value is reported unexpected, whatever its key.
        l.reasonEn = "not removed: its key is not under [DeleteRegistry]";
        l.reasonJa = "削除されていません([DeleteRegistry] にキーがありません)";
      }
      report_.leftovers.push_back(l);
    }
  }

  const Options& options_;
  plat::PosixMachine machine_;
  Medium medium_;
  Report report_;
  WatchedFiles watched_;
  PredictedLibraries libraries_;
  plat::Services services_;
  std::size_t nextAnswer_ = 0;
  std::string windowsFolder_;
  std::string programId_;
};

}  // namespace

// Clean requires all of these: the install completed without failures, a runnable uninstaller, no
// unexpected leftover, and, when a record was made, an uninstall that ran and completed without
// failures.
bool Report::clean() const {
  bool unexpected = std::any_of(leftovers.begin(), leftovers.end(), [](const Leftover& l) { return !l.expected; });
  // With no record there was nothing to uninstall, so that part passes.
  bool uninstallOk = recordPath.empty() || (uninstallRan && uninstallCompleted && !uninstallFailed);
  return installCompleted && !installFailed && uninstallOk && !noRunnableUninstaller && !unexpected;
}

Report RunDryRun(const Options& options, const std::string& scratch) {
  // Messages and the report are CP932, as the machine's texts are.
  std::string problem =
      scripttools::ScriptFileProblem(options.script, plat::posix::fromHostName(options.script), options.lang);
  // Disk folders are checked in order and only while no problem has been found, so the first
  // problem is the one thrown.
  for (std::size_t i = 0; problem.empty() && i < options.disks.size(); ++i)
    problem = scripttools::MediumFolderProblem(options.disks[i], plat::posix::fromHostName(options.disks[i]),
                                               options.lang);
  // On a bad input nothing is created on the host.
  if (!problem.empty()) throw InputError{problem};
  // Creates scratch and any missing parents; an existing folder is used as it is.
  fs::create_directories(fs::u8path(scratch));
  // The DryRun is a temporary, and its report is moved out before it is destroyed.
  return DryRun(options, scratch).Execute();
}

}  // namespace setupsim
