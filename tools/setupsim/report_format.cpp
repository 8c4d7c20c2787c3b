// The dry run's report as a tree for people and as JSON for an author's build.
#include <cstdio>
#include <string>

#include "tools/setupsim/dry_run.h"

namespace setupsim {
namespace {

// One line of the tree in both languages.
struct Label {
  // Both texts are fixed literals; the Tree picks one of them per line.
  const char* en;
  const char* ja;
};

// Collects the report's lines in `text`; the language is fixed when the Tree is made, and only
// "ja" selects Japanese, so any other code gives English.
class Tree {
 public:
  explicit Tree(const std::string& lang) : ja_(lang == "ja") {}
  std::string text;

  // Picks one half of a literal pair, as in t({"(none)", "(なし)"}).
  const char* operator()(const Label& l) const { return ja_ ? l.ja : l.en; }
  // Used instead of a Label when the texts are built at run time, such as ones holding numbers or
  // paths.
  std::string Pick(const std::string& en, const std::string& ja) const { return ja_ ? ja : en; }
  // Indents two spaces per depth: depth 2 and "x" give "    x\n". An empty text gives a bare
  // newline with no indent.
  void Line(int depth, const std::string& s) {
    text += (s.empty() ? std::string() : std::string(static_cast<std::size_t>(depth) * 2, ' ') + s) + "\n";
  }
  // A text of the system with its own line breaks, one tree line per line.
  void Block(int depth, std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
    std::string line;
    // Runs one step past the end so the last line is flushed. "\r\n" counts as one break, so
    // "a\r\nb\n", with its trailing break already cut, gives the lines "a" and "b". A text that
    // held only breaks still gives one blank line.
    for (std::size_t i = 0; i <= s.size(); ++i) {
      if (i == s.size() || s[i] == '\r' || s[i] == '\n') {
        if (i < s.size() && s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
        Line(depth, line);
        line.clear();
      } else {
        line += s[i];
      }
    }
  }

 private:
  bool ja_;
};

// Puts a multi-line message on one tree line, with CRLF as one break: "a\r\nb\nc" becomes "a / b /
// c". A trailing break leaves a trailing " / ".
std::string Joined(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += " / ";
    } else {
      out += text[i];
    }
  }
  return out;
}

// Prints a key as a header only when it differs from the previous item's key, so a key's values
// are grouped only when they come one after another. A key that returns later is printed again,
// and an empty key on the first item gets no header.
void RegistryLines(Tree& t, int depth, const std::vector<RegistryItem>& items) {
  std::string key;
  for (const RegistryItem& r : items) {
    if (r.key != key) {
      key = r.key;
      t.Line(depth, key);
    }
    // An empty value name is the key's default value.
    t.Line(depth + 1, (r.name.empty() ? t({"(default)", "(既定)"}) : r.name) + " = " + r.data + " (" + r.type + ")");
  }
}

// The component registrations of one run.
void ComponentLines(Tree& t, int depth, const std::vector<ComponentCall>& calls, const std::string& run) {
  // The header is printed once, before the first call of this run; with no matching call nothing
  // at all is printed.
  bool first = true;
  for (const ComponentCall& c : calls) {
    if (c.run != run) continue;
    if (first) t.Line(depth, t({"Component registration", "OCX/DLL の登録"}));
    first = false;
    t.Line(depth + 1, c.entry + " " + c.path);
    // The reason goes on its own line, one level deeper, in the tree's language.
    t.Line(depth + 2, t.Pick(c.reasonEn, c.reasonJa));
  }
}

// Each section is printed as a bracketed name with one key=value line per entry, in the entries'
// stored order.
void SectionLines(Tree& t, int depth, const std::vector<Section>& sections) {
  for (const Section& s : sections) {
    t.Line(depth, "[" + s.name + "]");
    for (const auto& [k, v] : s.entries) t.Line(depth + 1, k + "=" + v);
  }
}

}  // namespace

// Writes the header, the questions, the install and then the uninstall. When the uninstall did not
// run, the tree ends after its one explanatory line.
std::string FormatTree(const Report& r, const std::string& lang) {
  Tree t(lang);
  t.Line(0, t.Pick("Dry run of ", "ドライラン: ") + r.script);
  // Disks are numbered from 1, so index 0 prints as disk 1.
  for (std::size_t i = 0; i < r.diskFolders.size(); ++i)
    t.Line(1, t.Pick("disk " + std::to_string(i + 1) + ": ", std::to_string(i + 1) + "枚目: ") + r.diskFolders[i]);
  for (const Note& n : r.notes) t.Line(1, t.Pick("note: " + n.en, "注意: " + n.ja));

  t.Line(0, t({"Questions and answers", "質問と回答"}));
  // An empty question list still gets a line, so the heading is never left bare.
  if (r.questions.empty()) t.Line(1, t({"(none)", "(なし)"}));
  for (const Question& q : r.questions)
    t.Line(1, std::string(q.run == "install" ? t({"install", "インストール"}) : t({"uninstall", "アンインストール"})) +
                  " [" + q.caption + "] " + Joined(q.text) + "  -> " + q.answer);

  t.Line(0, t({"Install", "インストール"}));
  if (!r.startupError.empty()) {
    t.Line(1, t({"Start-up refused:", "起動時のエラー:"}));
    // The start-up error can span several lines, so Block keeps its breaks as separate tree lines.
    t.Block(2, r.startupError);
  }
  // "-" stands for an empty setup folder, so the line is never blank.
  t.Line(1, t.Pick("setup folder: ", "セットアップフォルダ: ") + (r.setupFolder.empty() ? "-" : r.setupFolder));
  t.Line(1, r.installCompleted ? t({"completed", "完了しました"}) : t({"did not complete", "完了しませんでした"}));
  // This summary appears only when there were failures and their details were not shown. Any
  // captured log is still printed below it.
  if (r.installFailed && !r.failureDetailsShown)
    t.Line(1, t({"Failures reported; their details were not asked for", "失敗がありました(詳細は表示しませんでした)"}));
  if (!r.installFailureLog.empty()) {
    t.Line(1, t({"Failures, as the installer shows them:", "失敗(インストーラの表示のまま):"}));
    t.Block(2, r.installFailureLog);
  }
  if (!r.foldersCreated.empty()) {
    t.Line(1, t({"Folders created", "作成されたフォルダ"}));
    for (const std::string& f : r.foldersCreated) t.Line(2, f);
  }
  if (!r.files.empty()) {
    t.Line(1, t({"Files", "ファイル"}));
    for (const FileItem& f : r.files) {
      std::string line = f.path + "  " + std::to_string(f.size) + t({" bytes", " バイト"});
      if (f.changed) line += t({"  (changed)", "  (変更)"});
      if (!f.expandedFrom.empty())
        line += t.Pick("  expanded from " + f.expandedFrom, "  " + f.expandedFrom + " を展開");
      // A file on the first disk gets no disk note; only later disks are named.
      if (f.disk > 1) line += t.Pick(" (disk " + std::to_string(f.disk) + ")", " (" + std::to_string(f.disk) + "枚目)");
      t.Line(2, line);
    }
  }
  if (!r.shortcuts.empty()) {
    t.Line(1, t({"Shortcuts", "ショートカット"}));
    for (const ShortcutItem& s : r.shortcuts) {
      t.Line(2, s.place + "  -> " + s.target + (s.arguments.empty() ? "" : " " + s.arguments));
      t.Line(3, t.Pick("file: ", "ファイル: ") + s.path);
      t.Line(3, t.Pick("working folder: ", "作業フォルダ: ") + s.workingFolder);
    }
  }
  if (!r.registry.empty()) {
    t.Line(1, t({"Registry values", "レジストリの値"}));
    RegistryLines(t, 2, r.registry);
  }
  if (!r.profileEntries.empty()) {
    t.Line(1, t({"Profile entries", "INI ファイルの項目"}));
    for (const ProfileItem& p : r.profileEntries) t.Line(2, p.file + " [" + p.section + "] " + p.key + "=" + p.value);
  }
  if (!r.associations.empty()) {
    t.Line(1, t({"Associations", "関連付け"}));
    for (const AssociationItem& a : r.associations) {
      t.Line(2, "." + a.extension + " -> " + a.fileType + " \"" + a.description + "\"");
      t.Line(3, t.Pick("icon: ", "アイコン: ") + a.icon);
      for (const auto& [verb, command] : a.commands) t.Line(3, verb + ": " + command);
      // An empty earlier type means the restore removes the key rather than setting an older type.
      if (a.keptForRestore)
        t.Line(3, t.Pick("earlier type kept for restore: ", "復元用に記録された以前の種類: ") +
                      (a.earlierType.empty() ? t({"(none: the key is removed)", "(なし: キーを削除)"}) : a.earlierType));
      else
        t.Line(3, t({"earlier type NOT kept: the uninstall leaves this association",
                     "以前の種類が記録されていません: アンインストールで元に戻りません"}));
    }
  }
  if (!r.sharedCounts.empty()) {
    t.Line(1, t({"Shared counts", "共有カウント"}));
    for (const SharedCount& s : r.sharedCounts) t.Line(2, s.path + " = " + std::to_string(s.count));
  }
  ComponentLines(t, 1, r.components, "install");
  if (r.recordPath.empty()) {
    t.Line(1, t({"No uninstall record", "アンインストール情報はありません"}));
  } else {
    t.Line(1, t.Pick("Uninstall record ", "アンインストール情報 ") + r.recordPath);
    SectionLines(t, 2, r.record);
  }
  // Printed only when the section has a name. The single section is wrapped in a one-item list for
  // SectionLines.
  if (!r.programRegistry.name.empty()) {
    t.Line(1, t.Pick("Program registry ", "プログラム登録 ") + r.programRegistryPath);
    SectionLines(t, 2, {r.programRegistry});
  }
  if (!r.uninstallEntryKey.empty()) {
    t.Line(1, t.Pick("Uninstall entry ", "アンインストール項目 ") + r.uninstallEntryKey);
    // Unlike RegistryLines, these lines show neither the value's type nor a default-name label.
    for (const RegistryItem& v : r.uninstallEntry) t.Line(2, v.name + " = " + v.data);
  }
  if (r.noRunnableUninstaller)
    t.Line(1, t({"FINDING: no uninstaller that can run is registered; the program cannot be removed from the list of programs",
                 "問題: 実行できるアンインストーラが登録されていません．プログラムの一覧から削除できません"}));
  for (const auto& s : r.started)
    t.Line(1, t.Pick("started at the end: ", "終了後に起動: ") + s[0] + (s.size() > 1 && !s[1].empty() ? " " + s[1] : ""));
  if (r.restartRequested) t.Line(1, t({"a restart of Windows is requested", "Windows の再起動を要求します"}));

  t.Line(0, t({"Uninstall", "アンインストール"}));
  // Returning here leaves out every uninstall line below, including the component calls and the
  // leftovers.
  if (!r.uninstallRan) {
    t.Line(1, t({"not run: the install left no uninstall record", "実行しません: アンインストール情報がありません"}));
    return t.text;
  }
  t.Line(1, t.Pick("command: ", "コマンド: ") + r.uninstallCommand);
  t.Line(1, r.uninstallCompleted ? t({"completed", "完了しました"}) : t({"did not complete", "完了しませんでした"}));
  // The test differs from the install's: it checks for an empty log, not a failureDetailsShown
  // flag.
  if (r.uninstallFailed && r.uninstallFailureLog.empty())
    t.Line(1, t({"Failures reported; their details were not asked for", "失敗がありました(詳細は表示しませんでした)"}));
  if (!r.uninstallFailureLog.empty()) {
    t.Line(1, t({"Failures, as the uninstaller shows them:", "失敗(アンインストーラの表示のまま):"}));
    t.Block(2, r.uninstallFailureLog);
  }
  ComponentLines(t, 1, r.components, "uninstall");
  if (r.leftovers.empty()) {
    t.Line(1, t({"nothing of the install remains", "インストールしたものは何も残っていません"}));
  } else {
    t.Line(1, t({"What remains", "残ったもの"}));
    for (const Leftover& l : r.leftovers)
      t.Line(2, std::string(l.expected ? t({"expected    ", "想定どおり  "}) : t({"UNEXPECTED  ", "想定外      "})) + l.path +
                    "  (" + t.Pick(l.reasonEn, l.reasonJa) + ")");
  }
  return t.text;
}

namespace {

// A JSON writer with no line breaks or indentation; commas come from the `fresh_` flag alone.
// Callers must pair each Open with a Close and follow each Key with exactly one value.
class Json {
 public:
  explicit Json(std::string (*toUtf8)(const std::string&)) : conv_(toUtf8) {}
  std::string out;

  void Str(const std::string& cp932) {
    out += '"';
    for (unsigned char c : conv_(cp932)) {
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
          if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
          } else {
            out += static_cast<char>(c);
          }
      }
    }
    out += '"';
  }
  // The key is written as given, with no conversion or escaping. Setting `fresh_` keeps a comma
  // from being put between the key and its value.
  void Key(const char* k) {
    Comma();
    out += '"';
    out += k;
    out += "\":";
    fresh_ = true;
  }
  // Opening after a Key adds no comma, since `fresh_` is still set; setting it again keeps a comma
  // from coming before the first member.
  void Open(char c) {
    Comma();
    out += c;
    fresh_ = true;
  }
  // Clearing `fresh_` gives the next sibling its comma.
  void Close(char c) {
    out += c;
    fresh_ = false;
  }
  void Value(const std::string& s) {
    Comma();
    Str(s);
    fresh_ = false;
  }
  void Raw(const std::string& s) {
    Comma();
    out += s;
    fresh_ = false;
  }
  void Field(const char* k, const std::string& s) {
    Key(k);
    Value(s);
  }
  void Field(const char* k, bool b) {
    Key(k);
    Raw(b ? "true" : "false");
  }
  void Field(const char* k, std::uint64_t n) {
    Key(k);
    Raw(std::to_string(n));
  }
  // An array of [key, value] pairs instead of an object, so the entries keep their order and
  // repeated keys survive.
  void Entries(const char* k, const setupsim::Entries& entries) {
    Key(k);
    Open('[');
    for (const auto& [key, value] : entries) {
      Open('[');
      Value(key);
      Value(value);
      Close(']');
    }
    Close(']');
  }
  // An array of objects, each filled by fields(item).
  template <class T, class F>
  void Objects(const char* k, const std::vector<T>& items, F fields) {
    Key(k);
    Open('[');
    for (const T& item : items) {
      Open('{');
      fields(item);
      Close('}');
    }
    Close(']');
  }
  // A named array of texts (unnamed, inside another array, when k is null).
  void Texts(const char* k, const std::vector<std::string>& items) {
    // With no name, the array stands as a bare element, as in the nested lists of `started`.
    if (k) Key(k);
    Open('[');
    for (const std::string& item : items) Value(item);
    Close(']');
  }
  void Registry(const char* k, const std::vector<RegistryItem>& items) {
    Objects(k, items, [this](const RegistryItem& r) {
      Field("key", r.key);
      Field("name", r.name);
      Field("type", r.type);
      Field("data", r.data);
    });
  }

 private:
  // The check on `out` keeps a comma from starting the document.
  void Comma() {
    if (!fresh_ && !out.empty()) out += ',';
    fresh_ = false;
  }
  std::string (*conv_)(const std::string&);
  bool fresh_ = true;
};

}  // namespace

// The document has the top-level script, disks, folders, notes, questions and components, then the
// install and uninstall objects, and finally `clean`.
std::string FormatJson(const Report& r, std::string (*toUtf8)(const std::string&)) {
  Json j(toUtf8);
  j.Open('{');
  j.Field("script", r.script);
  j.Texts("disks", r.diskFolders);
  j.Key("folders");
  j.Open('{');
  for (const auto& [token, folder] : r.folderTokens) {
    // Drops the token's first and last characters and uses what is left as the key.
    j.Key(token.substr(1, token.size() - 2).c_str());
    j.Value(folder);
  }
  j.Close('}');
  std::vector<std::string> notes;
  // Only the English text of each note is kept.
  for (const Note& n : r.notes) notes.push_back(n.en);
  j.Texts("notes", notes);
  j.Objects("questions", r.questions, [&j](const Question& q) {
    j.Field("run", q.run);
    j.Field("caption", q.caption);
    j.Field("text", q.text);
    j.Field("buttons", q.buttons);
    j.Field("answer", q.answer);
  });
  j.Objects("components", r.components, [&j](const ComponentCall& c) {
    j.Field("run", c.run);
    j.Field("path", c.path);
    j.Field("entry", c.entry);
    j.Field("outcome", c.outcome);
    // Reasons are written in English only, whatever the chosen language.
    j.Field("reason", c.reasonEn);
  });

  j.Key("install");
  j.Open('{');
  j.Field("startupError", r.startupError);
  j.Field("setupFolder", r.setupFolder);
  j.Field("completed", r.installCompleted);
  j.Field("failed", r.installFailed);
  j.Field("failureDetailsShown", r.failureDetailsShown);
  j.Field("failureLog", r.installFailureLog);
  j.Texts("foldersCreated", r.foldersCreated);
  j.Objects("files", r.files, [&j](const FileItem& f) {
    j.Field("path", f.path);
    j.Field("size", f.size);
    j.Field("changed", f.changed);
    j.Field("expandedFrom", f.expandedFrom);
    // The cast chooses the number overload, since a plain int would match both the bool and the
    // uint64_t overloads.
    j.Field("disk", static_cast<std::uint64_t>(f.disk));
  });
  j.Objects("shortcuts", r.shortcuts, [&j](const ShortcutItem& s) {
    j.Field("path", s.path);
    j.Field("place", s.place);
    j.Field("target", s.target);
    j.Field("arguments", s.arguments);
    j.Field("workingFolder", s.workingFolder);
  });
  j.Registry("registry", r.registry);
  j.Objects("profileEntries", r.profileEntries, [&j](const ProfileItem& p) {
    j.Field("file", p.file);
    j.Field("section", p.section);
    j.Field("key", p.key);
    j.Field("value", p.value);
  });
  j.Objects("associations", r.associations, [&j](const AssociationItem& a) {
    j.Field("extension", a.extension);
    j.Field("fileType", a.fileType);
    j.Field("description", a.description);
    j.Field("icon", a.icon);
    j.Entries("commands", a.commands);
    j.Field("keptForRestore", a.keptForRestore);
    j.Field("earlierType", a.earlierType);
  });
  j.Objects("sharedCounts", r.sharedCounts, [&j](const SharedCount& c) {
    j.Field("path", c.path);
    j.Field("count", static_cast<std::uint64_t>(c.count));
  });
  j.Key("record");
  // The record is null when the install left no record path, so readers can tell it apart from an
  // empty record.
  if (r.recordPath.empty()) {
    j.Raw("null");
  } else {
    j.Open('{');
    j.Field("path", r.recordPath);
    j.Objects("sections", r.record, [&j](const Section& s) {
      j.Field("name", s.name);
      j.Entries("entries", s.entries);
    });
    j.Close('}');
  }
  j.Key("programRegistry");
  if (r.programRegistry.name.empty()) {
    j.Raw("null");
  } else {
    j.Open('{');
    j.Field("path", r.programRegistryPath);
    j.Field("section", r.programRegistry.name);
    j.Entries("entries", r.programRegistry.entries);
    j.Close('}');
  }
  j.Key("uninstallEntry");
  if (r.uninstallEntryKey.empty()) {
    j.Raw("null");
  } else {
    j.Open('{');
    j.Field("key", r.uninstallEntryKey);
    j.Registry("values", r.uninstallEntry);
    j.Close('}');
  }
  j.Key("started");
  j.Open('[');
  // Each started entry becomes a nested array of texts, such as the program and then its
  // arguments.
  for (const auto& s : r.started) j.Texts(nullptr, s);
  j.Close(']');
  j.Field("restartRequested", r.restartRequested);
  j.Field("noRunnableUninstaller", r.noRunnableUninstaller);
  j.Close('}');

  j.Key("uninstall");
  j.Open('{');
  j.Field("ran", r.uninstallRan);
  j.Field("command", r.uninstallCommand);
  j.Field("completed", r.uninstallCompleted);
  j.Field("failed", r.uninstallFailed);
  j.Field("failureLog", r.uninstallFailureLog);
  j.Objects("leftovers", r.leftovers, [&j](const Leftover& l) {
    j.Field("path", l.path);
    j.Field("expected", l.expected);
    j.Field("reason", l.reasonEn);
  });
  j.Close('}');
  // `clean` sits at the top level, beside install and uninstall, and comes from Report::clean().
  j.Field("clean", r.clean());
  j.Close('}');
  // The trailing newline ends the output with a line break.
  return j.out + "\n";
}

}  // namespace setupsim
