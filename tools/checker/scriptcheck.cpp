// The script checker's rules: every place where the installer would quietly skip, ignore or
// misread part of a script.
#include "tools/checker/scriptcheck.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "platform/sys/profile.h"
#include "setup/engine/script_entries.h"
#include "setup/support/MBUtils.h"
#include "setup/support/file_primitives.h"
#include "setup/support/globals.h"
#include "setup/support/path_tokens.h"
#include "setup/support/script_names.h"
#include "setup/support/uIniFile.h"
#include "setup/support/uStrOp.h"
#include "tools/script/script_reading.h"

namespace scriptcheck {
namespace {

using setup::PosNoCase;
namespace sec = setup::section;
namespace key = setup::key;

// Names accepted as path tokens inside parentheses, compared after upper-casing, so "(app)" and
// "(C_dsk)" count as known. Any other three-to-five-letter word in parentheses is reported by
// CheckUnknownTokens unless that call passes it as an extra.
const char* const kPathTokens[] = {"APP", "PRG", "WIN", "SYS", "TMP", "BOO", "SET", "EDR", "SMN",
                                   "STA", "DSK", "SUP", "SEN", "C_SMN", "C_STA", "C_DSK", "C_SUP"};
// Type prefixes that CheckRegistry matches exactly, letter case included. "(str)" or "(STR)" is
// reported as unknown-type, not taken as "(Str)".
const char* const kValueTypes[] = {"(Str)", "(Exp)", "(Int)", "(Dwd)", "(Bin)"};

// The cast to unsigned char keeps bytes of 0x80 and above out of the negative range, where
// std::toupper has undefined behaviour.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool EqualsNoCase(const std::string& a, const std::string& b) { return Upper(a) == Upper(b); }

// Accepts one optional sign followed by at least one digit and nothing else. "" and "+" give
// false, "-12" gives true, and " 12" or "0x10" give false. The size of the number is not checked.
bool IsDecimalInteger(const std::string& s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// Words in parentheses such as "(Abc)" or "(C_Dsk)", found on character boundaries.
std::vector<std::string> ParenWords(const std::string& text) {
  // Each accepted word is kept once for every time it occurs, in text order. CheckUnknownTokens
  // removes the duplicates.
  std::vector<std::string> words;
  // The index moves by whole characters through setup::NextChar, so a '(' or ')' byte inside a
  // double-byte character never starts or ends a word.
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '(') {
      size_t j = i + 1;
      // The scan stops after at most six letters or underscores. With "(C_Dsk)", j stops on ')'
      // with len 5 and the word is taken. With "(Program)", the scan stops on the 'r' at len 6,
      // which is not ')', so the text is skipped.
      while (j < text.size() && j - i <= 6 &&
             (std::isalpha(static_cast<unsigned char>(text[j])) || text[j] == '_'))
        ++j;
      size_t len = j - i - 1;
      // A word needs three to five characters, must start with a letter and must be closed by ')'.
      // "(12)", "(_Ab)" and "(Ab)" are all rejected.
      if (j < text.size() && text[j] == ')' && len >= 3 && len <= 5 &&
          std::isalpha(static_cast<unsigned char>(text[i + 1]))) {
        words.push_back(text.substr(i + 1, len));
        // After a match the scan resumes past the ')'. After a failed '(' it moves on by one
        // character only, so "((App)" still yields "App".
        i = j + 1;
        continue;
      }
    }
    i = setup::NextChar(text, i);
  }
  return words;
}

// A key name split into its word and the decimal digits that end it.
struct NumberedKey {
  std::string word;
  std::string digits;
};

// "File12" -> {"File", "12"}; keys without a trailing number give empty digits.
NumberedKey SplitKey(const std::string& key) {
  // Digits are peeled off from the end, leading zeros included. "File012" gives {"File", "012"}
  // and "12" gives {"", "12"}.
  size_t p = key.size();
  while (p > 0 && std::isdigit(static_cast<unsigned char>(key[p - 1]))) --p;
  return {key.substr(0, p), key.substr(p)};
}

// Levenshtein distance kept in a single row. Before row[j] is overwritten it holds the previous
// row's value, and diagonal carries that row's j-1 cell. "Makee" against "Make" gives 1; "Fiel"
// against "File" gives 2, because a swap counts as two substitutions.
std::size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      // The cheapest of a deletion, an insertion, or a substitution (free when the two bytes
      // match).
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The known name nearest to a misspelt one, letter case aside.
std::string Nearest(const std::string& name, const std::vector<std::string>& known) {
  // bestDistance starts at npos, so the first candidate is always taken. Because the test is
  // strict, a tie keeps the earlier candidate, and an empty list returns "".
  std::string best;
  std::size_t bestDistance = std::string::npos;
  for (const std::string& k : known) {
    const std::size_t d = EditDistance(Upper(name), Upper(k));
    if (d < bestDistance) bestDistance = d, best = k;
  }
  return best;
}

// Section names in the order they first appear in setup::kScriptKeys, each one once. This is the
// list that unknown sections and their nearest match are drawn from.
std::vector<std::string> KnownSections() {
  std::vector<std::string> out;
  for (const setup::ScriptKey& k : setup::kScriptKeys)
    if (std::find(out.begin(), out.end(), k.section) == out.end()) out.push_back(k.section);
  return out;
}

// One line of the script as the profile engine splits it: a section header or a key line.
struct ScriptLine {
  // The 1-based physical line, counted across comments and blank lines as well.
  int number = 0;
  // True for a "[...]" line. Such a line leaves key and value empty.
  bool header = false;
  std::string section;  // the header's name, or the section the key line stands in
  // Trimmed text before the first '='. Later '=' characters stay in value.
  std::string key;
  std::string value;
};

// Only space and tab. CheckTrailingComment uses this to tell a separated ";" from one glued to the
// text.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// What the profile engine trims: control characters 9 to 13, ^Z and the blank.
bool IsProfileSpace(char c) { return (c >= 0x09 && c <= 0x0D) || c == 0x1A || c == ' '; }

// Removes profile spaces from both ends. This also drops the '\r' of CRLF line ends, since 0x0D is
// in that range.
std::string Trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsProfileSpace(s[b])) ++b;
  while (e > b && IsProfileSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// The last "]" that is a character of its own, not the second byte of a double-byte one.
std::size_t LastCloseBracket(const std::string& line) {
  // Walks by whole characters, so a ']' trail byte of a double-byte character is skipped and never
  // recorded.
  std::size_t found = std::string::npos;
  for (std::size_t i = 0; i < line.size(); i = setup::NextChar(line, i))
    if (line[i] == ']') found = i;
  return found;
}

// Header and key lines with their numbers (whole-line comments and blank lines left out).
std::vector<ScriptLine> SplitLines(const std::string& bytes) {
  // Lines are cut at '\n'. The section name carries over to every following key line until the
  // next header, and key lines before any header get the section "".
  std::vector<ScriptLine> out;
  std::string section;
  int number = 0;
  for (std::size_t pos = 0; pos < bytes.size();) {
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) end = bytes.size();
    const std::string line = Trim(bytes.substr(pos, end - pos));
    // After the last line pos passes bytes.size() and the loop ends. A trailing '\n' therefore
    // adds no empty line.
    pos = end + 1;
    ++number;
    // Comment and blank lines are dropped but still counted, so later numbers match the file as
    // shown in an editor.
    if (line.empty() || line[0] == ';') continue;
    ScriptLine l;
    l.number = number;
    const std::size_t close = LastCloseBracket(line);
    // A header must start with '[' and contain a ']'. The name is the text up to the last ']', so
    // "[A]]" gives "A]", and "[A" without ']' is treated as a key line.
    if (line[0] == '[' && close != std::string::npos && close > 0) {
      l.header = true;
      section = Trim(line.substr(1, close - 1));
      l.section = section;
    } else {
      const std::size_t eq = line.find('=');
      // A line with neither a header form nor an '=' is dropped without a finding.
      if (eq == std::string::npos) continue;
      l.section = section;
      l.key = Trim(line.substr(0, eq));
      l.value = Trim(line.substr(eq + 1));
    }
    out.push_back(std::move(l));
  }
  return out;
}

// A whole UTF-8 multi-byte sequence at i: its length, or 0.
std::size_t Utf8Sequence(const std::string& s, std::size_t i) {
  // Reads byte k of s as unsigned.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  // Lead bytes 0xC2–0xDF, 0xE0–0xEF and 0xF0–0xF4 start sequences of 2, 3 and 4 bytes. 0x80–0xC1
  // and 0xF5 and above cannot start one and give 0.
  const std::size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  // A sequence cut off by the end of the text is not counted.
  if (n == 0 || i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  if (c == 0xE0 && byte(i + 1) < 0xA0) return 0;   // overlong
  if (c == 0xED && byte(i + 1) >= 0xA0) return 0;  // surrogate
  // Lead 0xF0 with a second byte below 0x90 is an overlong form.
  if (c == 0xF0 && byte(i + 1) < 0x90) return 0;
  // Lead 0xF4 with a second byte of 0x90 or more lies above U+10FFFF.
  if (c == 0xF4 && byte(i + 1) >= 0x90) return 0;
  return n;
}

// The line (from 1) of the first UTF-8 multi-byte character when the whole text is UTF-8 with at
// least one of them and not sensible as CP932; 0 otherwise. Japanese in UTF-8 always takes three
// bytes a character; CP932 text whose every non-ASCII byte is a half-width katakana (0xA1 to 0xDF)
// may happen to be valid UTF-8 too, and is taken as what it is.
int Utf8TextLine(const std::string& s) {
  // firstLine stays 0 until the first multi-byte sequence. line counts '\n' characters seen so
  // far.
  int firstLine = 0, line = 1;
  bool onlyKana = true;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      if (c == '\n') ++line;
      ++i;
      continue;
    }
    const std::size_t n = Utf8Sequence(s, i);
    // One byte of 0x80 or above that does not start a valid sequence rules out UTF-8 for the whole
    // text.
    if (n == 0) return 0;
    for (std::size_t k = 0; k < n; ++k) {
      const unsigned char b = static_cast<unsigned char>(s[i + k]);
      // Lead bytes and trail bytes are both tested. 0xC2 0xB1 is valid UTF-8 and both bytes lie in
      // 0xA1–0xDF, so text made only of such pairs returns 0. Any three-byte sequence has a lead
      // of 0xE0 or above and clears onlyKana.
      onlyKana = onlyKana && b >= 0xA1 && b <= 0xDF;
    }
    if (firstLine == 0) firstLine = line;
    i += n;
  }
  return onlyKana ? 0 : firstLine;
}

// Runs every rule over one script and collects its findings in out_.
class Checker {
 public:
  // folder_ is the script path up to and including its last '\\', or empty when there is none.
  // Building a Checker writes the example folders into the global setup::G().folders. That table
  // then serves every later expansion of path tokens, including those in other Checker instances.
  explicit Checker(const Input& input) : in_(input) {
    folder_ = input.scriptPath.substr(0, input.scriptPath.find_last_of('\\') + 1);
    FillFolderTable();
  }

  // Meant to be called once, since out_ is moved out at the end. lines_ must exist before the
  // first rule, because CheckEncoding and CheckNames report through it. CheckCopyFiles must run
  // before CheckExecuteFile and CheckAppsEntry, which compare against the installed_ list it
  // fills. The status returned by readFile is not checked.
  std::vector<Finding> Run() {
    setup::Sys().files.readFile(in_.scriptPath, bytes_);
    lines_ = SplitLines(bytes_);
    CheckEncoding();
    CheckNames();
    CheckHeader();
    CheckReadme();
    CheckNumberedLists();
    CheckCopyFiles();
    CheckMakeFolders();
    CheckShortcuts();
    CheckRegistry();
    CheckDeleteRegistry();
    CheckRelate();
    CheckExecuteFile();
    CheckAppsEntry();
    return std::move(out_);
  }

 private:
  // The value as setup's own profile reader returns it, or def when the key is absent.
  std::string Read(const std::string& section, const std::string& key, const std::string& def = "") {
    return setup::ReadProfileValue(section, key, def, in_.scriptPath);
  }
  // Tells a key that is written but empty apart from one that is missing. Read alone cannot.
  bool Present(const std::string& section, const std::string& key) {
    return setup::Sys().profiles.contains(in_.scriptPath, section, key);
  }
  // The finding is placed on the key's line. It gets 0 when the key is not written in the script,
  // as with a value that comes from a default.
  void Add(const std::string& section, const std::string& key, const std::string& code, std::string ja,
           std::string en) {
    AddAt(LineOf(section, key), section, key, code, std::move(ja), std::move(en));
  }
  void AddAt(int line, const std::string& section, const std::string& key, const std::string& code, std::string ja,
             std::string en) {
    // The order of the initialiser is section, key, code, Japanese text, English text, line.
    out_.push_back({section, key, code, std::move(ja), std::move(en), line});
  }

  // Where the installer finds the key (the section's header for key ""): its first line; 0 when
  // it is not written.
  int LineOf(const std::string& section, const std::string& key) const {
    // Matching is case-insensitive. When a section is written twice, the first header wins, and
    // the first matching key line in any of its blocks wins.
    int headerLine = 0;
    for (const ScriptLine& l : lines_) {
      if (!EqualsNoCase(l.section, section)) continue;
      if (l.header && headerLine == 0) headerLine = l.number;
      if (!l.header && !key.empty() && EqualsNoCase(l.key, key)) return l.number;
    }
    return key.empty() ? headerLine : 0;
  }

  // The installer reads code page 932: a script saved as UTF-8 shows garbled texts everywhere.
  void CheckEncoding() {
    // rfind at position 0 asks whether bytes_ starts with the UTF-8 byte-order mark. The early
    // return means such a file gets the BOM finding only, never a second utf8 finding.
    if (bytes_.rfind("\xEF\xBB\xBF", 0) == 0) {
      AddAt(1, "", "", "utf8-bom",
            "スクリプトが UTF-8 (BOM 付き)で保存されています．先頭の BOM のため最初の節の見出しが読まれず，"
            "日本語も文字化けします．シフト JIS (BOM なし)で保存し直してください．",
            "The script is saved as UTF-8 with a byte-order mark: the mark hides the first section's header, "
            "and every Japanese text comes out garbled. Save it as Shift-JIS, without a byte-order mark.");
      return;
    }
    // The finding points at the line of the first multi-byte character found by Utf8TextLine.
    if (const int line = Utf8TextLine(bytes_))
      AddAt(line, "", "", "utf8",
            "スクリプトが UTF-8 で保存されています．セットアップはシフト JIS として読むため，タイトル・メッセージ・"
            "登録名などが文字化けします．シフト JIS で保存し直してください．",
            "The script is saved as UTF-8, but setup reads Shift-JIS (code page 932): titles, messages and the "
            "names it registers come out garbled. Save it as Shift-JIS.");
  }

  // Section and key names the installer does not know are never read; a ";" after blanks in a
  // value is read as part of it.
  void CheckNames() {
    const std::vector<std::string> sections = KnownSections();
    // Holds upper-cased names, so each unknown section is reported once, at its first header,
    // whatever its case.
    std::set<std::string> reported;
    for (const ScriptLine& l : lines_) {
      const auto known = std::find_if(sections.begin(), sections.end(),
                                      [&](const std::string& k) { return EqualsNoCase(k, l.section); });
      if (known == sections.end()) {
        // Key lines under an unknown section, and key lines before any header, are passed over
        // without a finding. The section is already reported, or has no header.
        if (l.header && !l.section.empty() && reported.insert(Upper(l.section)).second) {
          const std::string nearest = Nearest(l.section, sections);
          AddAt(l.number, l.section, "", "unknown-section",
                "[" + l.section + "] という節はないため，この節は読まれません．[" + nearest +
                    "] のことなら，そう書き直してください．",
                "There is no section [" + l.section + "]: setup never reads it. Did you mean [" + nearest + "]?");
        }
        continue;
      }
      // A known section's header needs nothing more.
      if (l.header) continue;
      const setup::ScriptKey* entry = KnownKey(*known, l.key);
      if (!entry) {
        std::vector<std::string> candidates;
        // Candidates carry the line's own number, so "Fiel3" is measured against "File3". A line
        // with no number is measured against number 1.
        const std::string digits = SplitKey(l.key).digits;
        for (const setup::ScriptKey& k : setup::kScriptKeys)
          if (k.section == *known) candidates.push_back(k.word + (k.numbered ? (digits.empty() ? "1" : digits) : ""));
        const std::string nearest = Nearest(l.key, candidates);
        AddAt(l.number, *known, l.key, "unknown-key",
              "[" + *known + "] に " + l.key + " というキーはないため，この行は読まれません．" + nearest +
                  " のことなら，そう書き直してください．",
              "[" + *known + "] has no key " + l.key + ": setup never reads this line. Did you mean " + nearest + "?");
        continue;
      }
      // For keys marked freeText, a ';' is ordinary text and no finding is made.
      if (!entry->freeText) CheckTrailingComment(l);
    }
  }

  // A numbered key matches only when it has digits and its word part matches, so a bare "File"
  // does not match a numbered File entry. An unnumbered entry must match the whole key. Letter
  // case is ignored for the key but not for the section.
  const setup::ScriptKey* KnownKey(const std::string& section, const std::string& key) const {
    const NumberedKey k = SplitKey(key);
    for (const setup::ScriptKey& known : setup::kScriptKeys) {
      if (known.section != section) continue;
      if (known.numbered ? !k.digits.empty() && EqualsNoCase(known.word, k.word) : EqualsNoCase(known.word, key))
        return &known;
    }
    return nullptr;
  }

  // The format has only whole-line comments.
  void CheckTrailingComment(const ScriptLine& l) {
    // The search starts at 1 and needs a space or tab before the ';'. A value starting with ';',
    // or "a;b", is not reported. Only the first such ';' gives a finding.
    for (std::size_t i = 1; i < l.value.size(); i = setup::NextChar(l.value, i)) {
      if (l.value[i] != ';' || !IsBlank(l.value[i - 1])) continue;
      const std::string comment = l.value.substr(i);
      AddAt(l.number, l.section, l.key, "trailing-comment",
            "「" + comment +
                "」はコメントにならず，値の一部として読まれます．コメントは ; で始まる別の行に書いてください．",
            "\"" + comment +
                "\" is not a comment: it is read as part of the value. Write comments on lines of their "
                "own that start with \";\".");
      return;
    }
  }

  // Example folders, so that expanded paths can be compared with each other.
  void FillFolderTable() {
    // The table is shared global state that setup::ExpandPathTokens reads. Every token therefore
    // expands to one of these fixed paths, and kApp marks what lies inside the setup folder.
    auto& f = setup::G().folders;
    f.AppFolder = kApp;
    f.ProgramFilesFolder = "C:\\Program Files\\";
    f.WindowsFolder = "C:\\WINDOWS\\";
    f.SystemFolder = "C:\\WINDOWS\\SYSTEM32\\";
    f.TempFolder = "C:\\WINDOWS\\TEMP\\";
    f.BootDrive = "C:\\";
    f.SetupDrive = "C:\\";
    // The drive of the script's folder: "D:\\Disk1\\" gives "D:\\".
    f.SourceDrive = folder_.size() >= 2 ? folder_.substr(0, 2) + "\\" : "\\";
    f.StartMenuFolder = "C:\\WINDOWS\\Start Menu\\";
    f.ProgramsFolder = "C:\\WINDOWS\\Start Menu\\Programs\\";
    f.DesktopFolder = "C:\\WINDOWS\\Desktop\\";
    f.StartupFolder = "C:\\WINDOWS\\Start Menu\\Programs\\StartUp\\";
    f.SendToFolder = "C:\\WINDOWS\\SendTo\\";
    // The all-users folders equal the per-user ones, so tokens of either kind compare as the same
    // path.
    f.CommonStartMenuFolder = f.StartMenuFolder;
    f.CommonProgramsFolder = f.ProgramsFolder;
    f.CommonDesktopFolder = f.DesktopFolder;
    f.CommonStartupFolder = f.StartupFolder;
  }

  // The checks loop n from 1 while n < end, so end is the number of the first empty or missing
  // ender key in the section.
  int ListEnd(const std::string& section, const std::string& word) {
    return scripttools::ListEnd(in_.scriptPath, section, word);
  }

  // Names in extra must be upper case. The reported set limits each unknown word to one finding
  // per value.
  void CheckUnknownTokens(const std::string& section, const std::string& key, const std::string& raw,
                          const std::set<std::string>& extra) {
    std::set<std::string> reported;
    for (const std::string& w : ParenWords(raw)) {
      std::string u = Upper(w);
      if (std::find(std::begin(kPathTokens), std::end(kPathTokens), u) != std::end(kPathTokens)) continue;
      if (extra.count(u) || !reported.insert(u).second) continue;
      Add(section, key, "unknown-token",
          "(" + w + ") はパス・トークンではありません．置き換えられずにそのまま残ります．",
          "(" + w + ") is not a path token; it stays in the text unchanged.");
    }
  }

  void CheckHeader() {
    // A missing SetupSpeed passes. A SetupSpeed that is written but empty fails IsDecimalInteger
    // and is reported.
    if (Present(sec::kExtend, key::kSetupSpeed) && !IsDecimalInteger(Read(sec::kExtend, key::kSetupSpeed)))
      Add(sec::kExtend, key::kSetupSpeed, "setup-speed",
          "SetupSpeed が 10 進の整数ではないため，セットアップを開始できません．",
          "SetupSpeed is not a decimal integer: setup cannot start.");
    std::string enabled = Read(sec::kExtend, key::kEnabled);
    // Only "False" in exactly this case locks the choices. "false" or "FALSE" is reported, while
    // other words such as "True" are not.
    if (enabled != "False" && EqualsNoCase(enabled, "False"))
      Add(sec::kExtend, key::kEnabled, "enabled-case",
          "\"" + enabled + "\" では選択は固定されません．固定するには False と書いてください．",
          "\"" + enabled + "\" does not lock the choices; only \"False\" does.");
    std::string option = Read(sec::kExtend, key::kUnSetupOption);
    if (!option.empty() && option != "DeleteAll") {
      // Four flags means at least seven characters with commas at positions 1, 3 and 5, as in
      // "1,0,0,0". "deleteall" in any other case is reported.
      bool fourFlags = option.size() >= 7 && option[1] == ',' && option[3] == ',' && option[5] == ',';
      if (EqualsNoCase(option, "DeleteAll") || !fourFlags)
        Add(sec::kExtend, key::kUnSetupOption, "unsetup-option",
            "UnSetupOption は DeleteAll (この綴り)か 1,0,0,0 の形で書いてください．",
            "UnSetupOption must be exactly \"DeleteAll\" or four flags such as 1,0,0,0.");
    }
    CheckUnknownTokens(sec::kDefaultFolder, key::kFolder, Read(sec::kDefaultFolder, key::kFolder), {});
  }

  void CheckReadme() {
    std::string file = Read(sec::kReadme, key::kFile);
    if (!file.empty()) {
      // The read-me file is looked up relative to the script's folder.
      std::string path = folder_ + setup::RemovePathDelimiter(file, "T");
      if (!setup::FileExists(path))
        Add(sec::kReadme, key::kFile, "missing-readme",
            file + " がありません．お読みくださいのページは表示されません．",
            file + " is missing: the read-me page is not shown.");
    }
    // The default makes a missing key pass. The three accepted words must match exactly, letter
    // case included.
    std::string bars = Read(sec::kReadme, key::kScrollBars, "ssVertical");
    if (bars != "ssVertical" && bars != "ssHorizontal" && bars != "ssBoth")
      Add(sec::kReadme, key::kScrollBars, "scrollbars",
          "ScrollBars の値 \"" + bars + "\" は使われず，縦スクロールバーになります．",
          "ScrollBars \"" + bars + "\" is not recognised; the vertical bar is used.");
  }

  // Keys that the installer never reads: numbers after the end of a list, leading zeros,
  // [TopMessage] beyond 5 and [Relate] beyond 20.
  void CheckNumberedLists() {
    // One numbered list, with the rule that decides how far the installer reads it.
    struct List {
      const char* section;
      const char* ender;  // the key whose first empty value ends the list
      std::vector<std::string> words;
      int fixedLast;  // lists read up to a fixed number instead (0: read until the end)
    };
    // [TopMessage] and [Relate] have no ender key and are bounded only by fixedLast.
    const List lists[] = {
        {sec::kCopyFile, key::kFile, {key::kFile}, 0},
        {sec::kMakeFolder, key::kFolder, {key::kFolder}, 0},
        {sec::kShortCut, key::kMake, {key::kMake, key::kName}, 0},
        {sec::kRegistry, key::kValue, {key::kKey, key::kName, key::kValue}, 0},
        {sec::kIniFile, key::kData, {key::kData}, 0},
        {sec::kDeleteRegistry, key::kKey, {key::kKey}, 0},
        {sec::kTopMessage, "", {key::kMessage}, 5},
        {sec::kRelate, "", {key::kName, key::kFile}, 20},
    };
    for (const List& list : lists) {
      // With fixedLast the limit is fixedLast + 1, so Message5 still passes and Message6 is
      // reported. Otherwise it is the first empty ender. With File1–File3 set, File4 empty and
      // File6 set, end is 4 and File6 is reported as a gap at File4.
      int end = list.fixedLast ? list.fixedLast + 1 : ListEnd(list.section, list.ender);
      // Every key actually written in the section, which includes numbers the list never reaches.
      for (const std::string& key : setup::Sys().profiles.keyNames(in_.scriptPath, list.section)) {
        NumberedKey k = SplitKey(key);
        bool known = std::any_of(list.words.begin(), list.words.end(),
                                 [&](const std::string& w) { return EqualsNoCase(w, k.word); });
        // Keys outside the list's words, keys without a number, and keys with empty values give no
        // finding.
        if (!known || k.digits.empty() || Read(list.section, key).empty()) continue;
        // "File01" is never the key the installer asks for, which is "File1". The same holds for
        // "File0".
        if (k.digits[0] == '0') {
          Add(list.section, key, "leading-zero", key + " は番号が 0 で始まるため読まれません．",
              key + " is never read: numbers are written without leading zeros.");
          continue;
        }
        // Numbers of more than six digits are taken as 1000000, which keeps std::stol in range.
        long n = k.digits.size() > 6 ? 1000000 : std::stol(k.digits);
        if (n < end) continue;
        if (list.fixedLast)
          Add(list.section, key, "beyond-last",
              key + " は読まれません(" + std::to_string(list.fixedLast) + " までです)．",
              key + " is never read: the section stops at " + std::to_string(list.fixedLast) + ".");
        else
          Add(list.section, key, "gap",
              key + " は読まれません．" + std::string(list.ender) + std::to_string(end) +
                  " が空か無いため，そこで一覧が終わります．",
              key + " is never read: the list ends at " + list.ender + std::to_string(end) +
                  ", which is empty or missing.");
      }
    }
  }

  void CheckCopyFiles() {
    // Collects the entries whose disk has no folder, for the single summary finding at the end.
    struct {
      std::string key;  // the first entry not checked
      size_t firstDisk = 0, lastDisk = 0;
      int count = 0;
    } unchecked;
    for (const scripttools::ScriptCopyEntry& e : scripttools::ReadCopyEntries(in_.scriptPath)) {
      const std::string& key = e.key;
      CheckUnknownTokens(sec::kCopyFile, key, e.raw, {"DCH"});
      // PosNoCase returns a 1-based position, or 0 when the text is absent. "(DCH)" at the start
      // gives dch-case, and "(Dch)" anywhere else gives dch-position.
      int marker = PosNoCase("(Dch)", e.expanded);
      if (marker == 1 && e.expanded.compare(0, 5, "(Dch)") != 0)
        Add(sec::kCopyFile, key, "dch-case",
            e.expanded.substr(0, 5) + " は (Dch) と書かないとディスク交換の目印になりません．パスの一部になります．",
            e.expanded.substr(0, 5) + " must be written \"(Dch)\" to mark a disk change; as it is, it becomes part of the path.");
      else if (marker > 1)
        Add(sec::kCopyFile, key, "dch-position", "(Dch) は値の先頭に書いてください．",
            "(Dch) must stand at the very start of the entry.");
      CheckFlags(key, e.entry.flags);
      // Upper-cased target paths in copy order, duplicates kept. CheckExecuteFile and
      // CheckAppsEntry search this list.
      installed_.push_back(Upper(e.entry.target));
      // Entries with no source name take no part in the disk and source checks.
      if (e.entry.sourceName.empty()) continue;
      const size_t disk = static_cast<size_t>(e.disk);
      std::string diskFolder;
      // Disk 1 is the script's own folder. Disk n from 2 upward is in_.disks[n - 2], so "--disk A
      // --disk B" names disk 2 as A and disk 3 as B.
      if (disk == 1) {
        diskFolder = folder_;
      } else if (disk - 2 < in_.disks.size()) {
        diskFolder = in_.disks[disk - 2];
      }
      // This runs before the folder test, so a name read from two disks is reported even when
      // neither disk's folder is given.
      CheckFolderCopy(key, e.entry.sourceName, disk, diskFolder);
      if (diskFolder.empty()) {  // a disk the command line does not name
        // Keeps the key and disk of the first unchecked entry. Later entries only raise the count
        // and lastDisk.
        if (unchecked.count == 0) unchecked.key = key, unchecked.firstDisk = disk;
        ++unchecked.count;
        unchecked.lastDisk = std::max(unchecked.lastDisk, disk);
        continue;
      }
      if (!setup::FileExists(diskFolder + e.entry.sourceName))
        Add(sec::kCopyFile, key, "missing-source",
            std::to_string(disk) + "枚目のディスクに " + e.entry.sourceName + " がありません．",
            e.entry.sourceName + " is missing from disk " + std::to_string(disk) + ".");
    }
    if (unchecked.count == 0) return;
    // Silence here would read as "no problems found" while a later disk may lack its files.
    const std::string first = std::to_string(unchecked.firstDisk), last = std::to_string(unchecked.lastDisk);
    const bool one = unchecked.firstDisk == unchecked.lastDisk;
    const std::string count = std::to_string(unchecked.count);
    // One finding placed on the first unchecked entry's line. For five files on disks 3 and 4 it
    // says "The 5 files of disk 3 to 4 were not checked".
    Add(sec::kCopyFile, unchecked.key, "unchecked-disk",
        (one ? first + " 枚目" : first + " 枚目から " + last + " 枚目まで") + "のディスクのファイル(" + count +
            " 個)は確かめていません．--disk でそのディスクのフォルダを順に指定してください．",
        (unchecked.count == 1 ? std::string("The file") : "The " + count + " files") + " of disk " +
            (one ? first : first + " to " + last) + (unchecked.count == 1 ? " was" : " were") +
            " not checked: name the folder of each later disk with --disk, in order.");
  }

  // An unattended install answers the disk question itself: the later disks' files must lie beside
  // the first's, in one folder copy of the medium. A name read from two disks can be there once
  // only, unless both disks hold the same bytes.
  void CheckFolderCopy(const std::string& key, const std::string& sourceName, size_t disk, const std::string& folder) {
    // Names are compared upper-cased, matching a file system that ignores letter case.
    const std::string name = Upper(sourceName);
    // The first disk that reads a name is kept. Later disks are compared with it, never with each
    // other, so every later disk that differs gets its own finding.
    auto [it, fresh] = sources_.try_emplace(name, Source{disk, folder});
    // A name read again from the same disk is no conflict.
    if (fresh || it->second.disk == disk) return;
    std::string mine, theirs;
    // The copies count as the same only when both folders are known, both reads return 0 and the
    // bytes are equal. An unnamed disk therefore always produces the finding.
    const bool same = !folder.empty() && !it->second.folder.empty() &&
                      setup::Sys().files.readFile(folder + sourceName, mine) == 0 &&
                      setup::Sys().files.readFile(it->second.folder + sourceName, theirs) == 0 && mine == theirs;
    if (same) return;
    Add(sec::kCopyFile, key, "unattended-disk",
        std::to_string(it->second.disk) + "枚目と " + std::to_string(disk) + "枚目のディスクの " + sourceName +
            " は，メディアを一つのフォルダにコピーすると一つしか置けないため，利用者のいないインストール(/SILENT，/VERYSILENT)では正しく入りません．",
        sourceName + " is read from disk " + std::to_string(it->second.disk) + " and from disk " + std::to_string(disk) +
            ": a folder copy of the medium holds only one of them, so an unattended install (/SILENT, /VERYSILENT) "
            "installs the wrong one.");
  }

  // The uninstaller sees only the comma and the four characters after it.
  void CheckFlags(const std::string& key, const std::string& flags) {
    // Flags of five characters or fewer are read whole.
    if (flags.size() <= 5) return;
    std::string unseen = flags.substr(5);
    for (const char* flag : {"/S", "/C", "/L", "/F"}) {
      // A flag is reported only when it appears after the fifth character and not within the first
      // five. In ",/S/C/L" the uninstaller sees ",/S/C", so "/L" is reported.
      if (PosNoCase(flag, unseen) > 0 && PosNoCase(flag, flags.substr(0, 5)) == 0)
        Add(sec::kCopyFile, key, "flag-unseen",
            std::string(flag) + " はアンインストール時に読まれません(先頭の 2 つのフラグだけが有効です)．",
            std::string(flag) + " is not seen by the uninstaller, which reads only the first two flags.");
    }
  }

  void CheckMakeFolders() {
    int end = ListEnd(sec::kMakeFolder, key::kFolder);
    // The setup folder counts as made from the start. Each folder in the list is added after it is
    // checked, so only earlier entries can supply a parent.
    std::set<std::string> made = {Upper(kApp)};
    for (int n = 1; n < end; ++n) {
      std::string key = key::kFolder + std::to_string(n);
      std::string raw = Read(sec::kMakeFolder, key);
      CheckUnknownTokens(sec::kMakeFolder, key, raw, {});
      std::string folder = setup::ExpandPathTokens(setup::AddPathDelimiter(raw, "B"));
      // The folder's parent with a trailing '\\'. If "(App)Data\\Sub" is listed before
      // "(App)Data", its parent "C:\\Program Files\\Setup\\Data\\" is not yet in made.
      std::string parent = setup::PathFolderPart(setup::RemovePathDelimiter(folder, "B")) + "\\";
      // The setup folder itself exists by then (listing it records it for removal), so only the
      // folders below it depend on the list's order.
      bool insideApp = Upper(folder).rfind(Upper(kApp), 0) == 0 && Upper(folder) != Upper(kApp);
      if (insideApp && !made.count(Upper(parent)))
        Add(sec::kMakeFolder, key, "parent-missing", parent + " はこの一覧で先に作られていないため，作成に失敗します．",
            "Its parent " + parent + " is not created earlier in the list, so creating it fails.");
      made.insert(Upper(folder));
    }
  }

  void CheckShortcuts() {
    int end = ListEnd(sec::kShortCut, key::kMake);
    for (int n = 1; n < end; ++n) {
      std::string key = key::kName + std::to_string(n);
      // A missing NameN is read as "Default" before its kind is judged, as the installer does.
      std::string name = Read(sec::kShortCut, key, "Default");
      CheckUnknownTokens(sec::kShortCut, key::kMake + std::to_string(n),
                         Read(sec::kShortCut, key::kMake + std::to_string(n)), {});
      CheckUnknownTokens(sec::kShortCut, key, name, {});
      if (setup::ShortcutKindOf(name) == setup::ShortcutKind::Always)
        Add(sec::kShortCut, key, "shortcut-always",
            "このショートカットはどのチェックボックスにも関係なく，常に作成されます．",
            "No check box controls this shortcut: it is always made.");
    }
  }

  void CheckRegistryRoot(const std::string& section, const std::string& key, const std::string& value) {
    // Only values that open with a seven-character parenthesised word are judged.
    // "(Machine)Software" has no ')' at position 6 and is passed over.
    if (value.size() < 7 || value[0] != '(' || value[6] != ')') return;
    std::string token = value.substr(0, 7);
    for (const char* known : {"(Class)", "(Local)", "(Users)", "(Cuser)"})
      if (token == known) return;
    Add(section, key, "unknown-root",
        token + " はルートとして認識されず，HKEY_CURRENT_USER になります．",
        token + " is not a known root; the key goes under HKEY_CURRENT_USER.");
  }

  void CheckRegistry() {
    int end = ListEnd(sec::kRegistry, key::kValue);
    for (int n = 1; n < end; ++n) {
      std::string num = std::to_string(n);
      CheckRegistryRoot(sec::kRegistry, key::kKey + num, Read(sec::kRegistry, key::kKey + num));
      std::string raw = Read(sec::kRegistry, key::kValue + num);
      // (Pdd) and the five type names are allowed in values on top of the path tokens.
      CheckUnknownTokens(sec::kRegistry, key::kValue + num, raw, {"PDD", "STR", "EXP", "INT", "DWD", "BIN"});
      // (Pdd) is removed and the tokens expanded before the type prefix is read, so the type must
      // still stand first after expansion.
      std::string value = setup::ExpandPathTokens(setup::ReplaceToken(raw, "(Pdd)", ""));
      // A value without a five-character "(xxx)" prefix has no type to check.
      if (value.size() < 5 || value[0] != '(' || value[4] != ')') continue;
      std::string type = value.substr(0, 5), data = value.substr(5);
      bool known = std::find_if(std::begin(kValueTypes), std::end(kValueTypes),
                                [&](const char* t) { return type == t; }) != std::end(kValueTypes);
      if (!known) {
        Add(sec::kRegistry, key::kValue + num, "unknown-type",
            type + " は型として認識されず，値全体が文字列として書き込まれます．",
            type + " is not a value type; the whole value is written as a string.");
      } else if ((type == "(Int)" || type == "(Dwd)") && !IsDecimalInteger(data)) {
        Add(sec::kRegistry, key::kValue + num, "not-a-number",
            "\"" + data + "\" は数値ではないため 0 が書き込まれます．", "\"" + data + "\" is no number: 0 is written.");
      } else if (type == "(Bin)") {
        std::string bytes;
        if (!setup::ParseBinaryData(data, bytes))
          Add(sec::kRegistry, key::kValue + num, "bad-binary", "(Bin) のデータは 16 進 2 桁ずつで書いてください．",
              "(Bin) data must be hexadecimal byte pairs.");
      }
    }
  }

  void CheckDeleteRegistry() {
    int end = ListEnd(sec::kDeleteRegistry, key::kKey);
    for (int n = 1; n < end; ++n)
      CheckRegistryRoot(sec::kDeleteRegistry, key::kKey + std::to_string(n),
                        Read(sec::kDeleteRegistry, key::kKey + std::to_string(n)));
  }

  void CheckRelate() {
    // Every number from 1 to 20 is read, whatever gaps lie between them.
    for (int n = 1; n <= 20; ++n) {
      std::string num = std::to_string(n);
      std::string name = Read(sec::kRelate, key::kName + num), file = Read(sec::kRelate, key::kFile + num);
      if (name.empty() && file.empty()) continue;
      if (name.empty() || file.empty()) {
        // The finding is placed on whichever key is written, so it has a line.
        Add(sec::kRelate, (name.empty() ? key::kFile : key::kName) + num, "relate-half",
            key::kName + num + " と File" + num + " の片方しかないため，この関連付けは行われません．",
            "Only one of Name" + num + " and File" + num + " is set: the association is not made.");
        continue;
      }
      CheckUnknownTokens(sec::kRelate, key::kFile + num, file, {});
      int commas = 0;
      // Commas are counted by cutting the text after each one. "open,(App)a.exe,0" has two commas
      // and passes, while "open,a.exe" has one and is reported.
      for (std::string rest = file; PosNoCase(",", rest) > 0; ++commas) rest = setup::AfterComma(rest);
      if (commas < 2)
        Add(sec::kRelate, key::kFile + num, "relate-fields",
            key::kFile + num + " は「動詞,プログラム,アイコン番号」の形で書いてください．",
            key::kFile + num + " needs at least verb,program,icon index.");
    }
  }

  void CheckExecuteFile() {
    std::string raw = Read(sec::kExecuteFile, key::kFile);
    // Exactly "WINDOWS_REBOOT" is a restart request and needs no file.
    if (raw.empty() || raw == "WINDOWS_REBOOT") return;
    if (EqualsNoCase(raw, "WINDOWS_REBOOT")) {
      Add(sec::kExecuteFile, key::kFile, "reboot-case",
          "再起動するには WINDOWS_REBOOT (大文字)と書いてください．このままではファイルとして開こうとして失敗します．",
          "Write WINDOWS_REBOOT in capitals to ask for a restart; as it is, it is opened as a file and fails.");
      return;
    }
    CheckUnknownTokens(sec::kExecuteFile, key::kFile, raw, {});
    // Only the part before the first comma is the program. It is expanded and upper-cased so it
    // can be compared with installed_.
    std::string file = Upper(setup::BeforeComma(setup::ExpandPathTokens(raw)));
    // Surrounding double quotes are removed so a quoted path matches the unquoted target.
    if (file.size() >= 2 && file[0] == '"' && file.back() == '"') file = file.substr(1, file.size() - 2);
    if (file.rfind(Upper(kApp), 0) != 0) return;  // outside the setup folder: not ours to know
    // installed_ is complete only because CheckCopyFiles has already run.
    bool installed = std::find(installed_.begin(), installed_.end(), file) != installed_.end();
    if (!installed)
      Add(sec::kExecuteFile, key::kFile, "execute-missing",
          "このスクリプトは " + setup::BeforeComma(raw) + " をインストールしないため，起動に失敗します．",
          "This script does not install " + setup::BeforeComma(raw) + ", so starting it fails.");
  }

  // The [Title] keys that fill the system's list of programs beside the Uninstall entry's name.
  void CheckAppsEntry() {
    const char* const keys[] = {key::kDisplayIcon, key::kDisplayVersion, key::kPublisher, key::kURLInfoAbout};
    // The title is UnSetup, falling back to Setup, then to a fixed default. The marker is searched
    // for in that text.
    const std::string title = Read(sec::kTitle, key::kUnSetup, Read(sec::kTitle, key::kSetup, "Vornik Setup 98"));
    // "Setup Only." is found anywhere in the title, in any letter case.
    if (PosNoCase("Setup Only.", title) > 0) {
      for (const char* key : keys)
        if (!Read(sec::kTitle, key).empty())
          Add(sec::kTitle, key, "apps-unused",
              std::string(key) + " は使われません．Setup Only. のセットアップはアンインストールの登録をしません．",
              std::string(key) + " is not used: a \"Setup Only.\" install registers no uninstall entry.");
      return;
    }
    const std::string raw = Read(sec::kTitle, key::kDisplayIcon);
    if (!raw.empty()) {
      CheckUnknownTokens(sec::kTitle, key::kDisplayIcon, raw, {});
      std::string file = Upper(setup::ExpandPathTokens(raw));
      // An icon index after a comma ("PROGRAM.EXE,0") is the system's own notation.
      const std::size_t comma = file.rfind(',');
      // Only a trailing decimal index is removed. "(App)PROG.EXE,0" becomes the installed path of
      // PROG.EXE, while "PROG.EXE,x" keeps its comma.
      if (comma != std::string::npos && IsDecimalInteger(file.substr(comma + 1))) file.resize(comma);
      // When any copy target ends in "\\AUTO.EXT", the icon is never reported as missing.
      const bool autoName = std::any_of(installed_.begin(), installed_.end(), [](const std::string& t) {
        return t.size() >= 9 && t.compare(t.size() - 9, 9, "\\AUTO.EXT") == 0;
      });
      if (file.rfind(Upper(kApp), 0) == 0 && !autoName &&
          std::find(installed_.begin(), installed_.end(), file) == installed_.end())
        Add(sec::kTitle, key::kDisplayIcon, "icon-missing",
            "このスクリプトは " + raw + " をインストールしないため，一覧にアイコンが表示されません．",
            "This script does not install " + raw + ", so the list of programs shows no icon for it.");
    }
    const std::string url = Read(sec::kTitle, key::kURLInfoAbout);
    if (!url.empty() && url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
      Add(sec::kTitle, key::kURLInfoAbout, "url-scheme",
          "URLInfoAbout は http:// か https:// で始まるアドレスを書いてください．",
          "URLInfoAbout should be an address that starts with http:// or https://.");
  }

  // The example setup folder that (App) expands to. A path lies inside the setup folder when its
  // upper-case form starts with this one's.
  static constexpr const char* kApp = "C:\\Program Files\\Setup\\";
  // Only a reference is held, so the Input must outlive the Checker. CheckScript keeps it alive by
  // running a temporary.
  const Input& in_;
  std::string folder_;
  std::vector<std::string> installed_;
  // The first disk seen for a copy source name, with that disk's folder.
  struct Source {
    size_t disk;
    std::string folder;  // "" when the command line does not name the disk
  };
  std::map<std::string, Source> sources_;  // copy sources by upper-case name, where first read
  std::string bytes_;                      // the script as stored
  std::vector<ScriptLine> lines_;
  // Findings in the order the rules run, not in line order.
  std::vector<Finding> out_;
};

}  // namespace

// Each call builds a fresh Checker, but the folder table it fills is global and is shared by all
// calls.
std::vector<Finding> CheckScript(const Input& input) { return Checker(input).Run(); }

}  // namespace scriptcheck
