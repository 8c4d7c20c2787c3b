// The uninstall run in its fifteen steps, and the registry key deletion it uses.
#include "setup/engine/uninstall_run.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sys/profile.h"
#include "setup/engine/uninstall_rules.h"
#include "setup/support/file_primitives.h"
#include "setup/support/globals.h"
#include "setup/support/registry_access.h"
#include "setup/support/script_names.h"
#include "setup/support/shared_files.h"
#include "setup/support/shell_delete.h"
#include "setup/support/uIniFile.h"
#include "setup/support/uStrOp.h"

namespace setup {
namespace {

constexpr int kMaxKeyDeletions = 99;

// The one spelling of a path that every comparison uses: local forms resolved (of any host's
// administrative share too, with anyHost), then the system's own canonical path.
std::string NormalPath(const std::string& path, bool anyHost) {
  const std::string local = uninstall::LocalFormOfPath(path, anyHost);
  std::string canonical;
  return Sys().files.canonicalPath(local, canonical) == 0 ? canonical : local;
}

std::string NormalFolder(const std::string& folder, bool anyHost = true) {
  return AddPathDelimiter(NormalPath(folder, anyHost), "B");
}

// A folder that is not there any more needs no removing: the run's goal is reached.
bool Gone(plat::ErrorCode code, const std::string& folder) {
  return (code == plat::err::kFileNotFound || code == plat::err::kPathNotFound) && !FolderExists(folder);
}

class Run {
 public:
  explicit Run(UninstallWindows& w) : w_(w) {}

  UninstallOutcome Go() {
    ReadOptions();                                                        // 1
    w_.EnterRunWindows();                                                 // 2
    Announce("アンセットアップ(アンインストール)を行っています．．．");    // 3
    if (!TakeSetupFolder()) {                                             // 4
      // Nothing was changed; the program ends as after a run, instead of waiting for ever.
      out_.stopped = true;
      G().unattended.outcome = Outcome::StartupError;
      w_.FinishRun();
      return out_;
    }
    record_ = G().startup.ScriptPath;
    for (const std::string& k : uninstall::KnownFolders(G().folders, UserFolders())) known_.push_back(NormalFolder(k));
    normalSetup_ = NormalFolder(setupFolder_);
    setupProtected_ = uninstall::IsProtectedSetupFolder(normalSetup_, known_);
    ForgetProgram();        // 5
    LeaveFoldersToBeRemoved();  // 6
    DeleteFiles();          // 7
    DeleteShortcuts();      // 8
    RemoveFolders();        // 9
    DeleteKeys();           // 10
    RestoreAssociations();  // 11
    DeleteUninstallEntry(); // 12
    RemoveSetupFolder();    // 13
    Summary();              // 14
    Complete();             // 15
    return out_;
  }

 private:
  std::string Read(const std::string& section, const std::string& key) {
    return ReadProfileValue(section, key, "", record_);
  }

  void Announce(const std::string& text) {
    G().unattended.LogStatus(text);
    w_.Announce(text);
  }

  void Fail(const std::string& label, const std::string& path, const std::string& reason) {
    out_.failureLog += uninstall::FailureEntry(label, path, reason);
    ++out_.failureCount;
  }

  void ReadOptions() {
    w_.DisableOptions();
    if (w_.OptionChecked(0)) {
      if (w_.OptionVisible(1) || w_.OptionVisible(2) || w_.OptionVisible(3)) {
        out_.extraPatterns += "*.INI|";
      } else {
        out_.extraPatterns.clear();
        out_.deleteAll = true;
      }
    }
    if (w_.OptionChecked(1)) out_.extraPatterns += "*.GID|";
  }

  bool TakeSetupFolder() {
    const std::string text = uninstall::LocalFormOfPath(w_.FolderText(), false);
    // A relative or malformed folder is no folder: removing it would act on whatever the
    // current folder happens to be. A record names its own folder only: one lying elsewhere
    // (copied, or made up) would otherwise empty whatever folder it names.
    if (text.empty() || !uninstall::IsAbsolutePath(AddPathDelimiter(text, "B")) || !RecordBelongsTo(text)) {
      ShowMessageBox(
          "アンセットアップ(アンインストール)フォルダが不明です．\r\nアンセットアップ(アンインストール)は続行できません．",
          "致命的エラー", mb::kOk | mb::kIconStop);
      return false;
    }
    setupFolder_ = AddPathDelimiter(text, "B");
    G().folders.AppFolder = setupFolder_;
    return true;
  }

  bool RecordBelongsTo(const std::string& folder) {
    const std::string& record = G().startup.RecordPath;
    if (record.empty()) return true;
    const std::string recordFolder = uninstall::FolderOfPath(NormalPath(record, false));
    return uninstall::SamePathNoCase(NormalFolder(folder, false), recordFolder);
  }

  // The user's own folders, which the folder table does not name.
  std::vector<std::string> UserFolders() {
    std::vector<std::string> extra;
    for (int csidl : {plat::csidl::kPersonal, plat::csidl::kAppData, plat::csidl::kProfile}) {
      const std::string f = Sys().shell.specialFolder(csidl);
      if (!f.empty()) extra.push_back(AddPathDelimiter(f, "B"));
    }
    return extra;
  }

  void ForgetProgram() {
    const std::string id = Read(record::section::kProgramID, record::key::kID);
    if (id.empty() || G().folders.WindowsFolder.empty()) return;
    const std::string registry = RemovePathDelimiter(G().folders.WindowsFolder, "B") + "\\VOSET98.INI";
    // The section is this install's only while it still names this setup folder; a later
    // install of the same program elsewhere owns it now.
    const std::string folder = ReadProfileValue(id, programs::kFolder, "", registry);
    if (!folder.empty() && !uninstall::SamePathNoCase(AddPathDelimiter(folder, "B"), setupFolder_)) return;
    Sys().profiles.flush();
    Sys().profiles.deleteSection(registry, id);
  }

  void LeaveFoldersToBeRemoved() {
    if (!G().folders.TempFolder.empty()) Sys().files.setCurrentDirectory(G().folders.TempFolder);
  }

  void DeleteFiles() {
    for (int n = 1;; ++n) {
      const uninstall::FileEntry entry =
          uninstall::SplitFileEntry(Read(record::section::kDeleteFile, Numbered(record::key::kFile, n)));
      if (entry.path.empty()) break;
      if (!uninstall::IsAbsolutePath(entry.path)) continue;  // not a path any install records
      const plat::ErrorCode code = DecideAndDelete(entry);
      if (code != 0) Fail("<File> ", entry.path, SystemErrorText(static_cast<std::int32_t>(code)));
    }
  }

  plat::ErrorCode DecideAndDelete(const uninstall::FileEntry& entry) {
    const std::string& path = entry.path;
    const uninstall::FileFlags flags = uninstall::ReadFlags(entry.flagWindow);
    const int count = GetSharedCount(path);
    int lowered = 0;
    if (uninstall::NeedsLowering(count, flags)) {
      plat::ErrorCode writeError = 0;
      lowered = ChangeSharedCount(path, false, &writeError);
      // A count that could not be lowered is reported; the file stays for its other users.
      if (writeError != 0 && lowered != 0) Fail("<File> ", path, SystemErrorText(static_cast<std::int32_t>(writeError)));
    }
    const auto& f = G().folders;
    const bool inSystem = (!f.WindowsFolder.empty() && PosNoCase(MapString(f.WindowsFolder, kMapUpperCase),
                                                                 MapString(path, kMapUpperCase)) > 0) ||
                          (!f.SystemFolder.empty() && PosNoCase(MapString(f.SystemFolder, kMapUpperCase),
                                                                MapString(path, kMapUpperCase)) > 0);
    switch (uninstall::DecideFile(count, lowered, flags, IsComponentFile(path), inSystem)) {
      case uninstall::FileAction::Keep:
        return 0;
      case uninstall::FileAction::Delete:
        return DeleteWithShell(path);
      case uninstall::FileAction::AskShared:
        if (!uninstall::AnswerIsSticky(w_.AnswerSlot())) {
          w_.SetAnswerSlot("");
          Unattended& u = G().unattended;
          if (u.answersQuestions()) {
            // Other programs may still use a shared file: it is kept, as each question asks.
            u.LogAnswer("[ファイル削除の確認] " + uninstall::SharedQuestion(path), "いいえ", "共有ファイルは残します");
            w_.SetAnswerSlot("No");
          } else {
            w_.AskFourWay(uninstall::SharedQuestion(path));
            u.Log("質問: [ファイル削除の確認] " + uninstall::SharedQuestion(path));
            u.Log("答え: " + w_.AnswerSlot() + "（利用者）");
          }
        }
        return uninstall::AnswerDeletes(w_.AnswerSlot()) ? DeleteWithShell(path) : 0;
      case uninstall::FileAction::AskConfirm:
        return Ask(uninstall::ConfirmQuestion(path)) ? DeleteWithShell(path) : 0;
      case uninstall::FileAction::AskComponent:
        return Ask(uninstall::ComponentQuestion(path)) ? DeleteWithShell(path) : 0;
    }
    return 0;
  }

  bool Ask(const std::string& question) {
    return ShowMessageBox(question, "ファイル削除の確認", mb::kYesNo | mb::kIconQuestion) == mb::kIdYes;
  }

  void DeleteShortcuts() {
    for (int n = 1;; ++n) {
      const std::string link = Read(record::section::kDeleteShortCut, Numbered(record::key::kFile, n));
      if (link.empty()) break;
      if (!uninstall::IsAbsolutePath(link)) continue;
      const plat::ErrorCode code = DeleteWithShell(link);
      if (code != 0) Fail("<ShortCut> ", link, SystemErrorText(static_cast<std::int32_t>(code)));
      // A folder made only for the shortcuts goes when it is empty; the shell's own folders
      // stay, whatever letter case the record spells them in.
      const std::string folder = uninstall::FolderOfPath(link);
      if (folder.empty()) continue;
      const std::string normal = NormalFolder(folder);
      if (uninstall::IsRootFolder(normal) || uninstall::IsKnownFolder(normal, known_)) continue;
      RemoveFolder(folder, "");
    }
  }

  void RemoveFolders() {
    int last = 0;
    while (!Read(record::section::kDeleteFolder, Numbered(record::key::kFolder, last + 1)).empty()) ++last;
    for (int n = last; n >= 1; --n) {
      const std::string folder =
          AddPathDelimiter(Read(record::section::kDeleteFolder, Numbered(record::key::kFolder, n)), "B");
      if (!uninstall::IsAbsolutePath(folder)) continue;
      const std::string normal = NormalFolder(folder);
      if (uninstall::IsRootFolder(normal) || uninstall::IsKnownFolder(normal, known_)) continue;
      const bool inside = uninstall::PathIsInside(normal, normalSetup_);
      plat::ErrorCode code = RemoveFolder(folder, inside && !setupProtected_ ? out_.extraPatterns : "");
      // The setup folder's whole tree goes in step 13 in delete-all mode.
      if (out_.deleteAll && inside && !setupProtected_) code = 0;
      if (code != 0 && Gone(code, folder)) code = 0;
      if (code != 0) Fail("<Folder> ", folder, SystemErrorText(static_cast<std::int32_t>(code)));
    }
  }

  void DeleteKeys() {
    for (int n = 1;; ++n) {
      const std::string value = Read(record::section::kDeleteRegistry, Numbered(record::key::kKey, n));
      if (value.empty()) break;
      const uninstall::RegistryTarget target = uninstall::SplitRegistryValue(value);
      DeleteRegistryKey(target.token, target.path);
    }
  }

  void RestoreAssociations() {
    for (int n = 1;; ++n) {
      const std::string value = Read(record::section::kRestoreRelate, Numbered(record::key::kKey, n));
      if (value.empty()) break;
      const uninstall::RelateEntry relate = uninstall::SplitRelate(value);
      // Program types get their earlier type back too; only deleting their key is refused
      // (DeleteRegistryKey).
      if (!uninstall::IsExtensionName(relate.extension)) continue;
      std::string previous = relate.previousType;
      const std::string extensionKey = "." + relate.extension;
      {
        RegistryAccess reg(plat::RegRoot::ClassesRoot);
        if (!previous.empty() && reg.KeyExists(extensionKey)) {
          if (reg.OpenKey(extensionKey, false)) reg.WriteString("", previous);
          reg.CloseKey();
        } else {
          previous.clear();
        }
      }
      if (previous.empty()) DeleteRegistryKey("(Class)", extensionKey);
      if (!uninstall::SamePathNoCase(previous, relate.extension + "_auto_file")) {
        DeleteRegistryKey("(Class)", relate.extension + "_auto_file");
      }
    }
  }

  void DeleteUninstallEntry() {
    const std::string key = Read(record::section::kUnSetupRegistryKey, record::key::kKey);
    if (uninstall::IsUninstallEntryKey(key)) DeleteRegistryKey("(Local)", key);
  }

  void RemoveSetupFolder() {
    if (setupProtected_) return;
    // An install stopped while it replaced the record leaves the record's new copy beside it; that
    // copy is the record's own and would keep the folder.
    const std::string halfWritten = setupFolder_ + "UNSETUP.INI" + plat::kReplaceSuffix;
    std::uint32_t attributes = 0;
    if (Sys().files.getAttributes(halfWritten, attributes) == 0 && (attributes & plat::attr::kDirectory) == 0)
      DeleteWithShell(halfWritten);
    plat::ErrorCode code = RemoveFolder(setupFolder_, out_.deleteAll ? "*.*|" : out_.extraPatterns);
    if (code != 0 && Gone(code, setupFolder_)) code = 0;
    if (code == 0) return;
    Fail("<SetupFolder> ", setupFolder_,
         uninstall::SetupFolderReason(code, out_.deleteAll, SystemErrorText(static_cast<std::int32_t>(code))));
  }

  void Summary() {
    if (out_.failureCount == 0) return;
    Announce("一部の処理に失敗しました．");
    G().unattended.Log("失敗の詳細:");
    G().unattended.LogRaw(out_.failureLog);
    const int answer = ShowMessageBox(
        "アンセットアップ(アンインストール)の過程で，一部の処理が失敗しました．\r詳細を表示しますか？", "警告",
        mb::kYesNo | mb::kIconExclamation);
    if (answer == mb::kIdYes) w_.ShowFailureDetails(out_.failureLog);
  }

  void Complete() {
    Announce("アンセットアップを完了しました．");
    ShowMessageBox("アンセットアップを完了しました．", "完了", mb::kOk | mb::kIconInformation);
    G().unattended.outcome = out_.failureCount != 0 ? Outcome::CompletedWithFailures : Outcome::Completed;
    w_.FinishRun();
  }

  UninstallWindows& w_;
  UninstallOutcome out_;
  std::string record_;
  std::string setupFolder_;
  std::string normalSetup_;
  std::vector<std::string> known_;  // in their normal spelling
  bool setupProtected_ = false;
};

}  // namespace

void DeleteRegistryKey(const std::string& token, const std::string& path) {
  if (path.empty()) return;
  const plat::RegRoot root = uninstall::RootOfToken(token);
  if (!uninstall::IsDeletableKey(root, path)) return;
  RegistryAccess reg(root);
  for (int i = 0; i < kMaxKeyDeletions; ++i) {
    if (!reg.KeyExists(path)) break;
    reg.DeleteKey(path);
  }
}

UninstallOutcome UninstallRun(UninstallWindows& windows) { return Run(windows).Go(); }

}  // namespace setup
