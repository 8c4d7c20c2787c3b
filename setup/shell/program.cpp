// The program entry of setup: the single-instance guard, the forms, the loop, the restart prompt.
#include "setup/shell/program.h"

#include "setup/shell/forms.h"
#include "setup/support/globals.h"
#include "setup/support/unattended.h"

namespace setup {

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
  std::vector<std::string> args;
  std::size_t i = 0, n = commandLine.size();
  while (i < n) {
    while (i < n && (commandLine[i] == ' ' || commandLine[i] == '\t')) ++i;
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
    // A quote may open anywhere in an argument; blanks inside quotes belong to it.
    while (i < n && (quoted || (commandLine[i] != ' ' && commandLine[i] != '\t'))) {
      if (commandLine[i] == '"') quoted = !quoted;
      else arg += commandLine[i];
      ++i;
    }
    args.push_back(arg);
  }
  return args;
}

namespace {

// The end of the log: the outcome and the exit code.
int Finish(int code) {
  Unattended& u = G().unattended;
  u.Log("結果: " + Unattended::OutcomeText(u.outcome));
  u.Log("終了コード: " + std::to_string(code));
  return code;
}

}  // namespace

int SetupMain(ui::Application& app, const std::vector<std::string>& args, const RunHooks& hooks) {
  plat::SystemInfo& system = Sys().system;
  const CommandLine commandLine = ParseCommandLine(args);
  Unattended& u = G().unattended;
  u.switches = commandLine.switches;
  if (!system.acquireNamedMutex("VORSETUP")) return exitcode::kAlreadyRunning;

  G().messageBox = [&app](const std::string& text, const std::string& caption, std::uint32_t flags) {
    return app.messageBox(text, caption, flags);
  };
  if (!u.OpenLog()) {
    if (!u.quiet())
      ShowMessageBox("ログファイル " + u.switches.logPath + " に書き込めません．\rセットアップ・アンセットアップ(アンインストール)は開始しません．",
                     "ログ エラー", mb::kOk | mb::kIconStop);
    system.releaseNamedMutex();
    return exitcode::kStartupError;
  }
  if (!commandLine.badWord.empty()) {
    u.outcome = Outcome::BadUsage;
    if (u.quiet()) u.Log("スイッチ エラー: " + commandLine.badWord);
    else ShowMessageBox(UsageText(commandLine.badWord), "スイッチ エラー", mb::kOk | mb::kIconStop);
    system.releaseNamedMutex();
    return Finish(exitcode::kBadUsage);
  }
  // The title names the application's own (task bar) window: /VERYSILENT makes none.
  if (!u.verySilent()) app.setTitle("Vornik Setup 98 Standard");
  {
    TfrmBack back(app);
    TfrmMain main(app);
    TfrmStatus status(app);
    TfrmCustomDlg dialog(app);
    frmBack = &back;
    frmMain = &main;
    frmStatus = &status;
    frmCustomDlg = &dialog;
    main.FirstArgument = commandLine.positional.empty() ? std::string() : commandLine.positional.front();
    main.onInstallRun = hooks.installRun;
    main.onUninstallRun = hooks.uninstallRun;
    if (u.verySilent()) {
      // No window at all: the forms stay models that no backend window mirrors.
      main.RunUnattended();
    } else {
      app.createForm(back);
      app.createForm(main);
      app.createForm(status);
      app.createForm(dialog);
      app.run();
    }

    frmBack = nullptr;
    frmMain = nullptr;
    frmStatus = nullptr;
    frmCustomDlg = nullptr;
  }
  system.releaseNamedMutex();

  bool restartStarted = false;
  const bool restart = G().startup.RestartRequested;
  if (restart && !u.switches.noRestart && !u.verySilent()) {
    if (Sys().shell.restartDialog() == mb::kIdNo) {
      ShowMessageBox("Windowsを再起動すると，セットアップは完了します．", "警告", mb::kOk | mb::kIconExclamation);
    } else {
      restartStarted = true;
    }
  } else if (restart) {
    u.Log("再起動: 必要です（/NORESTART または /VERYSILENT のため再起動しません）");
  }
  return Finish(u.ExitCode(restart, restartStarted));
}

}  // namespace setup
