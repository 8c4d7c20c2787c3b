// The main window: start-up on its first activation, the pages, the action and end buttons,
// the close question and the removal of the work folders when it closes.
#include <string>
#include <vector>

#include "setup/shell/forms.h"
#include "setup/shell/paths.h"
#include "setup/support/file_primitives.h"
#include "setup/support/globals.h"
#include "setup/support/path_tokens.h"
#include "setup/support/script_names.h"
#include "setup/support/shell_delete.h"
#include "setup/support/uIniFile.h"
#include "setup/support/uStrOp.h"

namespace setup {

namespace {

// btnEventClick chooses its action by comparing the button's caption with these texts, so each
// caption also marks which page is showing; changing one text changes what the button does.
const char kCaptionStartSetup[] = "セットアップ開始(&S)";
const char kCaptionStartUnsetup[] = "アンセットアップ開始(&S)";
const char kCaptionContinue[] = "続行(&C)";
const char kCaptionSetupContinue[] = "セットアップ続行(&C)";
const char kCaptionEndOnly[] = "終了(&E)";

// The folder table is built with this, and later code appends names straight onto its entries, as
// in TempFolder + "VSTMP1\".
std::string FolderWithDelimiter(const std::string& folder) { return AddPathDelimiter(folder, "B"); }

// The registry reference of [DefaultFolder] ReferRegistry: root token, key path, "," value name.
// Empty when the key or the value is missing, or the value is not a text.
std::string ReadRegistryReference(const std::string& reference) {
  // Example: "(Local)SOFTWARE\App,Path" gives left "(Local)SOFTWARE\App" and value name "Path";
  // without a comma the whole text is the key and the value name stays empty.
  std::string left = reference, valueName;
  int comma = PosNoCase(",", reference);
  if (comma > 0) {
    left = StrLeft(reference, comma - 1);
    valueName = StrMidFrom(reference, comma + 1);
  }
  std::string token = "(Cuser)", keyPath = left;
  // A token is exactly seven characters with brackets at both ends; the key path starts after it
  // at character 8. Unknown tokens and "(Cuser)" both fall through to the current user's root.
  if (left.size() >= 7 && left[0] == '(' && left[6] == ')') {
    token = left.substr(0, 7);
    keyPath = StrMidFrom(left, 8);
  }
  plat::RegRoot root = plat::RegRoot::CurrentUser;
  if (token == "(Class)") root = plat::RegRoot::ClassesRoot;
  else if (token == "(Local)") root = plat::RegRoot::LocalMachine;
  else if (token == "(Users)") root = plat::RegRoot::Users;
  keyPath = RemovePathDelimiter(RemovePathDelimiter(keyPath, "T"), "B");
  if (!Sys().registry.keyExists(root, keyPath)) return "";
  plat::RegValue value;
  // A value of another type is no folder; reading it as text would fail, so it is passed over.
  if (Sys().registry.readValue(root, keyPath, valueName, value) != 0 || !value.isString()) return "";
  std::string text = value.data;
  // Registry text data may carry its terminating zero; only the part before the first zero is
  // used.
  if (auto zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
  return text;
}

// The folder the setup page proposes: the script's default, what the program's earlier install
// left in VOSET98.INI, or the registry value the script refers to, the later one winning.
std::string DefaultSetupFolder() {
  const StartupValues& sv = G().startup;
  std::string folder = ReadScript(section::kDefaultFolder, key::kFolder, "(Prg)\\");
  if (!sv.ProgramID.empty()) {
    std::string registry = RemovePathDelimiter(G().folders.WindowsFolder, "B") + "\\VOSET98.INI";
    // The script's folder is the default here, so a program without a VOSET98.INI entry keeps it.
    folder = ReadProfileValue(sv.ProgramID, programs::kFolder, folder, registry);
  }
  std::string reference = ReadScript(section::kDefaultFolder, key::kReferRegistry, "");
  if (!reference.empty()) {
    std::string found = ReadRegistryReference(reference);
    // A reference that finds nothing leaves the earlier choice in place.
    if (!found.empty()) folder = found;
  }
  return folder;
}

std::string ProgramFilesFolder(const std::string& windowsFolder) {
  const std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
  std::string value;
  // The value is read only when the key call succeeds; otherwise value stays empty.
  if (Sys().registry.createKey(plat::RegRoot::LocalMachine, key) == 0) {
    plat::RegValue v;
    if (Sys().registry.readValue(plat::RegRoot::LocalMachine, key, "ProgramFilesDir", v) == 0 && v.isString())
      value = v.data.substr(0, v.data.find('\0'));
  }
  std::string folder = FolderWithDelimiter(value);
  // A lone "\" (what an empty value becomes here) or a folder that does not exist falls back to
  // the Windows folder's drive: "C:\WINDOWS\" gives "C:\Program Files\".
  if (folder == "\\" || !FolderExists(folder)) folder = StrLeft(windowsFolder, 2) + "\\Program Files\\";
  return folder;
}

// A "\r\n" pair ends one line, and a lone "\r" or "\n" ends one each: "a\r\n\r\nb" gives "a", "",
// "b". A last line without a break is kept only when it is not empty.
std::vector<std::string> ReadmeLines(const std::string& data) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < data.size(); ++i) {
    char c = data[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

void TfrmMain::ShowReadmePage(bool readme) {
  fraReadme.setVisible(readme);
  grpMessage.setVisible(!readme);
  grpSetupFolder.setVisible(!readme);
  grpOption.setVisible(!readme);
}

// Every start-up failure ends here; it leaves only the end button usable.
void TfrmMain::ShowStartupError() {
  StartupFailed = true;
  Unattended& u = G().unattended;
  // An outcome already set by the caller, such as BadUsage from a refused switch, is kept.
  if (u.outcome == Outcome::NotRun) u.outcome = Outcome::StartupError;
  u.Log("起動エラー: " + StartupErrors);
  lblMessage.setCaption(StartupErrors + "\r" + "セットアップ・アンセットアップ(アンインストール)は続行できません．");
  btnEvent.setCaption(kCaptionStartSetup);
  btnEvent.setEnabled(false);
  // This caption lets FormCloseQuery close without asking.
  btnEnd.setCaption(kCaptionEndOnly);
  btnEnd.setEnabled(true);
  ShowReadmePage(false);
}

// Start-up runs once, on the first activation: the folder table, the work folder, the copy of the
// script, the script's header keys, then the first page. A failure shows the start-up error page.
void TfrmMain::FormActivate() {
  // Each path through start-up sets a caption (start page, read-me page, uninstall page or error
  // page), so later activations return here.
  if (!btnEvent.caption().empty()) return;
  StartupErrors.clear();
  disableSystemClose();
  // The comparison is exact, so the mode depends on the argument's file name being spelled in
  // capitals.
  const bool uninstall = FileNamePart(FirstArgument) == "UNSETUP.INI";

  FillFolderTable();
  G().startup.SetupMode = uninstall ? "UNSETUP" : "SETUP";
  PrepareWorkFolder();
  CopyScript(uninstall);
  LogStart(uninstall);
  // Errors from the folder table and the script copy stop start-up before the header keys are
  // read; ReadHeaderKeys then runs only with a script present.
  if (!StartupErrors.empty() || !ReadHeaderKeys(uninstall)) {
    ShowStartupError();
    return;
  }
  if (!ApplySwitches(uninstall)) {
    G().unattended.outcome = Outcome::BadUsage;
    ShowStartupError();
    return;
  }
  if (uninstall) {
    // The default gives all four option flags as "0".
    PrepareUninstallPage(ReadScript(record::section::kUnSetupOption, record::key::kCheckBox, "0,0,0,0"));
  } else {
    ShowFirstSetupPage();
  }
  LogChoices();
}

void TfrmMain::LogStart(bool uninstall) {
  Unattended& u = G().unattended;
  if (!u.logging()) return;
  std::string switches;
  // Switch words are joined with single spaces, none before the first.
  for (const std::string& word : u.switches.given) switches += (switches.empty() ? "" : " ") + word;
  u.Log("プログラム: " + Sys().system.programPath());
  u.Log(std::string(uninstall ? "記録: " + FirstArgument : "スクリプト: " + G().startup.ProgramFolder + "SETUP.INI"));
  u.Log("モード: " + G().startup.SetupMode);
  u.Log("スイッチ: " + switches);
}

void TfrmMain::LogChoices() {
  Unattended& u = G().unattended;
  if (!u.logging()) return;
  u.Log("フォルダ: " + txtFolder.text());
  // An uninstall logs only its folder; the overwrite and shortcut choices belong to the setup
  // page.
  if (G().startup.SetupMode != "SETUP") return;
  u.Log(std::string("上書き: ") + (chkOverWrite.checked() ? "1" : "0"));
  std::string kinds;
  const std::pair<ui::CheckBox*, const char*> boxes[4] = {
      {&chkSCutDesktop, "DSK"}, {&chkSCutStartMenu, "STA"}, {&chkSCutStartUp, "SUP"}, {&chkSCutSendTo, "SEN"}};
  for (const auto& [box, name] : boxes)
    if (box->checked()) kinds += std::string(kinds.empty() ? "" : ",") + name;
  u.Log("ショートカット: " + kinds);
}

// The settings page's choices from the command line. The page would not let a user change a
// disabled choice, nor take a folder that is no absolute path; the switches are refused the same way.
bool TfrmMain::ApplySwitches(bool uninstall) {
  const Switches& sw = G().unattended.switches;
  // An uninstall takes no choices from the command line, so its switches are never refused.
  if (uninstall) return true;
  const bool anyChoice = sw.dir || sw.overwrite || sw.shortcuts;
  // txtFolder is disabled when [Extend] Enabled is "False", which also disables every other
  // choice.
  if (anyChoice && !txtFolder.enabled()) {
    StartupErrors += "【スイッチ エラー  →  このセットアップでは，フォルダとオプションは変更できません】\r";
    return false;
  }
  if (sw.dir) {
    const std::string folder = FolderWithDelimiter(ExpandPathTokens(*sw.dir));
    // "D:\Apps" becomes "D:\Apps\" and passes as a drive path; "\\host\share" passes as a share;
    // "Apps" and a bare "\\" are refused.
    const bool drive = folder.size() >= 3 && folder[1] == ':' && folder[2] == '\\';
    const bool share = folder.compare(0, 2, "\\\\") == 0 && folder.size() > 2;
    if (!drive && !share) {
      StartupErrors += "【スイッチ エラー  →  /DIR のフォルダ \"" + *sw.dir + "\" は絶対パスではありません】\r";
      return false;
    }
    txtFolder.setText(folder);
  }
  if (sw.overwrite) chkOverWrite.setChecked(*sw.overwrite);
  if (sw.shortcuts) {
    ui::CheckBox* boxes[4] = {&chkSCutDesktop, &chkSCutStartMenu, &chkSCutStartUp, &chkSCutSendTo};
    // The four flags map in order to desktop, start menu, start-up and send-to.
    for (int i = 0; i < 4; ++i) boxes[i]->setChecked((*sw.shortcuts)[i]);
  }
  return true;
}

void TfrmMain::RunUnattended() {
  FormActivate();
  // The error page is never shown here: /SILENT reports it in a box (/VERYSILENT only in the log).
  if (StartupFailed) ShowMessageBox(lblMessage.caption(), "致命的エラー", mb::kOk | mb::kIconStop);
  if (!StartupFailed) {
    if (G().startup.SetupMode == "UNSETUP") {
      if (onUninstallRun) onUninstallRun();
    } else if (onInstallRun) {
      onInstallRun();
    }
  }
  // The window is never shown modally here, so its close handler is called directly to remove the
  // work folders and notify the shell.
  ui::CloseAction action = ui::CloseAction::Hide;
  FormClose(action);
}

void TfrmMain::FillFolderTable() {
  FolderTable& ft = G().folders;
  StartupValues& sv = G().startup;
  plat::SystemInfo& sys = Sys().system;
  sv.PlatformId = sys.platformId();
  sv.ProgramFolder = FolderWithDelimiter(FolderPart(sys.programPath()));

  std::string temp = sys.tempDirectory();
  // Without a temp folder the work folders are made beside the program.
  ft.TempFolder = temp.empty() ? sv.ProgramFolder : FolderWithDelimiter(temp);
  std::string windows = sys.windowsDirectory();
  // Start-up goes on after a missing folder so that every error is collected for the error page.
  if (windows.empty()) StartupErrors += "【致命的エラー  →  Windowsフォルダ取得失敗】\r";
  ft.WindowsFolder = FolderWithDelimiter(windows);
  std::string system = sys.systemDirectory();
  if (system.empty()) StartupErrors += "【致命的エラー  →  WindowsSystemフォルダ取得失敗】\r";
  ft.SystemFolder = FolderWithDelimiter(system);
  ft.AppFolder = "(App)";
  ft.ProgramFilesFolder = ProgramFilesFolder(ft.WindowsFolder);
  // The first two characters are the drive: "C:\WINDOWS\" gives "C:\".
  ft.BootDrive = StrLeft(ft.WindowsFolder, 2) + "\\";
  ft.SourceDrive = StrLeft(sv.ProgramFolder, 2) + "\\";

  ft.StartMenuFolder = FolderWithDelimiter(GetSpecialFolder(plat::csidl::kStartMenu));
  ft.ProgramsFolder = FolderWithDelimiter(GetSpecialFolder(plat::csidl::kPrograms));
  ft.DesktopFolder = FolderWithDelimiter(GetSpecialFolder(plat::csidl::kDesktopDirectory));
  ft.StartupFolder = FolderWithDelimiter(GetSpecialFolder(plat::csidl::kStartup));
  ft.SendToFolder = FolderWithDelimiter(GetSpecialFolder(plat::csidl::kSendTo));
  // Only with PlatformId 2 are the common folders looked up; otherwise they copy the user's own,
  // so code using either always has a folder.
  if (sv.PlatformId == 2) {
    ft.CommonStartMenuFolder = FolderWithDelimiter(GetSpecialFolder(plat::csidl::kCommonStartMenu));
    ft.CommonProgramsFolder = FolderWithDelimiter(GetSpecialFolder(plat::csidl::kCommonPrograms));
    ft.CommonDesktopFolder = FolderWithDelimiter(GetSpecialFolder(plat::csidl::kCommonDesktopDirectory));
    ft.CommonStartupFolder = FolderWithDelimiter(GetSpecialFolder(plat::csidl::kCommonStartup));
  } else {
    ft.CommonStartMenuFolder = ft.StartMenuFolder;
    ft.CommonProgramsFolder = ft.ProgramsFolder;
    ft.CommonDesktopFolder = ft.DesktopFolder;
    ft.CommonStartupFolder = ft.StartupFolder;
  }
}

void TfrmMain::PrepareWorkFolder() {
  StartupValues& sv = G().startup;
  bool reused = true;
  // The first VSTMPn from 1 to 99 that does not exist is created and used; when all exist,
  // WorkFolder is left at VSTMP99.
  for (int n = 1; n <= 99; ++n) {
    std::string candidate = G().folders.TempFolder + "VSTMP" + std::to_string(n) + "\\";
    sv.WorkFolder = candidate;
    if (!FolderExists(candidate)) {
      CreateFolderPath(candidate);
      reused = false;
      break;
    }
  }
  // The last folder is reused when all exist; emptied first, so that an old copy of a script or
  // record in it can never stand in for a missing one.
  if (reused) DeleteWithShell(sv.WorkFolder + "*.*");
}

void TfrmMain::CopyScript(bool uninstall) {
  StartupValues& sv = G().startup;
  if (uninstall) {
    sv.ScriptPath = sv.WorkFolder + "UNSETUP.INI";
    // RecordPath keeps the record's own location, which the uninstall run compares with its setup
    // folder; reading then uses the copy.
    sv.RecordPath = FirstArgument;
    CopyFileReplace(FirstArgument, sv.ScriptPath);
  } else {
    sv.ScriptPath = sv.WorkFolder + "SETUP.INI";
    // A missing SETUP.INI is not copied; the check below reports it as a start-up error.
    if (FileExists(sv.ProgramFolder + "SETUP.INI")) CopyFileReplace(sv.ProgramFolder + "SETUP.INI", sv.ScriptPath);
    // The uninstaller is placed at the end of the run, when the disk the program started from may
    // have been swapped, or the program may carry another name than SETUP.EXE: it is taken from
    // this copy then.
    const std::string copy = sv.WorkFolder + "SETUP.EXE";
    // ProgramCopy stays empty when the copy fails.
    sv.ProgramCopy = CopyFileReplace(Sys().system.programPath(), copy) == 0 ? copy : "";
  }
  if (!FileExists(sv.ScriptPath)) StartupErrors += "【致命的エラー  →  iniファイル読み込み失敗】\r";
}

bool TfrmMain::ReadHeaderKeys(bool uninstall) {
  StartupValues& sv = G().startup;
  std::string speedText = ReadScript(section::kExtend, key::kSetupSpeed, "400");
  std::optional<std::int32_t> speed = ParseDecimal(speedText);
  if (!speed) {
    // The pause between steps must be a whole number; without one the runs cannot be paced.
    StartupErrors += "【致命的エラー  →  [Extend] SetupSpeed の値 \"" + speedText + "\" は整数ではありません】\r";
    return false;
  }
  // Values below 1 are raised to 1: "0" or "-5" gives 1, while the default gives 400.
  sv.SetupSpeed = *speed < 1 ? 1 : *speed;
  sv.SetupTitle = ReadScript(section::kTitle, key::kSetup, "Vornik Setup 98");

  // frmBack is null until the program entry creates it, so the title labels are sized only when it
  // exists.
  if (frmBack) {
    for (ui::Label* title : {&frmBack->lblBackTitle1, &frmBack->lblBackTitle2}) {
      title->setAutoSize(false);
      title->setWidth(frmBack->width() - 24);
    }
  }

  // Without an uninstall title the setup title is used.
  sv.UnSetupTitle = ReadScript(section::kTitle, key::kUnSetup, sv.SetupTitle);
  // Only an install reads the program ID here; DefaultSetupFolder below needs it.
  if (!uninstall) sv.ProgramID = ReadScript(section::kProgramID, key::kID, "");
  txtFolder.setText(FolderWithDelimiter(ExpandPathTokens(
      uninstall ? ReadScript(record::section::kSetupFolder, record::key::kFolder, "") : DefaultSetupFolder())));

  // Only the exact text "False" disables the choices; a missing key or any other text leaves them
  // enabled.
  const bool optionsEnabled = ReadScript(section::kExtend, key::kEnabled, "") != "False";
  if (!uninstall) {
    for (int n = 1;; ++n) {
      std::string name = ReadScript(section::kShortCut, Numbered(key::kName, n), "");
      if (name.empty()) break;
      // A shortcut box is enabled only when some shortcut name carries its kind; boxes of kinds
      // never named keep the state they had.
      if (PosNoCase("Dsk)", name) > 0) chkSCutDesktop.setEnabled(optionsEnabled);
      if (PosNoCase("Sta)", name) > 0) chkSCutStartMenu.setEnabled(optionsEnabled);
      if (PosNoCase("Sup)", name) > 0) chkSCutStartUp.setEnabled(optionsEnabled);
      if (PosNoCase("Sen)", name) > 0) chkSCutSendTo.setEnabled(optionsEnabled);
    }
    sv.MessageText.clear();
    for (int n = 1; n <= 5; ++n)
      sv.MessageText += ReadScript(section::kTopMessage, Numbered(key::kMessage, n), "") + "\r";
    // Five empty message lines give exactly five "\r", and then the generic text is shown.
    if (sv.MessageText == "\r\r\r\r\r") sv.MessageText = "セットアップを行います．\r";
    sv.MessageText += "\r";
    sv.MessageText += "※　処理を開始する前に，必ずすべてのプログラムを終了させてください．";
  } else {
    sv.MessageText =
        "アンセットアップ(アンインストール)を行います．\r\r開始するには，「アンセットアップ開始(S)」を選択してください．\r";
  }
  lblMessage.setCaption(sv.MessageText);
  // For an uninstall PrepareUninstallPage sets the folder box instead (read-only and enabled).
  if (!uninstall) {
    txtFolder.setEnabled(optionsEnabled);
    btnRefer.setEnabled(optionsEnabled);
    chkOverWrite.setEnabled(optionsEnabled);
  }
  const std::string& title = uninstall ? sv.UnSetupTitle : sv.SetupTitle;
  setCaption(title);
  if (frmBack) {
    frmBack->lblBackTitle1.setCaption(title);
    frmBack->lblBackTitle2.setCaption(title);
  }
  return true;
}

// The read-me page when the script names a read-me file that can be read, else the start page.
void TfrmMain::ShowFirstSetupPage() {
  std::string readme =
      G().startup.ProgramFolder + RemovePathDelimiter(ReadScript(section::kReadme, key::kFile, ""), "T");
  std::string data;
  // A read-me file that exists but cannot be read falls back to the start page.
  if (FileExists(readme) && Sys().files.readFile(readme, data) == 0) {
    txtReadme.setLines(ReadmeLines(data));
    fraReadme.setCaption(ReadScript(section::kReadme, key::kTitle, ""));
    // An unrecognised value leaves the scroll bars as they are.
    std::string bars = ReadScript(section::kReadme, key::kScrollBars, "ssVertical");
    if (bars == "ssVertical") txtReadme.setScrollBars(ui::ScrollBars::Vertical);
    else if (bars == "ssHorizontal") txtReadme.setScrollBars(ui::ScrollBars::Horizontal);
    else if (bars == "ssBoth") txtReadme.setScrollBars(ui::ScrollBars::Both);
    btnEvent.setCaption(kCaptionSetupContinue);
    btnEvent.setEnabled(true);
    btnEnd.setEnabled(true);
    ShowReadmePage(true);
    btnEvent.setFocus();
  } else {
    btnEvent.setCaption(kCaptionStartSetup);
    btnEvent.setEnabled(true);
    btnEnd.setEnabled(true);
    ShowReadmePage(false);
  }
}

void TfrmMain::PrepareUninstallPage(const std::string& checkBox) {
  grpSetupFolder.setCaption("アンセットアップ(アンインストール)フォルダ");
  txtFolder.setReadOnly(true);
  txtFolder.setEnabled(true);
  btnRefer.setEnabled(false);
  btnEvent.setCaption(kCaptionStartUnsetup);
  btnEvent.setEnabled(true);
  btnEnd.setCaption("アンセットアップ終了(&E)");
  btnEnd.setEnabled(true);
  grpOption.setCaption("アンセットアップ(アンインストール)オプション");
  chkOverWrite.setVisible(false);
  fraShortCut.setCaption("ファイルの追加削除");
  // The frame moves up to the hidden overwrite box's place and takes the group's height.
  fraShortCut.setBounds(fraShortCut.left(), chkOverWrite.top(), fraShortCut.width(), grpOption.height() - 24);
  // With only option 0 checked and options 1 to 3 hidden, the uninstall run's ReadOptions enters
  // delete-all mode; the other layout keeps option 1 visible, so option 0 then adds "*.INI|"
  // instead.
  if (checkBox == "DeleteAll") {
    chkSCutDesktop.setCaption("アンセットアップ(アンインストール)フォルダ以下の全ファイル・フォルダ");
    chkSCutDesktop.setWidth(fraShortCut.width() - 16);
    chkSCutDesktop.setChecked(true);
    chkSCutDesktop.setEnabled(true);
    for (ui::CheckBox* box : {&chkSCutStartMenu, &chkSCutStartUp, &chkSCutSendTo}) {
      box->setChecked(false);
      box->setVisible(false);
    }
  } else {
    // Flags sit at positions 1, 3, 5 and 7 (1-based): "1,0,1,0" checks the first and third boxes;
    // a string too short for a position gives false.
    auto flag = [&checkBox](std::size_t position) {
      return checkBox.size() >= position && checkBox[position - 1] == '1';
    };
    chkSCutDesktop.setCaption("*.INIファイル");
    chkSCutDesktop.setChecked(flag(1));
    chkSCutDesktop.setEnabled(true);
    chkSCutStartMenu.setCaption("*.GIDファイル");
    chkSCutStartMenu.setChecked(flag(3));
    chkSCutStartMenu.setEnabled(true);
    chkSCutStartUp.setCaption("");
    chkSCutStartUp.setChecked(flag(5));
    // The last two boxes keep their checked state from the record but cannot be changed.
    chkSCutStartUp.setEnabled(false);
    chkSCutSendTo.setCaption("");
    chkSCutSendTo.setChecked(flag(7));
    chkSCutSendTo.setEnabled(false);
  }
  lblUnSetupInfo.setTop(chkSCutDesktop.top() + chkSCutDesktop.height() + 2);
  lblUnSetupInfo.setCaption(
      "　アンセットアップ(アンインストール)フォルダの中で，コピーされたファイル以外に追加削除するファイルをチェック(選択)してください．");
  lblUnSetupInfo.setVisible(true);
  ShowReadmePage(false);
}

void TfrmMain::btnEventClick() {
  const std::string caption = btnEvent.caption();
  if (caption == kCaptionStartUnsetup) {
    if (onUninstallRun) onUninstallRun();
  } else if (caption == kCaptionStartSetup) {
    if (onInstallRun) onInstallRun();
  } else if (caption == kCaptionContinue) {
    // The continue caption is the one ShowFailureDetails waits on; pressing it only disables the
    // button here.
    btnEvent.setEnabled(false);
  } else if (caption == kCaptionSetupContinue) {
    ShowReadmePage(false);
    btnEvent.setCaption(kCaptionStartSetup);
  }
}

// Setting the modal result ends the modal loop started by the background window.
void TfrmMain::btnEndClick() { setModalResult(ui::mr::kOk); }

void TfrmMain::btnReferClick() {
  if (dlgFolder.Execute()) txtFolder.setText(AddPathDelimiter(dlgFolder.FolderName, "B"));
}

void TfrmMain::FormCloseQuery(bool& canClose) {
  // An enabled background window means the run has finished (FinishRun enables it), so closing
  // needs no question.
  if (frmBack && frmBack->enabled()) return;
  if (btnEnd.caption() == kCaptionEndOnly) return;
  int answer = ShowMessageBox("セットアップ・アンセットアップは終了していません．\r終了してもよろしいですか？", "終了確認",
                              ui::mb::kYesNo | ui::mb::kIconQuestion);
  if (answer != ui::mb::kIdYes) {
    canClose = false;
    return;
  }
  // The background window is enabled again so that it can close after this window.
  if (frmBack) frmBack->setEnabled(true);
  setModalResult(ui::mr::kOk);
}

void TfrmMain::FormClose(ui::CloseAction&) {
  const std::string& temp = G().folders.TempFolder;
  if (!temp.empty()) {
    // Every VSTMP1 to VSTMP99 folder in the temp folder is removed, including ones this run did
    // not create.
    for (int n = 1; n <= 99; ++n) {
      std::string folder = temp + "VSTMP" + std::to_string(n) + "\\";
      if (FolderExists(folder)) RemoveFolder(folder, "*.*");
    }
  }
  constexpr std::int32_t kAssociationChanged = 0x08000000;
  constexpr std::int32_t kItemUpdated = 0x00002000;
  constexpr std::int32_t kFolderUpdated = 0x00001000;
  // The shell is told that associations, items and folders may have changed, so its views refresh
  // after the run.
  for (std::int32_t event : {kAssociationChanged, kItemUpdated, kFolderUpdated}) Sys().shell.changeNotify(event, 0, "");
}

}  // namespace setup
