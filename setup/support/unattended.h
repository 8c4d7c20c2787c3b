// Runs without a user: the command-line switches, the answers given in the user's place, the
// log file and the program's exit codes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace setup {

// Exit codes, in both modes and interactive runs too. Windows Installer's values, which
// deployment tools already read (0 and 3010 as success, 1618 as "try again later").
namespace exitcode {
constexpr int kSuccess = 0;
constexpr int kFailures = 1603;         // the run ended, with failures in its log
constexpr int kCancelled = 1602;        // ended by the user before the run
constexpr int kAborted = 1604;          // the run ended before its end (abort, a stop, no next disk)
constexpr int kStartupError = 1619;     // script or record missing, unreadable or refused; bad header
constexpr int kAlreadyRunning = 1618;   // a second instance
constexpr int kBadUsage = 1639;         // an unknown switch or a refused switch value
constexpr int kRestartNeeded = 3010;    // done; the machine must restart to finish
constexpr int kRestartStarted = 1641;   // done; the user agreed to restart now
}  // namespace exitcode

enum class Quiet { None, Silent, VerySilent };

struct Switches {
  Quiet quiet = Quiet::None;
  bool suppressMsgBoxes = false;
  std::optional<std::string> dir;
  std::optional<std::array<bool, 4>> shortcuts;  // desktop, start menu, start-up, send-to
  std::optional<bool> overwrite;
  std::string logPath;
  bool noRestart = false;
  std::vector<std::string> given;  // the switches as written, for the log
};

struct CommandLine {
  std::vector<std::string> positional;  // arguments that are no switch, in order
  Switches switches;
  std::string badWord;                  // the first word that is no valid switch, "" when none
};

// Words beginning with "/" are switches in any position, letter case ignored.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text of the bad-usage box: the word, the valid switches and the exit codes.
std::string UsageText(const std::string& badWord);

// The answer a run without a user gives to a yes/no or OK/cancel question of this caption: the
// rule's answer, or No/Cancel for a question no rule names. why receives the reason.
int UnattendedAnswer(const std::string& caption, std::uint32_t buttons, std::string* why = nullptr);

// The name of a message-box answer in the log ("はい", "いいえ", …).
const char* AnswerWord(int answer);

// How a run ended, for the exit code.
enum class Outcome { NotRun, Completed, CompletedWithFailures, Aborted, StartupError, BadUsage };

// What the program knows of a run without a user. One instance in the globals.
class Unattended {
 public:
  Switches switches;
  Outcome outcome = Outcome::NotRun;

  bool quiet() const { return switches.quiet != Quiet::None; }
  bool verySilent() const { return switches.quiet == Quiet::VerySilent; }
  // Questions are answered by the rules below instead of by a user.
  bool answersQuestions() const { return quiet() || switches.suppressMsgBoxes; }

  // Starts the log file (when /LOG was given); false when it cannot be written.
  bool OpenLog();
  bool logging() const { return !switches.logPath.empty() && logOpen_; }
  // One entry; "\r" inside the text starts a new line, as in the windows. Each line ends CR LF.
  void Log(const std::string& text);
  // Text already in its final form (a failure log: CR LF lines as the details window shows them).
  void LogRaw(const std::string& text);
  // A status text. There is one for each file, so these reach the file in batches (see Flush); any
  // other entry is written at once together with those before it.
  void LogStatus(const std::string& text);

  // A message box in a run without a user: returns the answer and logs question and answer.
  // nullopt: show the box to the user (an interactive run, or a report in /SILENT).
  std::optional<int> Answer(const std::string& text, const std::string& caption, std::uint32_t flags);
  // Logs an answer the program gave itself (a question that is not a message box).
  void LogAnswer(const std::string& question, const std::string& answer, const std::string& why);

  // The exit code for the outcome (restart flags from the program entry).
  int ExitCode(bool restartRequested, bool restartStarted) const;
  static std::string OutcomeText(Outcome outcome);

 private:
  void Append(const std::string& text, bool now);
  void Flush();
  bool logOpen_ = false;
  std::string log_;
  std::size_t written_ = 0;  // how much of log_ the file holds
};

}  // namespace setup
