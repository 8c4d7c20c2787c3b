// The install run: phases 1 to 12 in order, with their texts, pauses, checkpoints and stops.
#include "setup/engine/install_run.h"

#include <ctime>

#include "platform/sys/profile.h"
#include "setup/engine/record_writer.h"
#include "setup/engine/script_entries.h"
#include "setup/engine/uninstall_rules.h"
#include "setup/support/MBUtils.h"
#include "setup/support/file_primitives.h"
#include "setup/support/globals.h"
#include "setup/support/path_tokens.h"
#include "setup/support/registry_access.h"
#include "setup/support/script_names.h"
#include "setup/support/shared_files.h"
#include "setup/support/shell_delete.h"
#include "setup/support/uIniFile.h"
#include "setup/support/uStrOp.h"

namespace setup {

// Packs a FILETIME count into a DOS date and time: the high 16 bits hold years since 1980, month
// and day, and the low 16 bits hold hour, minute and seconds halved. For example, 2000-01-02
// 03:04:06 gives date (20<<9)|(1<<5)|2 = 10274 and time (3<<11)|(4<<5)|3 = 6275. Times before 1970
// or 1980 give 0, and years after 2107 give all ones.
std::uint32_t DosDateTimeOf(std::uint64_t fileTime) {
  // 100 ns units between 1601-01-01 and 1970-01-01.
  constexpr std::uint64_t kUnixEpoch = 116444736000000000ull;
  if (fileTime < kUnixEpoch) return 0;
  std::time_t secs = static_cast<std::time_t>((fileTime - kUnixEpoch) / 10000000ull);
  std::tm tm{};
#if defined(_WIN32)
  if (gmtime_s(&tm, &secs) != 0) return 0;
#else
  if (!gmtime_r(&secs, &tm)) return 0;
#endif
  int year = tm.tm_year + 1900;
  if (year < 1980) return 0;
  if (year > 2107) return 0xFFFFFFFFu;
  std::uint32_t date = static_cast<std::uint32_t>(((year - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  std::uint32_t time = static_cast<std::uint32_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
  return (date << 16) | time;
}

// The result is 64-bit so that the -1 for a file without a stamp lies below every packed value,
// including 0 and 0xFFFFFFFF.
std::int64_t FileDosDateTime(const std::string& path) {
  plat::FileStamp st;
  if (Sys().files.stamp(path, st) != 0) return -1;
  return DosDateTimeOf(st.lastWrite);
}

namespace {

// Thrown to unwind from any phase straight to InstallRun, which then marks the run aborted.
struct RunEnded {};  // the run returns: aborted, or stopped on the user's decision

const char* const kCannotContinue = "セットアップを続行できませんでした．";

std::string ErrorText(plat::ErrorCode code) { return SystemErrorText(static_cast<std::int32_t>(code)); }

// Size of a file by directory search, by the run's rule: false when the search fails;
// otherwise count receives the size (a size that reads negative as 32 bits counts 0 and
// clears sizeKnown, an empty file counts 1).
bool SearchSize(const std::string& path, std::int64_t& count, bool& sizeKnown) {
  std::vector<plat::DirEntry> found;
  // Only the first match counts, so a path that matches several files sizes just one of them.
  if (Sys().files.findFiles(path, found) != 0 || found.empty()) return false;
  std::uint64_t size = found.front().size;
  if (size > 0x7FFFFFFFull) {
    count = 0;
    sizeKnown = false;
  } else {
    count = size == 0 ? 1 : static_cast<std::int64_t>(size);
  }
  return true;
}

// Carries one install through its phases over one InstallState; most phases read numbered script
// keys until the first empty one, and each stop throws RunEnded out of Execute.
class Run {
 public:
  explicit Run(InstallWindows& w) : w_(w) {}

  // The order matters: sizes are measured before the free-space check, the setup folder and record
  // path are settled before anything is made, and the delete lists filled by the making phases are
  // recorded only after all of them.
  void Execute() {
    Start();
    ReadAssociations();
    MeasureRequiredSize();
    // The free-space check runs only while every source has been sized; otherwise requiredSize
    // would be a partial sum.
    if (s_.sizeProgress) CheckFreeSpace();
    SettleSetupFolder();
    MakeFolders();
    CopyFiles();
    MakeShortcuts();
    WriteRegistryValues();
    WriteProfileEntries();
    TakeOverDeleteRegistry();
    MakeAssociations();
    RecordUninstallInformation(s_, w_);
    Complete();
  }

 private:
  // Each status text goes to the unattended log as well as the progress window, and messages are
  // pumped so the window repaints and clicks are handled before the next Checkpoint.
  void Show(const std::string& text) {
    G().unattended.LogStatus(text);
    w_.SetMessage(text);
    w_.ProcessMessages();
  }
  // A disabled main form ends the run; it is tested between steps, not during them.
  void Checkpoint() {
    if (!w_.MainEnabled()) throw RunEnded{};
  }
  // A SetupSpeed below 1 is raised to 1 ms, so a pause of 0 or less never reaches Sleep.
  void Pause() { w_.Sleep(G().startup.SetupSpeed < 1 ? 1 : G().startup.SetupSpeed); }
  // Tells the user the setup cannot continue, then ends the run as StopQuietly does.
  [[noreturn]] void Stop() {
    ShowMessageBox(kCannotContinue, "セットアップ中止", mb::kOk | mb::kIconStop);
    StopQuietly();
  }
  // Re-enables the background form and sets the main form's modal result to 1 before unwinding; a
  // throw from Checkpoint does neither.
  [[noreturn]] void StopQuietly() {
    w_.EnableBackground();
    w_.SetMainModalResult(1);
    throw RunEnded{};
  }

  void Start() {
    // The check boxes are read once here, before the main window hides, and the rest of the run
    // uses these copies.
    s_.overwrite = w_.OverwriteChecked();
    for (int i = 0; i < 4; ++i) s_.shortcutBoxes[i] = w_.ShortcutChecked(i);
    // Cleared at the start, so only a reboot entry met by this run's Complete sets it.
    G().startup.RestartRequested = false;
    // Size-based progress starts on, and the first source that cannot be sized switches it off for
    // the rest of the run.
    s_.sizeProgress = true;
    w_.HideMain();
    w_.Sleep(500);
    w_.ShowStatus();
    w_.PrepareMainForRun();
    Show("セットアップを開始します．．．");
    w_.Sleep(1000);
  }

  // Phase 1.
  void ReadAssociations() {
    Show("セットアップの情報を作成しています．．．");
    // Takes up to 20 associations; a number with no name or no file is skipped rather than ending
    // the list, so gaps are allowed.
    for (int n = 1; n <= 20; ++n) {
      std::string name = ReadScript(section::kRelate, Numbered(key::kName, n));
      if (name.empty()) continue;
      std::string file = ReadScript(section::kRelate, Numbered(key::kFile, n));
      if (file.empty()) continue;
      s_.associations.emplace_back(name, file);
    }
    Pause();
  }

  // Phase 2.
  void MeasureRequiredSize() {
    Show("セットアップに必要な容量を調べています．．．");
    Checkpoint();
    Pause();
    // Counts every copy entry up to the first empty one, even those without a source, so
    // entryCount is also the denominator of the count-based progress.
    for (int n = 1;; ++n) {
      std::string entry = ReadScript(section::kCopyFile, Numbered(key::kFile, n));
      if (entry.empty()) break;
      ++s_.entryCount;
      std::string source = G().startup.ProgramFolder + SizeSourceName(entry);
      if (!FileExists(source)) {
        s_.sizeProgress = false;
        continue;
      }
      std::int64_t count = 0;
      // SearchSize may itself clear sizeProgress for a file over 0x7FFFFFFF bytes while adding 0.
      if (!SearchSize(source, count, s_.sizeProgress)) {
        s_.sizeProgress = false;
        continue;
      }
      s_.requiredSize += count;
    }
  }

  // Phase 3.
  void CheckFreeSpace() {
    Show("ディスクの空き容量をチェックしています．．．");
    std::string folder = w_.FolderText();
    std::string drive;
    if (folder.size() >= 2 && folder[1] == ':') {
      drive = folder.substr(0, 2);
    } else if (folder.compare(0, 2, "\\\\") == 0) {
      // Server and share: up to the "\" after the share name.
      std::size_t server = folder.find('\\', 2);
      std::size_t share = server == std::string::npos ? server : folder.find('\\', server + 1);
      drive = share == std::string::npos ? folder : folder.substr(0, share);
    }
    std::string root = drive + "\\";
    std::uint64_t freeBytes = 0;
    // The extended query is tried first and the cluster-based one only if it fails; known is false
    // only when both fail.
    bool known = Sys().files.freeSpaceExtended(root, freeBytes) == 0 ||
                 Sys().files.freeSpaceClusters(root, freeBytes) == 0;
    // requiredSize is a sum of non-negative counts, so the unsigned comparison is exact.
    if (known && freeBytes > static_cast<std::uint64_t>(s_.requiredSize)) {
      Pause();
      return;
    }
    // With a known free space the user is warned of a shortfall; without one, the required byte
    // count is shown so the user can judge. Equal free and required bytes also count as short,
    // because the test is strictly greater.
    std::string question =
        known ? std::string("ディスクの空き容量が不足しているため，エラーになる可能性があります．\rこのままセットアップを続行しますか？")
              : "ディスクの空き容量取得関数が失敗しました．\rセットアップに必要なディスク容量は " +
                    std::to_string(s_.requiredSize) + " Byteです．" + "\r" +
                    "空き容量があるようであれば，セットアップを続行してください．" + "\r" + "\r" +
                    "セットアップを続行しますか？";
    // Any answer other than Yes stops the run with the cannot-continue box.
    if (ShowMessageBox(question, "空き容量不足", mb::kYesNo | mb::kIconQuestion) != mb::kIdYes) Stop();
    Pause();
  }

  // Phase 4.
  void SettleSetupFolder() {
    Show("セットアップフォルダをチェックしています．．．");
    Checkpoint();
    // The record holds the system's spelling, which the uninstall can check and compare.
    s_.setupFolder = AddPathDelimiter(uninstall::WithBackslashes(w_.FolderText()), "B");
    G().folders.AppFolder = s_.setupFolder;
    if (!FolderExists(s_.setupFolder)) {
      bool yes = ShowMessageBox(s_.setupFolder + "\r" + "\r" + "このフォルダは存在しません．作成してもよろしいですか？",
                                "フォルダ作成", mb::kYesNo | mb::kIconQuestion) == mb::kIdYes;
      // A refusal and a failed creation both end in Stop; only the failure shows the fatal-error
      // box first.
      if (yes && !CreateFolderPath(s_.setupFolder)) {
        ShowMessageBox("セットアップフォルダの作成に失敗しました．\r\rプログラム作者へご報告ください．", "致命的エラー",
                       mb::kOk | mb::kIconStop);
        yes = false;
      }
      if (!yes) Stop();
    }
    G().folders.SetupDrive = s_.setupFolder.substr(0, 2) + "\\";
    // The record lives in the setup folder; a record already there is copied to UNSETUPB.INI in
    // the work folder, so its lists can be carried over below.
    s_.recordPath = s_.setupFolder + "UNSETUP.INI";
    const std::string previous = G().startup.WorkFolder + "UNSETUPB.INI";
    if (FileExists(s_.recordPath)) CopyRecord(s_.recordPath, previous);

    // Carries over the earlier record's saved file types: each of up to 20 values goes into the
    // first empty slot, unless a slot already holds the same key after RecordKeyNormal. Duplicates
    // are kept once, and values beyond the last slot are dropped.
    for (int n = 1; n <= 20; ++n) {
      std::string value =
          ReadProfileValue(record::section::kRestoreRelate, Numbered(record::key::kKey, n), "", s_.recordPath);
      if (value.empty()) continue;
      const std::string normal = RecordKeyNormal(value);
      for (std::string& slot : s_.restoreRelate) {
        if (!slot.empty() && RecordKeyNormal(slot) == normal) break;
        if (slot.empty()) {
          slot = value;
          break;
        }
      }
    }
    // The delete lists start with the earlier record's entries, so the new record lists the
    // earlier install's items as well as this one's.
    if (FileExists(previous)) {
      Seed(previous, record::section::kDeleteFolder, record::key::kFolder, s_.deleteFolders);
      Seed(previous, record::section::kDeleteFile, record::key::kFile, s_.deleteFiles);
      Seed(previous, record::section::kDeleteShortCut, record::key::kFile, s_.deleteShortcuts);
      Seed(previous, record::section::kDeleteRegistry, record::key::kKey, s_.deleteRegistry);
    }
    // Abort is offered only from here on, once the folder and the record path are settled.
    w_.SetAbortEnabled(true);
  }

  // Appends each numbered value with a "|" after it, up to the first missing number; for example
  // Folder1=A and Folder2=B give "A|B|".
  static void Seed(const std::string& file, const std::string& section, const std::string& keyWord,
                   std::string& list) {
    for (int n = 1;; ++n) {
      std::string value = ReadProfileValue(section, keyWord + std::to_string(n), "", file);
      if (value.empty()) break;
      list += value + "|";
    }
  }

  // Phase 5.
  void MakeFolders() {
    for (int n = 1;; ++n) {
      std::string raw = ReadScript(section::kMakeFolder, Numbered(key::kFolder, n));
      if (raw.empty()) break;
      std::string folder = ExpandPathTokens(AddPathDelimiter(raw, "B"));
      Show("フォルダを作成しています．．．\rCreating -> " + folder);
      Checkpoint();
      plat::ErrorCode code = Sys().files.createDirectory(folder);
      // A folder that already existed is recorded just like a new one.
      if (code == 0 || code == plat::err::kAlreadyExists) {
        s_.deleteFolders += folder + "|";
      } else {
        s_.AddFailure("<Folder> ", folder, ErrorText(code));
      }
      Pause();
    }
  }

  // Phase 6. A compressed source is expanded into the temporary folder, and that copy is what gets
  // copied; the target's AUTO.EXT stands for the name stored in the compressed file.
  struct Expansion {
    std::string file;
    std::string target;
    plat::ErrorCode code = 0;  // the expansion's own result; a failed one is not copied
  };
  // For a target named AUTO.EXT, the name used is the one stored in the compressed file, or the
  // source's own name when none is stored. It is passed through MapString with kMapUpperCase and
  // placed in the target's folder.
  Expansion ExpandCompressedFile(const std::string& source, std::string target) {
    if (PathLastComponent(target) == "AUTO.EXT") {
      std::string stored;
      std::string name = Sys().files.lzExpandedName(source, stored) == 0 && !stored.empty()
                             ? PathLastComponent(stored)
                             : PathLastComponent(source);
      target = PathFolderPart(target) + "\\" + MapString(name, kMapUpperCase);
    }
    const std::string expansion = G().folders.TempFolder + "EXPAND.VST";
    // Every expansion uses the one EXPAND.VST in the temporary folder, and any file left there is
    // deleted before the next expansion.
    if (FileExists(expansion)) DeleteWithShell(expansion);
    // A failed expansion (damaged data, a folder that cannot be written) is a failed copy of its
    // own: whatever it left in the expansion file must not be installed as the file.
    const plat::ErrorCode code = Sys().files.lzExpand(source, expansion);
    return {expansion, target, code};
  }

  // Copies each script entry in order and updates the progress after each one, whether it was
  // copied, skipped or missing; the record file is added to the file delete list last.
  void CopyFiles() {
    w_.ShowProgressFrame(true);
    const std::string& programFolder = G().startup.ProgramFolder;
    for (int n = 1;; ++n) {
      std::string raw = ReadScript(section::kCopyFile, Numbered(key::kFile, n));
      if (raw.empty()) break;
      CopyEntry e = ParseCopyEntry(ExpandPathTokens(raw));
      std::string source = programFolder + e.sourceName;
      std::string target = e.target;

      // A disk-change entry advances the disk number even when its file is already present.
      if (e.diskChange) {
        ++s_.diskNumber;
        Unattended& u = G().unattended;
        // Unattended runs check once and abort when the next disk's file is missing; interactive
        // runs go through the loop below instead.
        if (u.answersQuestions()) {
          // Nobody can swap a disk: the next one is there (a folder copy of the medium) or the
          // run ends as an abort.
          const bool present = FileExists(source);
          u.LogAnswer("[ディスク交換] " + std::to_string(s_.diskNumber) + "枚目のディスクに交換してください．",
                      present ? "OK" : "キャンセル",
                      present ? "次のディスクのファイルがあります" : "次のディスクのファイルがありません: " + source);
          if (!present) {
            ShowMessageBox(kCannotContinue, "致命的エラー", mb::kOk | mb::kIconStop);
            StopQuietly();
          }
        }
        // The prompt repeats while the source is still missing, so OK with no disk in place just
        // asks again.
        for (; !u.answersQuestions();) {
          int answer = ShowMessageBox(std::to_string(s_.diskNumber) + "枚目のディスクに交換してください．",
                                      "ディスク交換", mb::kOkCancel | mb::kIconInformation);
          if (answer == mb::kIdCancel) {
            ShowMessageBox(kCannotContinue, "致命的エラー", mb::kOk | mb::kIconStop);
            StopQuietly();
          }
          if (FileExists(source)) break;
        }
      }

      // A missing source is logged as a failure and counted as processed, but adds nothing to
      // copiedSize.
      if (!FileExists(source)) {
        Show("ファイルが存在しないためコピーをスキップしています．．．\rSkipping -> " + target);
        Checkpoint();
        s_.AddFailure("<File> ", source, "コピー元のファイルが見つかりません．\r\n");
        ++s_.processed;
      } else {
        CopyOne(source, target, e.flags);
      }

      // Size-based progress is copied bytes over required bytes, so 30 of 120 gives 25.
      // Count-based progress is the entry number over the entry count, so entry 3 of 12 gives 25.
      // A zero denominator shows 100.
      int percent = 0;
      if (s_.sizeProgress) {
        percent = s_.requiredSize > 0
                      ? static_cast<int>(static_cast<double>(s_.copiedSize) / static_cast<double>(s_.requiredSize) * 100.0)
                      : 100;
      } else {
        percent = s_.entryCount > 0 ? n * 100 / s_.entryCount : 100;
      }
      // The label shows the bar's own position, the processed entries and the total, for example
      // "25%(3/12)".
      int position = w_.SetProgressPosition(percent);
      w_.SetProgressLabel(std::to_string(position) + "%(" + std::to_string(s_.processed) + "/" +
                          std::to_string(s_.entryCount) + ")");
      w_.ProcessMessages();
      // Tested after the progress update, so an abort made during a copy stops the run before the
      // next entry.
      Checkpoint();
      Pause();
    }
    w_.ShowProgressFrame(false);
    s_.deleteFiles += s_.recordPath + "|";
  }

  // Expands a source ending in '_' into the temporary file first, decides whether to skip an
  // existing target, applies the /S, /W and /R flags, records the result, and adds the source's
  // size to the progress.
  void CopyOne(std::string source, std::string target, const std::string& flags) {
    const std::string originalSource = source;
    bool expanded = false;
    plat::ErrorCode expansionCode = 0;
    if (EndsWithChar(source, '_')) {
      expanded = true;
      Expansion expansion = ExpandCompressedFile(source, target);
      source = expansion.file;
      target = expansion.target;
      expansionCode = expansion.code;
    }
    Show("ファイルをコピーしています．．．\rCopying -> " + target);
    // Ends the run here rather than through Checkpoint, so the expanded temporary file is deleted
    // first.
    if (!w_.MainEnabled()) {
      if (expanded) DeleteWithShell(source);
      throw RunEnded{};
    }

    bool skip = false;
    // A failed expansion skips the overwrite test, because its code becomes the result anyway.
    // Without overwrite the user decides; with it, a target at least as new as the source is kept.
    if (expansionCode == 0 && FileExists(target)) {
      if (!s_.overwrite) {
        skip = ShowMessageBox(target + "\r" + "\r" + "このファイルは既に存在します．" + "\r" + "上書きしてもよろしいですか？",
                              "上書き確認", mb::kYesNo | mb::kIconQuestion) == mb::kIdNo;
      } else {
        // The stamps compare as DOS times in 2-second steps; a source without a stamp gives -1, so
        // the target is then kept.
        skip = FileDosDateTime(target) >= FileDosDateTime(source);
      }
    }
    // A flag counts when PosNoCase finds it anywhere in flags.
    if (PosNoCase("/S", flags) > 0) {
      plat::ErrorCode countError = 0;
      // The shared count is raised even when the copy is then skipped or fails.
      ChangeSharedCount(target, true, &countError);
      if (countError != 0) s_.AddFailure("<SharedFile> ", target, ErrorText(countError));
    }
    // /W forces the copy after the question or the date test, so the user's No is overridden.
    if (PosNoCase("/W", flags) > 0) skip = false;
    // The expansion's error wins, and a skipped copy counts as success, so the target is still
    // added to the delete list.
    plat::ErrorCode result = expansionCode != 0 ? expansionCode : skip ? 0 : CopyFileReplace(source, target);
    ++s_.processed;
    // /R registers the target whenever it exists, even if this copy failed and an earlier file is
    // in its place.
    if (PosNoCase("/R", flags) > 0 && FileExists(target)) RegisterComponent(target, true);
    if (result != 0) {
      s_.AddFailure("<File> ", target, ErrorText(result));
    } else {
      // The flags stay attached to the recorded name, for example C:\App\X.DLL/S|, so the record
      // keeps them with the file.
      s_.deleteFiles += target + flags + "|";
      plat::FileStamp installed;
      // installedBytes sums the installed target's actual size, not the source's.
      if (Sys().files.stamp(target, installed) == 0) s_.installedBytes += installed.size;
    }
    if (expanded) {
      DeleteWithShell(source);
      // The size is taken from the original compressed source, not from the deleted temporary
      // file.
      source = originalSource;
    }
    if (s_.sizeProgress) {
      std::int64_t count = 0;
      // A source that cannot be sized now switches the progress to counting for the rest of the
      // run, after a notice.
      if (!SearchSize(source, count, s_.sizeProgress)) {
        s_.sizeProgress = false;
        ShowMessageBox("ファイルサイズの取得に失敗したため，進行状況の表示方法を変更します．", "内部エラー",
                       mb::kOk | mb::kIconExclamation);
      } else {
        s_.copiedSize += count;
      }
    }
  }

  // Phase 7.
  void MakeShortcuts() {
    // Maps the four check boxes, in Start's order, to shortcut kinds; a kind outside these four is
    // always made.
    static const ShortcutKind kBoxes[4] = {ShortcutKind::Desktop, ShortcutKind::StartMenu, ShortcutKind::StartUp,
                                           ShortcutKind::SendTo};
    for (int n = 1;; ++n) {
      std::string make = ReadScript(section::kShortCut, Numbered(key::kMake, n));
      std::string name = ReadScript(section::kShortCut, Numbered(key::kName, n), "Default");
      ShortcutKind kind = ShortcutKindOf(name);
      // The list ends at the first empty Make value; Name defaults to "Default".
      if (make.empty()) break;
      bool wanted = true;
      for (int b = 0; b < 4; ++b)
        if (kind == kBoxes[b]) wanted = s_.shortcutBoxes[b];
      if (!wanted) continue;

      std::string target = ExpandPathTokens(make);
      std::string arguments;
      // A comma in the target splits it into the target and its arguments.
      if (MBPos(",", target) > 0) {
        arguments = AfterComma(target);
        target = BeforeComma(target);
      }
      // "Default" names the link after the target's file; a name with neither parenthesis gets the
      // "(Sta)" prefix before its tokens are expanded.
      std::string link = name == "Default" ? PathLastComponent(target) : name;
      if (MBPos("(", link) == 0 && MBPos(")", link) == 0) link = "(Sta)" + link;
      link = ExpandPathTokens(link);
      std::string working;
      // A comma in the link name splits off a working folder.
      if (MBPos(",", link) > 0) {
        working = AfterComma(link);
        link = BeforeComma(link);
      }
      Show("ショートカットを作成しています．．．\rCreateTarget -> " + target + "\r" + "Creating -> " +
           RemovePathDelimiter(link, "T"));
      Checkpoint();
      std::string created = MakeShortcut(target, link, working, arguments);
      Pause();
      // A shortcut that failed returns empty and is not recorded.
      if (!created.empty()) s_.deleteShortcuts += created + "|";
    }
  }

  // Appends .lnk unless the name already contains it in any case. The working folder falls back to
  // the target's folder when it is empty or does not exist, and the link's folder is created when
  // needed.
  std::string MakeShortcut(const std::string& target, const std::string& link, std::string working,
                           const std::string& arguments) {
    std::string linkFile = PosNoCase(".lnk", link) > 0 ? link : link + ".lnk";
    if (working.empty() || !FolderExists(working)) working = PathFolderPart(target);
    working = AddPathDelimiter(working, "B");
    std::string linkFolder = PathFolderPart(linkFile);
    if (!linkFolder.empty() && !FolderExists(linkFolder)) CreateFolderPath(linkFolder);
    // A target that is itself a .lnk file is copied to the link path instead of making a link, and
    // the result of that copy is not checked.
    if (PosNoCase(".LNK", target) > 0) {
      CopyFileReplace(target, linkFile);
      return linkFile;
    }
    plat::ShellLinkData data;
    data.target = target;
    data.workingDirectory = working;
    data.arguments = arguments;
    plat::ErrorCode code = Sys().shell.createShellLink(linkFile, data);
    if (code != 0) {
      // Nothing was made, so nothing is recorded; the run goes on with the next shortcut.
      s_.AddFailure("<ShortCut> ", linkFile, ErrorText(code));
      return std::string();
    }
    // When the .lnk is not there after creation, the same name with .pif is recorded instead, so
    // App.lnk becomes App.pif.
    if (!FileExists(linkFile) && linkFile.size() >= 4) return linkFile.substr(0, linkFile.size() - 4) + ".pif";
    return linkFile;
  }

  // Phase 8.
  void WriteRegistryValues() {
    for (int n = 1;; ++n) {
      std::string key = ReadScript(section::kRegistry, Numbered(key::kKey, n));
      std::string name = ReadScript(section::kRegistry, Numbered(key::kName, n));
      std::string value = ReadScript(section::kRegistry, Numbered(key::kValue, n));
      // Only an empty Value ends the list; an entry with a value is written even when its key or
      // name is empty.
      if (value.empty()) break;
      Show("レジストリを設定しています．．．");
      Checkpoint();
      RegistryKeySpec where = ParseRegistryKey(key);
      // The key as failures show it: the root name, plus a backslash and the path when there is a
      // path.
      const std::string shownKey = RootName(where.root) + (where.path.empty() ? "" : "\\" + where.path);
      RegistryAccess reg(where.root);
      plat::ErrorCode code = reg.CreateKey("\\" + where.path);
      // A key that is created but will not open counts as access denied.
      if (code == 0 && !reg.OpenKey("\\" + where.path, true)) code = plat::err::kAccessDenied;
      if (code != 0) {
        s_.AddFailure("<Registry> ", shownKey, ErrorText(code));
        // A failed key is logged, and the run moves on to the next entry.
        continue;
      }
      RegistryValueSpec parsed = ParseRegistryValue(value);
      switch (parsed.kind) {
        case RegistryValueKind::String: code = reg.WriteString(name, parsed.data); break;
        case RegistryValueKind::ExpandString: code = reg.WriteExpandString(name, parsed.data); break;
        case RegistryValueKind::Dword:
          // Dword data is written through a signed 32-bit value, so 0xFFFFFFFF goes in as -1,
          // which has the same 32 bits.
          code = reg.WriteInteger(name, static_cast<std::int32_t>(ParseDwordData(parsed.data)));
          break;
        case RegistryValueKind::Binary: {
          std::string bytes;
          // Malformed binary data is logged and skipped; the key is closed first, because continue
          // bypasses the close below.
          if (!ParseBinaryData(parsed.data, bytes)) {
            reg.CloseKey();
            s_.AddFailure("<Registry> ", shownKey + " : " + name, "バイナリ値の書式が正しくありません．\r\n");
            continue;
          }
          // Binary values are written through the system registry directly by root and path, not
          // through the open key.
          code = Sys().registry.writeValue(where.root, where.path, name, plat::RegValue{plat::regtype::kBinary, bytes});
          break;
        }
      }
      reg.CloseKey();
      if (code != 0) s_.AddFailure("<Registry> ", shownKey + " : " + name, ErrorText(code));
    }
  }

  // Phase 9.
  void WriteProfileEntries() {
    for (int n = 1;; ++n) {
      std::string data = ReadScript(section::kIniFile, Numbered(key::kData, n));
      if (data.empty()) break;
      Show("Iniファイルを設定しています．．．");
      Checkpoint();
      IniEntry entry;
      // An entry that does not parse is skipped without a failure record.
      if (ParseIniEntry(ExpandPathTokens(data), entry)) WriteProfileValue(entry.section, entry.key, entry.value, entry.file);
    }
  }

  // Copies the script's registry delete keys into the record list unchanged, without touching the
  // registry.
  void TakeOverDeleteRegistry() {
    for (int n = 1;; ++n) {
      std::string key = ReadScript(section::kDeleteRegistry, Numbered(key::kKey, n));
      if (key.empty()) break;
      s_.deleteRegistry += key + "|";
    }
  }

  // Phase 10.
  void MakeAssociations() {
    // Each association is confirmed by the user; a No leaves that extension untouched.
    for (const auto& pair : s_.associations) {
      Show("関連付けを設定しています．．．");
      Checkpoint();
      AssociationSpec a = ParseAssociation(pair.first, ExpandPathTokens(pair.second));
      if (ShowMessageBox("拡張子 *." + a.extension + " を" + "\r" + a.iconPath + "\r" + "に関連付けします．よろしいですか？",
                         "関連付けの確認", mb::kYesNo | mb::kIconQuestion) != mb::kIdYes)
        continue;
      const std::string icon = a.iconPath + "," + a.iconIndex;
      const std::string extKey = "." + a.extension;
      {
        RegistryAccess reg(plat::RegRoot::ClassesRoot);
        reg.OpenKey("\\" + extKey, true);
        // The earlier file type is kept once per extension (an exact match, so "xt" does not
        // hide behind an earlier "txt"); a 21st extension has no slot and is not recorded.
        const std::string normal = RecordKeyNormal(a.extension);
        bool known = false;
        for (const std::string& slot : s_.restoreRelate)
          if (!slot.empty() && RecordKeyNormal(BeforeComma(slot)) == normal) known = true;
        if (!known) {
          for (std::string& slot : s_.restoreRelate) {
            if (!slot.empty()) continue;
            std::string earlier;
            // A missing key, a missing default value or a failed read all leave earlier empty.
            if (reg.HasCurrentKey() && reg.ValueExists("") && reg.ReadString("", earlier) != 0) earlier.clear();
            slot = a.extension + "," + earlier;
            break;
          }
        }
        reg.CloseKey();
      }
      // Writes four default values: the extension points to <ext>_auto_file, which holds the
      // description, the icon as path,index and the verb's command; for example, txt gives .txt
      // pointing to txt_auto_file.
      const std::string type = a.extension + "_auto_file";
      const std::pair<std::string, std::string> layout[4] = {
          {extKey, type},
          {type, a.description},
          {type + "\\DefaultIcon", icon},
          {type + "\\shell\\" + a.verb + "\\command", a.command},
      };
      RegistryAccess reg(plat::RegRoot::ClassesRoot);
      for (const auto& kv : layout) {
        // Each key is opened with creation on; one that will not open counts as access denied, and
        // the remaining keys are still written.
        plat::ErrorCode code = reg.OpenKey("\\" + kv.first, true) ? reg.WriteString("", kv.second)
                                                                   : plat::err::kAccessDenied;
        reg.CloseKey();
        if (code != 0)
          s_.AddFailure("<Registry> ", RootName(plat::RegRoot::ClassesRoot) + "\\" + kv.first, ErrorText(code));
      }
    }
  }

  // Phase 12.
  void Complete() {
    // With failures, the log goes to the unattended log and, if the user asks, to
    // ShowFailureDetails; the run then waits for the event button to be disabled and swaps back to
    // the progress window.
    if (s_.failureCount != 0) {
      Show("セットアップで一部の処理が失敗しました．");
      G().unattended.Log("失敗の詳細:");
      G().unattended.LogRaw(s_.failureLog);
      if (ShowMessageBox("フォルダの作成・ファイルのコピーで，一部の処理が失敗しました．\r詳細を表示しますか？", "警告",
                         mb::kYesNo | mb::kIconExclamation) == mb::kIdYes) {
        w_.ShowFailureDetails(s_.failureLog);
        // Polls every 200 ms, pumping messages first so the continue click is handled before each
        // test.
        for (;;) {
          w_.ProcessMessages();
          if (!w_.EventButtonEnabled()) break;
          w_.Sleep(200);
        }
        w_.HideMain();
        w_.Sleep(500);
        w_.ShowStatus();
      }
    }
    const std::string execute = ReadScript(section::kExecuteFile, key::kFile);
    // The completion box is skipped for a reboot, and the uninstall hint is added only when
    // UnSetupTitle does not contain "Setup Only.".
    if (execute != "WINDOWS_REBOOT") {
      std::string message = "セットアップが完了しました．";
      Show(message);
      if (PosNoCase("Setup Only.", G().startup.UnSetupTitle) == 0)
        message += std::string("\r") + "\r" + "プログラムのアンセットアップ(アンインストール)は，" + "\r" +
                   "「アプリケーションの追加と削除」から行ってください．";
      ShowMessageBox(message, "完了", mb::kOk | mb::kIconInformation);
    }
    // An ExecuteFile entry either requests a restart, is only logged in quiet runs, or is opened
    // with the parameters after its comma.
    if (!execute.empty()) {
      if (execute == "WINDOWS_REBOOT") {
        G().startup.RestartRequested = true;
      } else if (G().unattended.quiet()) {
        // A deployment runs where nobody may be signed in: the program is not started for one.
        G().unattended.Log("起動しません: " + ExpandPathTokens(execute));
      } else {
        std::string file = ExpandPathTokens(execute);
        std::string parameters;
        if (MBPos(",", file) > 0) {
          parameters = AfterComma(file);
          file = BeforeComma(file);
        }
        if (Sys().shell.execute("open", file, parameters, "") != 0)
          ShowMessageBox(
              "終了後プログラムの起動に失敗しました．\riniファイルの記述ミスの可能性があります．\rプログラム提供者へご報告ください．",
              "警告", mb::kOk | mb::kIconExclamation);
      }
    }
    // Re-enables the background, closes the progress window and sets the main form's modal result
    // to 1, then records the outcome by whether anything failed.
    w_.EnableBackground();
    w_.CloseStatus();
    w_.SetMainModalResult(1);
    G().unattended.outcome = s_.failureCount != 0 ? Outcome::CompletedWithFailures : Outcome::Completed;
  }

  InstallWindows& w_;
  InstallState s_;
};

// The pause after each step is a few milliseconds; Windows sleeps at least a timer tick
// (15.6 ms) unless the process asks for a finer timer, and only for as long as it holds the ask.
class FineTimer {
 public:
  // Only a request that succeeded is released in the destructor; copying is deleted so that it is
  // released at most once.
  FineTimer() : raised_(Sys().system.fineTimer(true)) {}
  ~FineTimer() {
    if (raised_) Sys().system.fineTimer(false);
  }
  FineTimer(const FineTimer&) = delete;
  FineTimer& operator=(const FineTimer&) = delete;

 private:
  bool raised_;
};

}  // namespace

void InstallRun(InstallWindows& windows) {
  // The fine timer is held for the whole run and released as InstallRun returns, including after a
  // stop.
  FineTimer timer;
  Run run(windows);
  try {
    // Only RunEnded is caught; the windows stay as the stop that threw it left them.
    run.Execute();
  } catch (const RunEnded&) {
    // Aborted or stopped: everything made so far stays, nothing is recorded.
    G().unattended.outcome = Outcome::Aborted;
  }
}

}  // namespace setup
