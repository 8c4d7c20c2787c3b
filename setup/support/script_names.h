// The names of the setup script's sections and keys, and those of the uninstall record and the
// program profile, written once. The shell, the engine, the record writer, the uninstaller,
// scriptcheck and setupsim all read and write through these; a new key is a constant here and a
// line in kScriptKeys.
#pragma once

#include <string>

namespace setup {

// SETUP.INI: the sections.
namespace section {
inline constexpr char kExtend[] = "Extend";
inline constexpr char kTitle[] = "Title";
inline constexpr char kDefaultFolder[] = "DefaultFolder";
inline constexpr char kProgramID[] = "ProgramID";
inline constexpr char kTopMessage[] = "TopMessage";
inline constexpr char kReadme[] = "Readme";
inline constexpr char kRelate[] = "Relate";
inline constexpr char kCopyFile[] = "CopyFile";
inline constexpr char kMakeFolder[] = "MakeFolder";
inline constexpr char kShortCut[] = "ShortCut";
inline constexpr char kRegistry[] = "Registry";
inline constexpr char kIniFile[] = "IniFile";
inline constexpr char kDeleteRegistry[] = "DeleteRegistry";
inline constexpr char kExecuteFile[] = "ExecuteFile";
}  // namespace section

// SETUP.INI: the keys, and the words of numbered keys (Numbered(key::kFile, 3) is "File3").
namespace key {
inline constexpr char kSetupSpeed[] = "SetupSpeed";
inline constexpr char kEnabled[] = "Enabled";
inline constexpr char kUnSetupOption[] = "UnSetupOption";
inline constexpr char kSetup[] = "Setup";
inline constexpr char kUnSetup[] = "UnSetup";
inline constexpr char kUnSetupKey[] = "UnSetupKey";
inline constexpr char kUnSetupDisplay[] = "UnSetupDisplay";
// [Title] values carried into the Uninstall entry under the same names.
inline constexpr char kDisplayIcon[] = "DisplayIcon";
inline constexpr char kDisplayVersion[] = "DisplayVersion";
inline constexpr char kPublisher[] = "Publisher";
inline constexpr char kURLInfoAbout[] = "URLInfoAbout";
inline constexpr char kFolder[] = "Folder";
inline constexpr char kReferRegistry[] = "ReferRegistry";
inline constexpr char kID[] = "ID";
inline constexpr char kMessage[] = "Message";
inline constexpr char kFile[] = "File";
inline constexpr char kTitle[] = "Title";
inline constexpr char kScrollBars[] = "ScrollBars";
inline constexpr char kName[] = "Name";
inline constexpr char kMake[] = "Make";
inline constexpr char kKey[] = "Key";
inline constexpr char kValue[] = "Value";
inline constexpr char kData[] = "Data";
}  // namespace key

inline std::string Numbered(const char* word, int n) { return word + std::to_string(n); }

// Every key of every section, as a checker of scripts needs them.
struct ScriptKey {
  const char* section;
  const char* word;
  bool numbered;  // Word<n>
  // The value may be free text in which " ;" can belong (messages, data, command lines); in any
  // other value a ";" after blanks is a comment written where the format has none.
  bool freeText;
};
inline constexpr ScriptKey kScriptKeys[] = {
    {section::kExtend, key::kSetupSpeed, false, false},
    {section::kExtend, key::kEnabled, false, false},
    {section::kExtend, key::kUnSetupOption, false, false},
    {section::kTitle, key::kSetup, false, false},
    {section::kTitle, key::kUnSetup, false, false},
    {section::kTitle, key::kUnSetupKey, false, false},
    {section::kTitle, key::kUnSetupDisplay, false, false},
    {section::kTitle, key::kDisplayIcon, false, false},
    {section::kTitle, key::kDisplayVersion, false, false},
    {section::kTitle, key::kPublisher, false, false},
    {section::kTitle, key::kURLInfoAbout, false, false},
    {section::kDefaultFolder, key::kFolder, false, false},
    {section::kDefaultFolder, key::kReferRegistry, false, false},
    {section::kProgramID, key::kID, false, false},
    {section::kTopMessage, key::kMessage, true, true},
    {section::kReadme, key::kFile, false, false},
    {section::kReadme, key::kTitle, false, false},
    {section::kReadme, key::kScrollBars, false, false},
    {section::kRelate, key::kName, true, false},
    {section::kRelate, key::kFile, true, true},
    {section::kCopyFile, key::kFile, true, false},
    {section::kMakeFolder, key::kFolder, true, false},
    {section::kShortCut, key::kMake, true, true},
    {section::kShortCut, key::kName, true, false},
    {section::kRegistry, key::kKey, true, false},
    {section::kRegistry, key::kName, true, false},
    {section::kRegistry, key::kValue, true, true},
    {section::kIniFile, key::kData, true, true},
    {section::kDeleteRegistry, key::kKey, true, false},
    {section::kExecuteFile, key::kFile, false, true},
};

// The uninstall record UNSETUP.INI: its own sections and keys. Some names equal the script's
// ("Title", "DeleteRegistry", "ProgramID", "UnSetupOption"), yet they belong to another file,
// so they are listed on their own.
namespace record {
namespace section {
inline constexpr char kInformation[] = "Information";
inline constexpr char kTitle[] = "Title";
inline constexpr char kSetupFolder[] = "SetupFolder";
inline constexpr char kDeleteFolder[] = "DeleteFolder";
inline constexpr char kDeleteFile[] = "DeleteFile";
inline constexpr char kDeleteShortCut[] = "DeleteShortCut";
inline constexpr char kDeleteRegistry[] = "DeleteRegistry";
inline constexpr char kRestoreRelate[] = "RestoreRelate";
inline constexpr char kUnSetupOption[] = "UnSetupOption";
inline constexpr char kUnSetupRegistryKey[] = "UnSetupRegistryKey";
inline constexpr char kProgramID[] = "ProgramID";
}  // namespace section
namespace key {
inline constexpr char kMessage[] = "Message";  // Message<n>
inline constexpr char kUnSetup[] = "UnSetup";
inline constexpr char kFolder[] = "Folder";  // [SetupFolder] Folder; [DeleteFolder] Folder<n>
inline constexpr char kFile[] = "File";      // File<n>
inline constexpr char kKey[] = "Key";        // [UnSetupRegistryKey] Key; the lists' Key<n>
inline constexpr char kCheckBox[] = "CheckBox";
inline constexpr char kID[] = "ID";
}  // namespace key
}  // namespace record

// The program profile VOSET98.INI: a section named by each program ID, holding its setup folder.
namespace programs {
inline constexpr char kFolder[] = "Folder";
}

}  // namespace setup
