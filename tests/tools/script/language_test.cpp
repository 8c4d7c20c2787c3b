// The script tools' default language: the POSIX locale variables in their order of precedence,
// and the Windows user's UI language or code page.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tools/script/default_language.h"

namespace {

TEST(DefaultLanguage, FirstSetLocaleVariableDecides) {
  struct Case {
    std::map<std::string, std::string> env;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {{}, "en"},
      {{{"LANG", "ja_JP.UTF-8"}}, "ja"},
      {{{"LANG", "ja"}}, "ja"},
      {{{"LANG", "ja_JP.eucJP"}}, "ja"},
      {{{"LANG", "C.UTF-8"}}, "en"},
      {{{"LANG", "jam_JM"}}, "en"},  // Jamaican Creole is not Japanese
      {{{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "C"}}, "ja"},
      {{{"LC_ALL", "ja_JP.UTF-8"}, {"LC_MESSAGES", "C"}, {"LANG", "C"}}, "ja"},
      {{{"LC_ALL", "C"}, {"LANG", "ja_JP.UTF-8"}}, "en"},
      {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, "en"},
      // An empty variable counts as not set.
      {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "ja_JP.UTF-8"}}, "ja"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& [k, v] : c.env) shown += k + "=" + v + " ";
    SCOPED_TRACE(shown);
    EXPECT_EQ(scripttools::LanguageFromEnvironment([&](const char* name) -> const char* {
                auto it = c.env.find(name);
                return it == c.env.end() ? nullptr : it->second.c_str();
              }),
              c.expected);
  }
}

TEST(DefaultLanguage, WindowsUiLanguageOrCodePage932) {
  EXPECT_EQ(scripttools::LanguageFromWindows(0x0411, 932), "ja");   // Japanese Windows
  EXPECT_EQ(scripttools::LanguageFromWindows(0x0409, 932), "ja");   // English UI, Japanese system locale
  EXPECT_EQ(scripttools::LanguageFromWindows(0x0411, 1252), "ja");  // Japanese UI language pack
  EXPECT_EQ(scripttools::LanguageFromWindows(0x0409, 1252), "en");
  EXPECT_EQ(scripttools::LanguageFromWindows(0x0804, 936), "en");   // Chinese (simplified)
}

}  // namespace
