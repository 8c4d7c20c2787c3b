// Runs without a user: switches, answers in the user's place, the log file, exit codes.
#include "setup/support/unattended.h"

#include "platform/sys/message_box.h"
#include "setup/support/globals.h"

namespace setup {

namespace {

// Changes only the bytes 'a' to 'z', whatever the locale.
std::string AsciiUpper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// "DSK,STA,SUP,SEN" in any order and case, the path tokens of the four shortcut kinds.
bool ParseShortcutKinds(const std::string& value, std::array<bool, 4>& kinds) {
  // The index order matches Switches::shortcuts: desktop, start menu, start-up, send-to.
  static const char* const kNames[4] = {"DSK", "STA", "SUP", "SEN"};
  kinds = {false, false, false, false};
  std::size_t start = 0;
  const std::string upper = AsciiUpper(value);
  // Using "<=" lets a trailing comma yield one last empty part. Empty parts are skipped, so "",
  // "DSK,," and ",STA" are accepted. Example: "sta,Dsk" gives {true, true, false, false}.
  while (start <= upper.size()) {
    std::size_t comma = upper.find(',', start);
    const std::string part = upper.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!part.empty()) {
      bool known = false;
      for (int i = 0; i < 4; ++i)
        if (part == kNames[i]) kinds[i] = known = true;
      if (!known) return false;
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

// A lone CR, a lone LF and a CR LF pair each become one CR LF. Example: "a\rb\r\nc\n" becomes
// "a\r\nb\r\nc\r\n".
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += "\r\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (text[i] == '\n') {
      out += "\r\n";
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

// Any argument not starting with "/" is positional, including an empty one. Only the part before
// "=" is upper-cased, so values keep their case. Parsing goes on after a bad word, and only the
// first one is kept.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine out;
  Switches& s = out.switches;
  for (const std::string& arg : args) {
    if (arg.empty() || arg[0] != '/') {
      out.positional.push_back(arg);
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string name = AsciiUpper(arg.substr(0, equals));
    const bool hasValue = equals != std::string::npos;
    const std::string value = hasValue ? arg.substr(equals + 1) : std::string();
    bool ok = true;
    if (name == "/SILENT" && !hasValue) {
      // /SILENT never lowers /VERYSILENT, whichever of the two comes first.
      if (s.quiet == Quiet::None) s.quiet = Quiet::Silent;
    } else if (name == "/VERYSILENT" && !hasValue) {
      s.quiet = Quiet::VerySilent;
    } else if (name == "/SUPPRESSMSGBOXES" && !hasValue) {
      s.suppressMsgBoxes = true;
    } else if (name == "/NORESTART" && !hasValue) {
      s.noRestart = true;
    } else if (name == "/NOSHORTCUTS" && !hasValue) {
      // /NOSHORTCUTS and /SHORTCUTS overwrite the same field, so the later one wins.
      s.shortcuts = std::array<bool, 4>{false, false, false, false};
    } else if (name == "/SHORTCUTS" && hasValue) {
      std::array<bool, 4> kinds{};
      ok = ParseShortcutKinds(value, kinds);
      if (ok) s.shortcuts = kinds;
    } else if (name == "/DIR" && hasValue && !value.empty()) {
      s.dir = value;
    } else if (name == "/LOG" && hasValue && !value.empty()) {
      s.logPath = value;
    } else if (name == "/OVERWRITE" && hasValue && (value == "0" || value == "1")) {
      s.overwrite = value == "1";
    } else {
      ok = false;
    }
    if (!ok && out.badWord.empty()) out.badWord = arg;
    if (ok) s.given.push_back(arg);
  }
  return out;
}

// Line breaks are "\r", as in the other box texts.
std::string UsageText(const std::string& badWord) {
  return "スイッチ " + badWord + " は使えません．\r\r" +
         "使えるスイッチ:\r"
         "  /SILENT  /VERYSILENT  /SUPPRESSMSGBOXES\r"
         "  /NORESTART  /OVERWRITE=0|1\r"
         "  /DIR=\"フォルダ\"  /LOG=\"ファイル\"\r"
         "  /NOSHORTCUTS  /SHORTCUTS=DSK,STA,SUP,SEN\r\r"
         "終了コード:\r"
         "  0　成功\r"
         "  1603　完了(一部失敗)\r"
         "  1602　開始前に終了\r"
         "  1604　中断\r"
         "  1619　起動エラー\r"
         "  1618　別のセットアップが実行中\r"
         "  1639　スイッチの誤り\r"
         "  3010　完了(再起動が必要)\r"
         "  1641　完了(再起動を開始)";
}

// Writing an empty log first tests that the path can be written, and it empties any existing file.
// With no /LOG this succeeds without opening anything.
bool Unattended::OpenLog() {
  if (switches.logPath.empty()) return true;
  log_.clear();
  written_ = 0;
  logOpen_ = Sys().files.writeFile(switches.logPath, log_) == 0;
  return logOpen_;
}

// written_ moves only when the write succeeds, so text that failed to reach the file is written
// again by the next flush.
void Unattended::Flush() {
  if (logging() && Sys().files.writeFile(switches.logPath, log_) == 0) written_ = log_.size();
}

void Unattended::Log(const std::string& text) { LogRaw(WithCrLf(text) + "\r\n"); }

void Unattended::LogRaw(const std::string& text) { Append(text, true); }

void Unattended::LogStatus(const std::string& text) { Append(WithCrLf("状況: " + text) + "\r\n", false); }

// Example: with 800 bytes on file, status texts wait until the log is at least 915 bytes, since
// 915 − 800 = 115 ≥ 915 / 8 = 114.
void Unattended::Append(const std::string& text, bool now) {
  if (!logging()) return;
  log_ += text;
  // The file is rewritten whole each time: after every status text of a run of thousands of files
  // that would cost the square of the log's length. Status texts wait until an eighth of the log
  // is new, which keeps all the rewriting within a few times the log's final size.
  if (now || log_.size() - written_ >= log_.size() / 8) Flush();
}

void Unattended::LogAnswer(const std::string& question, const std::string& answer, const std::string& why) {
  Log("質問: " + question);
  Log("答え: " + answer + "（" + why + "）");
}

// An OK-only box is logged in every run, and Log does nothing while not logging. The box is
// answered without showing it only in /VERYSILENT, with /SUPPRESSMSGBOXES, or for the completion
// box in a quiet run.
std::optional<int> Unattended::Answer(const std::string& text, const std::string& caption, std::uint32_t flags) {
  const std::uint32_t buttons = flags & mb::kButtonMask;
  if (buttons == mb::kOk) {
    Log("メッセージ: [" + caption + "] " + text);
    // The completion box is the only report a /SILENT run leaves out; errors are still shown.
    if (verySilent() || switches.suppressMsgBoxes || (quiet() && caption == "完了")) return mb::kIdOk;
    return std::nullopt;
  }
  if (!answersQuestions()) {
    if (logging()) Log("質問: [" + caption + "] " + text);
    return std::nullopt;
  }
  std::string why;
  const int answer = UnattendedAnswer(caption, buttons, &why);
  LogAnswer("[" + caption + "] " + text, AnswerWord(answer), why);
  return answer;
}

// Every outcome other than Completed gives its code whatever the restart flags say. For Completed,
// a restart already started wins over one only requested.
int Unattended::ExitCode(bool restartRequested, bool restartStarted) const {
  switch (outcome) {
    case Outcome::NotRun: return exitcode::kCancelled;
    case Outcome::CompletedWithFailures: return exitcode::kFailures;
    case Outcome::Aborted: return exitcode::kAborted;
    case Outcome::StartupError: return exitcode::kStartupError;
    case Outcome::BadUsage: return exitcode::kBadUsage;
    case Outcome::Completed: break;
  }
  if (restartStarted) return exitcode::kRestartStarted;
  return restartRequested ? exitcode::kRestartNeeded : exitcode::kSuccess;
}

// Captions must match exactly, and the first rule that matches wins. Without a rule, an OK/Cancel
// box gets Cancel and any other box gets No.
int UnattendedAnswer(const std::string& caption, std::uint32_t buttons, std::string* why) {
  struct Rule {
    const char* caption;
    int answer;
    const char* why;
  };
  static const Rule kRules[] = {
      {"フォルダ作成", mb::kIdYes, "スクリプトが求めるフォルダを作成します"},
      {"関連付けの確認", mb::kIdYes, "スクリプトが求める関連付けを行います"},
      {"上書き確認", mb::kIdNo, "/OVERWRITE=0: 既存のファイルを残します"},
      {"空き容量不足", mb::kIdNo, "空き容量が足りない可能性があるため中止します"},
      {"ファイル削除の確認", mb::kIdNo, "共有・コンポーネントのファイルは残します"},
      {"警告", mb::kIdNo, "詳細はこのログにあります"},
      {"中断の確認", mb::kIdYes, "中断ボタンが押されました"},
      {"終了確認", mb::kIdYes, "利用者のいない実行です"},
  };
  for (const Rule& rule : kRules) {
    if (caption == rule.caption) {
      if (why) *why = rule.why;
      return rule.answer;
    }
  }
  if (why) *why = "規則のない質問には「いいえ」で答えます";
  return buttons == mb::kOkCancel ? mb::kIdCancel : mb::kIdNo;
}

// Any value other than Yes, No or Cancel, including OK, is logged as "OK".
const char* AnswerWord(int answer) {
  switch (answer) {
    case mb::kIdYes: return "はい";
    case mb::kIdNo: return "いいえ";
    case mb::kIdCancel: return "キャンセル";
    default: return "OK";
  }
}

// The final "" is reached only for a value outside the enumerators.
std::string Unattended::OutcomeText(Outcome outcome) {
  switch (outcome) {
    case Outcome::NotRun: return "開始前に終了しました";
    case Outcome::Completed: return "完了しました";
    case Outcome::CompletedWithFailures: return "完了しました（一部失敗）";
    case Outcome::Aborted: return "中断しました";
    case Outcome::StartupError: return "起動エラーのため続行できませんでした";
    case Outcome::BadUsage: return "スイッチの誤りのため何もしませんでした";
  }
  return "";
}

}  // namespace setup
