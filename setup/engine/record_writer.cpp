// The uninstall record: slot numbering, the merging of earlier entries and the recording phase.
#include "setup/engine/record_writer.h"

#include <algorithm>
#include <cctype>

#include "platform/sys/profile.h"
#include "setup/engine/script_entries.h"
#include "setup/engine/uninstall_rules.h"
#include "setup/support/MBUtils.h"
#include "setup/support/file_primitives.h"
#include "setup/support/globals.h"
#include "setup/support/path_tokens.h"
#include "setup/support/registry_access.h"
#include "setup/support/script_names.h"
#include "setup/support/uIniFile.h"
#include "setup/support/uStrOp.h"

namespace setup {

std::string RecordKeyOf(const std::string& value) { return BeforeComma(value); }

std::string RecordKeyNormal(const std::string& key) { return MapString(key, kMapUpperCase); }

int FindRecordSlot(const std::string& entry, const std::string& section, const std::string& keyWord,
                   const std::string& recordPath) {
  const std::string key = RecordKeyNormal(RecordKeyOf(entry));
  for (int n = 1;; ++n) {
    std::string stored = RecordKeyOf(ReadProfileValue(section, keyWord + std::to_string(n), "", recordPath));
    if (stored.empty() || RecordKeyNormal(stored) == key) return n;
  }
}

RecordSectionIndex::RecordSectionIndex(std::vector<std::string> values) : values_(std::move(values)) { Advance(); }

void RecordSectionIndex::Advance() {
  while (firstFree_ - 1 < static_cast<int>(values_.size())) {
    std::string key = RecordKeyOf(values_[firstFree_ - 1]);
    if (key.empty()) break;
    first_.emplace(RecordKeyNormal(key), firstFree_);  // keeps the lowest number of a path
    ++firstFree_;
  }
}

int RecordSectionIndex::Slot(const std::string& entry) const {
  std::string key = RecordKeyOf(entry);
  if (key.empty()) return firstFree_;
  auto it = first_.find(RecordKeyNormal(key));
  return it != first_.end() ? it->second : firstFree_;
}

const std::string& RecordSectionIndex::ValueAt(int n) const {
  static const std::string kEmpty;
  return n >= 1 && n <= static_cast<int>(values_.size()) ? values_[n - 1] : kEmpty;
}

void RecordSectionIndex::Store(int n, const std::string& value) {
  if (n < 1) return;
  if (static_cast<int>(values_.size()) < n) values_.resize(n);
  values_[n - 1] = value;
  if (n == firstFree_) Advance();
}

std::vector<std::string> SplitRecordList(const std::string& list) {
  // One pass over the list (it holds every file of the install): "|" only on character
  // boundaries, so a trail byte 0x7C is never taken for a separator.
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i < list.size(); i = NextChar(list, i)) {
    if (list[i] == '|') {
      out.push_back(list.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

std::string MergeSharedFlag(const std::string& entry, const std::string& stored) {
  if (PosNoCase("/S", stored) > 0 && PosNoCase("/S", entry) == 0) {
    return entry + (PosNoCase(",/", entry) > 0 ? "/S" : ",/S");
  }
  return entry;
}

namespace {

const char* const kInformation[4] = {
    "Vornik Setup 98 UnSetup(UnInstall) Initialize File",
    "！！！　警告　！！！",
    "このファイルをエディタなどで書き換えたり，削除しないでください．",
    "書き換えた場合，アンセットアップ動作の保証はできません．",
};

constexpr std::int32_t kBadKey = 1010;  // ERROR_BADKEY: the configuration registry key is invalid

// Where the record's entries go: into a new file built in memory (which then replaces any
// earlier one in one step), or one profile write at a time into a record that is still there.
class RecordOutput {
 public:
  RecordOutput(const std::string& path, bool fresh) : path_(path), inMemory_(fresh || !FileExists(path)) {}

  bool InMemory() const { return inMemory_; }

  void Write(const std::string& section, const std::string& key, const std::string& value) {
    if (!inMemory_) {
      WriteProfileValue(section, key, value, path_);
      return;
    }
    auto s = std::find_if(sections_.begin(), sections_.end(), [&](const Section& x) { return x.name == section; });
    if (s == sections_.end()) {
      sections_.push_back({section, {}, {}});
      s = sections_.end() - 1;
    }
    auto k = s->byKey.find(key);
    if (k != s->byKey.end()) {
      s->lines[k->second].second = value;
    } else {
      s->byKey.emplace(key, s->lines.size());
      s->lines.emplace_back(key, value);
    }
  }

  // The values a numbered section already holds in the file (empty for a new file).
  std::vector<std::string> Existing(const std::string& section, const std::string& keyWord) {
    std::vector<std::string> values;
    if (inMemory_) return values;
    int highest = 0;
    const std::string word = RecordKeyNormal(keyWord);
    for (const std::string& name : Sys().profiles.keyNames(path_, section)) {
      if (name.size() <= keyWord.size()) continue;
      if (RecordKeyNormal(name.substr(0, keyWord.size())) != word) continue;
      std::string digits = name.substr(keyWord.size());
      if (digits[0] == '0' || digits.size() > 6 ||
          !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        continue;
      highest = std::max(highest, std::stoi(digits));
    }
    for (int n = 1; n <= highest; ++n)
      values.push_back(ReadProfileValue(section, keyWord + std::to_string(n), "", path_));
    return values;
  }

  // Writes the file built in memory; 0 or the system error code.
  plat::ErrorCode Commit() {
    if (!inMemory_ || sections_.empty()) return 0;
    std::string text;
    for (const Section& s : sections_) {
      text += "[" + s.name + "]\r\n";
      for (const auto& line : s.lines) text += line.first + "=" + line.second + "\r\n";
    }
    // The earlier record is replaced, not deleted first: it stays whole until this one is on the
    // disk. Like the shell's delete that used to make room, a read-only flag does not stop it.
    plat::FileSystem& files = Sys().files;
    std::uint32_t attributes = 0;
    if (files.getAttributes(path_, attributes) == 0 && (attributes & plat::attr::kReadOnly) != 0)
      files.setAttributes(path_, attributes & ~plat::attr::kReadOnly);
    plat::ErrorCode code = files.writeFile(path_, text);
    Sys().profiles.flush();
    return code;
  }

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> lines;
    std::unordered_map<std::string, std::size_t> byKey;
  };
  std::string path_;
  bool inMemory_;
  std::vector<Section> sections_;
};

void Announce(InstallWindows* windows, const std::string& text) {
  if (!windows) return;
  windows->SetMessage(text);
  windows->ProcessMessages();
}

void WriteList(RecordOutput& out, const std::string& list, const std::string& section, const std::string& keyWord,
               bool mergeShared) {
  RecordSectionIndex index(out.Existing(section, keyWord));
  for (const std::string& entry : SplitRecordList(list)) {
    int n = index.Slot(entry);
    std::string value = mergeShared ? MergeSharedFlag(entry, index.ValueAt(n)) : entry;
    out.Write(section, keyWord + std::to_string(n), value);
    index.Store(n, value);
  }
}

}  // namespace

void CopyRecord(const std::string& record, const std::string& copy) {
  plat::FileSystem& files = Sys().files;
  std::string bytes;
  if (files.readFile(record, bytes) != 0) return;
  std::uint32_t attributes = 0;
  if (files.getAttributes(copy, attributes) == 0) files.setAttributes(copy, plat::attr::kArchive);
  files.writeFile(copy, bytes);
}

void WriteRecordFile(InstallState& state, const std::string& recordPath, const std::string& unsetupOption,
                     const std::string& uninstallKeyPath, InstallWindows* windows, bool fresh) {
  RecordOutput out(recordPath, fresh);
  for (int i = 0; i < 4; ++i)
    out.Write(record::section::kInformation, Numbered(record::key::kMessage, i + 1), kInformation[i]);
  out.Write(record::section::kTitle, record::key::kUnSetup, G().startup.UnSetupTitle);
  out.Write(record::section::kSetupFolder, record::key::kFolder, state.setupFolder);

  Announce(windows, "アンセットアップ情報(削除フォルダ)を更新しています．しばらくお待ちください．．．");
  WriteList(out, state.deleteFolders, record::section::kDeleteFolder, record::key::kFolder, false);
  Announce(windows, "アンセットアップ情報(削除ファイル)を更新しています．しばらくお待ちください．．．");
  WriteList(out, state.deleteFiles, record::section::kDeleteFile, record::key::kFile, true);
  Announce(windows, "アンセットアップ情報(削除ショートカット)を更新しています．しばらくお待ちください．．．");
  WriteList(out, state.deleteShortcuts, record::section::kDeleteShortCut, record::key::kFile, false);
  Announce(windows, "アンセットアップ情報(削除レジストリ)を更新しています．しばらくお待ちください．．．");
  WriteList(out, state.deleteRegistry, record::section::kDeleteRegistry, record::key::kKey, false);
  Announce(windows, "アンセットアップ情報(復元関連付け)を更新しています．しばらくお待ちください．．．");
  for (int i = 0; i < 20; ++i) {
    if (!state.restoreRelate[i].empty())
      out.Write(record::section::kRestoreRelate, Numbered(record::key::kKey, i + 1), state.restoreRelate[i]);
  }
  if (!unsetupOption.empty()) out.Write(record::section::kUnSetupOption, record::key::kCheckBox, unsetupOption);
  out.Write(record::section::kUnSetupRegistryKey, record::key::kKey, uninstallKeyPath);
  out.Write(record::section::kProgramID, record::key::kID, G().startup.ProgramID);
  plat::ErrorCode code = out.Commit();
  // The record is the only way to undo this install: a record that could not be written is
  // reported rather than lost silently.
  if (code != 0) state.AddFailure("<SetupFile> ", recordPath, SystemErrorText(code));
}

namespace {

// The uninstaller copy: SETUP.EXE beside the script when the disk in the drive holds it, else the
// copy of the running program that start-up made (a program saved under another name, a last
// disk without SETUP.EXE); placed only when newer than the one already there. True when an
// uninstaller is in place afterwards; otherwise the log says why, when the run needs one.
bool PlaceUninstaller(InstallState& state, const std::string& uninstaller, bool needed) {
  const StartupValues& sv = G().startup;
  std::string source = sv.ProgramFolder + "SETUP.EXE";
  if (!FileExists(source)) source = sv.ProgramCopy;
  if (source.empty() || !FileExists(source)) {
    if (FileExists(uninstaller)) return true;
    if (needed) state.AddFailure("<SetupFile> ", uninstaller, "コピー元のファイルが見つかりません．\r\n");
    return false;
  }
  if (FileDosDateTime(source) <= FileDosDateTime(uninstaller)) return true;
  const plat::ErrorCode code = CopyFileReplace(source, uninstaller);
  if (code == 0) return true;
  state.AddFailure("<SetupFile> ", uninstaller, SystemErrorText(static_cast<std::int32_t>(code)));
  return false;
}

// The Uninstall entry's values: the two that name and start the uninstall, then what the system's
// list of programs shows beside them (place, size, icon, version, publisher). 0 or the first
// refusal.
plat::ErrorCode WriteUninstallEntry(RegistryAccess& reg, const InstallState& state, const std::string& displayName,
                                    const std::string& command, const std::string& uninstaller) {
  const std::string script = G().startup.ScriptPath;
  std::string icon = ReadProfileValue(section::kTitle, key::kDisplayIcon, "", script);
  icon = icon.empty() ? uninstaller : ExpandPathTokens(icon);
  const std::int32_t kib = static_cast<std::int32_t>(std::min<std::uint64_t>((state.installedBytes + 1023) / 1024, 0x7FFFFFFF));
  plat::ErrorCode code = reg.WriteString("DisplayName", displayName);
  if (code == 0) code = reg.WriteString("UninstallString", command);
  // What deployment tools and package managers run to remove the program without a window.
  if (code == 0) code = reg.WriteString("QuietUninstallString", command + " /VERYSILENT");
  if (code == 0) code = reg.WriteString("InstallLocation", state.setupFolder);
  if (code == 0) code = reg.WriteInteger("EstimatedSize", kib);
  if (code == 0) code = reg.WriteString(key::kDisplayIcon, icon);
  if (code == 0) code = reg.WriteInteger("NoModify", 1);
  if (code == 0) code = reg.WriteInteger("NoRepair", 1);
  for (const char* name : {key::kDisplayVersion, key::kPublisher, key::kURLInfoAbout}) {
    const std::string value = ReadProfileValue(section::kTitle, name, "", script);
    if (code == 0 && !value.empty()) code = reg.WriteString(name, value);
  }
  return code;
}

}  // namespace

void RecordUninstallInformation(InstallState& state, InstallWindows& windows) {
  const std::string status = "アンセットアップ情報を更新しています．しばらくお待ちください．．．";
  G().unattended.LogStatus(status);
  windows.SetMessage(status);
  windows.ProcessMessages();
  windows.SetAbortEnabled(false);

  const StartupValues& sv = G().startup;
  const std::string windowsFolder = G().folders.WindowsFolder;

  const std::string uninstaller = windowsFolder + "UNVOSET.EXE";
  const bool setupOnly = PosNoCase("Setup Only.", sv.UnSetupTitle) > 0;
  const bool uninstallerPlaced = PlaceUninstaller(state, uninstaller, !setupOnly);

  const std::string programProfile = RemovePathDelimiter(windowsFolder, "B") + "\\VOSET98.INI";
  Sys().profiles.flush();
  if (!sv.ProgramID.empty()) WriteProfileValue(sv.ProgramID, programs::kFolder, state.setupFolder, programProfile);

  if (setupOnly) return;

  const std::string script = sv.ScriptPath;
  const std::string unsetupOption = ReadProfileValue(section::kExtend, key::kUnSetupOption, "", script);
  const std::string command = uninstaller + " \"" + state.recordPath + "\"";
  const std::string entryName = ReadProfileValue(section::kTitle, key::kUnSetupKey, sv.UnSetupTitle, script);
  const std::string displayName = ReadProfileValue(section::kTitle, key::kUnSetupDisplay, entryName, script);
  const std::string keyPath = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + entryName;

  WriteRecordFile(state, state.recordPath, unsetupOption, keyPath, &windows, true);

  // Nothing is registered that cannot run: without an uninstaller the entry would stay on the
  // system's list for good. The record stays; the log tells of the missing uninstaller.
  if (!uninstallerPlaced) return;

  // An empty entry name (or one of only "\", ".", "..") would put the values on the system's list
  // of programs itself, and a nested one makes a key no uninstall removes: only an entry of its
  // own, as the uninstall accepts it, is written.
  if (!uninstall::IsUninstallEntryKey(keyPath)) {
    state.AddFailure("<Registry> ", RootName(plat::RegRoot::LocalMachine) + "\\" + keyPath,
                     SystemErrorText(kBadKey));
    return;
  }

  // The Uninstall entry. A refusal (no right to write under HKEY_LOCAL_MACHINE, say) is logged;
  // the record above is already complete.
  RegistryAccess reg(plat::RegRoot::LocalMachine);
  plat::ErrorCode code = reg.CreateKey("\\" + keyPath);
  if (code == 0 && !reg.OpenKey("\\" + keyPath, true)) code = plat::err::kAccessDenied;
  if (code == 0) code = WriteUninstallEntry(reg, state, displayName, command, uninstaller);
  reg.CloseKey();
  if (code != 0)
    state.AddFailure("<Registry> ", RootName(plat::RegRoot::LocalMachine) + "\\" + keyPath,
                     SystemErrorText(static_cast<std::int32_t>(code)));
}

}  // namespace setup
