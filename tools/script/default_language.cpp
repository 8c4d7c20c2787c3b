// The script tools' default language from the system's locale.
#include "tools/script/default_language.h"

namespace scripttools {

std::string LanguageFromEnvironment(const std::function<const char*(const char*)>& lookup) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = lookup(name);
    if (value == nullptr || *value == '\0') continue;
    const std::string locale(value);
    return locale.rfind("ja", 0) == 0 && (locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@')
               ? "ja"
               : "en";
  }
  return "en";
}

std::string LanguageFromWindows(std::uint16_t userUiLanguage, unsigned ansiCodePage) {
  const unsigned kJapanese = 0x11;  // LANG_JAPANESE, the primary language of a LANGID
  return (userUiLanguage & 0x3FF) == kJapanese || ansiCodePage == 932 ? "ja" : "en";
}

}  // namespace scripttools
