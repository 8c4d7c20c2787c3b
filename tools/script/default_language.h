// The language the script tools answer in when no --lang is given: the system's own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace scripttools {

// POSIX: the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty decides, as it does
// for every program's messages; "ja" when it names Japanese (ja, ja_JP.UTF-8, ...), else "en".
// lookup returns a variable's value, nullptr when it is not set (std::getenv).
std::string LanguageFromEnvironment(const std::function<const char*(const char*)>& lookup);

// Windows: "ja" when the user's UI language is Japanese or the ANSI code page is 932 (the code
// page the tools' CP932 output is readable in), else "en".
std::string LanguageFromWindows(std::uint16_t userUiLanguage, unsigned ansiCodePage);

}  // namespace scripttools
