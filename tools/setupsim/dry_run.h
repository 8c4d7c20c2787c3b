// The dry run of a setup script: the medium laid into a fresh simulated machine, the real install
// run with the default choices (or the given ones), then the uninstall from the record it left,
// and what each changed on the machine.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/script/script_reading.h"

namespace setupsim {

// The script (its folder is disk 1), the language, help and a usage error; and:
struct Options : scripttools::ToolArguments {
  std::vector<std::string> disks;    // folders of disks 2, 3, ... on this computer
  std::string folder;                // setup folder typed on the settings page; "" keeps the proposal
  std::vector<std::string> answers;  // "yes", "no", "ok", "cancel", "delete", "save", in order
  bool json = false;
};

// Parses the arguments after the program name.
Options ParseArguments(const std::vector<std::string>& args, const std::string& defaultLang);
std::string UsageText();

// Texts below are CP932, as the machine holds them (paths of this computer converted too).
struct Question {
  std::string run;      // "install" or "uninstall"
  std::string caption;  // the message box's caption, or the dialog's
  std::string text;
  std::string buttons;  // "ok", "ok/cancel", "yes/no", "yes/no/delete/save"
  std::string answer;   // "ok", "cancel", "yes", "no", "delete", "save"
};

struct FileItem {
  std::string path;
  std::uint64_t size = 0;
  bool changed = false;      // it was there before and is different now
  std::string expandedFrom;  // the compressed source on the medium ("" when copied or made)
  int disk = 0;              // the disk its source came from (0: not copied from the medium)
};

struct ShortcutItem {
  std::string path;
  std::string place;  // the path with its folder written as a path token, e.g. "(Dsk)\Viewer.lnk"
  std::string target, arguments, workingFolder;
};

struct RegistryItem {
  std::string key;  // "HKEY_CURRENT_USER\Software\Maker"
  std::string name; // "" = the key's default value
  std::string type; // "REG_SZ", "REG_EXPAND_SZ", "REG_DWORD", "REG_BINARY"
  std::string data; // the text; a number in decimal; bytes as hexadecimal pairs
};

struct ProfileItem {
  std::string file, section, key, value;
};

struct AssociationItem {
  std::string extension;  // without its dot
  std::string fileType, description, icon;
  std::vector<std::pair<std::string, std::string>> commands;  // verb, command line
  bool keptForRestore = false;  // the record holds the type the extension had before
  std::string earlierType;      // that type ("" when it had none)
};

struct SharedCount {
  std::string path;
  std::uint32_t count = 0;
};

using Entries = std::vector<std::pair<std::string, std::string>>;
struct Section {
  std::string name;
  Entries entries;
};

struct Leftover {
  std::string path;  // a file, a folder (ending in "\") or "key : name" of a registry value
  bool expected = false;
  std::string reasonEn, reasonJa;
};

// A component registration the run asked for (a file flagged /R at the install, a .DLL or .OCX
// file deleted at the uninstall), with what the real 32-bit program's LoadLibrary and
// GetProcAddress make of the file.
struct ComponentCall {
  std::string run;      // "install" or "uninstall"
  std::string path;
  std::string entry;    // "DllRegisterServer" or "DllUnregisterServer"
  std::string outcome;  // "called", "exportMissing", "loadFailed"
  std::string reasonEn, reasonJa;
};

struct Note {
  std::string en, ja;
};

struct Report {
  std::string script;                    // as given on the command line
  std::vector<std::string> diskFolders;  // the folders of disk 1, 2, ... on this computer
  std::vector<std::pair<std::string, std::string>> folderTokens;  // "(Dsk)", its folder
  std::vector<Question> questions;
  std::vector<Note> notes;  // what the dry run itself had to do or could not do

  // The install.
  std::string setupFolder;
  bool installCompleted = false;
  std::string startupError;  // the start-up error page's text, when start-up refused
  bool installFailed = false;        // the run reported failures
  bool failureDetailsShown = false;  // and the details were asked for (the log is empty otherwise)
  std::string installFailureLog;
  std::vector<std::string> foldersCreated;
  std::vector<FileItem> files;
  std::vector<ShortcutItem> shortcuts;
  std::vector<RegistryItem> registry;
  std::vector<ProfileItem> profileEntries;
  std::vector<AssociationItem> associations;
  std::vector<SharedCount> sharedCounts;
  std::vector<ComponentCall> components;  // of both runs, in order
  std::string recordPath;  // "" when no record was written
  std::vector<Section> record;
  std::string programRegistryPath;
  Section programRegistry;  // empty name when the install wrote none
  std::string uninstallEntryKey;  // "" when none
  std::vector<RegistryItem> uninstallEntry;
  // The install left a record but registered no uninstaller that can run: no Uninstall entry, or
  // one whose program is not on the machine. The program could not be removed from the system's
  // list of programs.
  bool noRunnableUninstaller = false;
  std::vector<std::vector<std::string>> started;  // the shell's open requests: file, parameters
  bool restartRequested = false;

  // The uninstall.
  bool uninstallRan = false;
  std::string uninstallCommand;
  bool uninstallCompleted = false;
  bool uninstallFailed = false;
  std::string uninstallFailureLog;
  std::vector<Leftover> leftovers;

  bool clean() const;  // completed both ways, no failure, an uninstaller, nothing unexpected left behind
};

// Runs the dry run in scratch (a host folder that is created and left for the caller to remove).
// Host paths (the script, the disk folders, scratch) are UTF-8.
// Bad input (a missing or binary script, a disk folder that does not exist) throws InputError.
struct InputError {
  std::string message;  // CP932 for "ja"
};
Report RunDryRun(const Options& options, const std::string& scratch);

// The report as a readable tree (CP932 text in the given language) and as a JSON document
// (UTF-8; toUtf8 converts the machine's CP932 texts).
std::string FormatTree(const Report& report, const std::string& lang);
std::string FormatJson(const Report& report, std::string (*toUtf8)(const std::string&));

}  // namespace setupsim
