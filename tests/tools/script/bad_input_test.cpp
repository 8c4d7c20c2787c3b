// Both script tools refuse input they cannot use with a clear message and exit status 2: a
// missing script, a binary file, a folder given as the script, a disk folder that does not exist.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scratch_machine.h"

namespace {

struct Outcome {
  int status = -1;  // the exit status; -1 when the program did not exit normally (a crash)
  std::string output;
};

Outcome RunProgram(const std::string& command) {
  Outcome o;
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (!p) return o;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) o.output.append(buf, n);
  int raw = ::pclose(p);
  if (WIFEXITED(raw)) o.status = WEXITSTATUS(raw);
  return o;
}

// The locale variables cleared but LANG, which asks for English.
const std::string kEnglish = "env -u LC_ALL -u LC_MESSAGES LANG=C ";

class BadInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(dir_ + "/SETUP.INI", std::ios::binary) << "[CopyFile]\r\nFile1=(App)A.TXT\r\n";
    std::ofstream(dir_ + "/A.TXT", std::ios::binary) << "a";
    std::ofstream(dir_ + "/PICTURE.BMP", std::ios::binary) << std::string("BM\x36\x00\x00\x00\x00\x00", 8);
  }
  testsupport::ScratchFolder scratch_{"script-input"};
  const std::string dir_ = scratch_.path();
};

TEST_F(BadInputTest, BothToolsRefuseWithStatusTwo) {
  struct Case {
    const char* what;
    std::string arguments;
    const char* message;  // part of the English message
  };
  const std::vector<Case> cases = {
      {"missing script", dir_ + "/NONE.INI", ": no such file."},
      {"binary file", dir_ + "/PICTURE.BMP", ": a binary file, not a setup script."},
      {"folder as the script", dir_, ": not a file."},
      {"disk folder that does not exist", "--disk " + dir_ + "/DISK2 " + dir_ + "/SETUP.INI", ": no such disk folder."},
  };
  for (const char* program : {SETUPSIM_PROGRAM, SCRIPTCHECK_PROGRAM}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(program) + ": " + c.what);
      Outcome o = RunProgram(std::string(kEnglish) + program + " " + c.arguments);
      EXPECT_EQ(o.status, 2) << o.output;
      EXPECT_NE(o.output.find(c.message), std::string::npos) << o.output;
    }
  }
  // A usage error is refused the same way.
  Outcome usage = RunProgram(std::string(kEnglish) + SETUPSIM_PROGRAM + " --answers yes,maybe " + dir_ + "/SETUP.INI");
  EXPECT_EQ(usage.status, 2);
  EXPECT_NE(usage.output.find("unknown answer \"maybe\""), std::string::npos) << usage.output;
  // In Japanese the same refusal, printed in UTF-8.
  Outcome ja = RunProgram(std::string(kEnglish) + SETUPSIM_PROGRAM + " --lang ja " + dir_ + "/PICTURE.BMP");
  EXPECT_EQ(ja.status, 2);
  EXPECT_NE(ja.output.find(u8"テキストファイルではありません"), std::string::npos) << ja.output;
  // A usable script runs: the status tells whether anything went wrong (nothing here).
  Outcome fine = RunProgram(std::string(kEnglish) + SETUPSIM_PROGRAM + " " + dir_ + "/SETUP.INI");
  EXPECT_EQ(fine.status, 0) << fine.output;
}

// Without --lang the tools answer in the locale's language: LC_ALL, then LC_MESSAGES, then LANG.
TEST_F(BadInputTest, BothToolsAnswerInTheLocaleLanguage) {
  struct Case {
    const char* environment;
    const char* options;
    bool japanese;
  };
  const Case cases[] = {
      {"LANG=ja_JP.UTF-8", "", true},
      {"LC_MESSAGES=ja_JP.UTF-8 LANG=C", "", true},
      {"LC_ALL=ja_JP.UTF-8 LANG=C", "", true},
      {"LC_ALL=C LANG=ja_JP.UTF-8", "", false},
      {"LANG=ja_JP.UTF-8", "--lang en ", false},
  };
  for (const char* program : {SETUPSIM_PROGRAM, SCRIPTCHECK_PROGRAM}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(program) + " with " + c.environment + " " + c.options);
      Outcome o = RunProgram(std::string("env -u LC_ALL -u LC_MESSAGES ") + c.environment + " " + program + " " +
                             c.options + dir_ + "/NONE.INI");
      EXPECT_EQ(o.status, 2) << o.output;
      EXPECT_EQ(o.output.find(u8"ありません") != std::string::npos, c.japanese) << o.output;
      EXPECT_EQ(o.output.find("no such file") != std::string::npos, !c.japanese) << o.output;
    }
  }
}

}  // namespace
