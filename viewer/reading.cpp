// The reading profile: a small INI text of the settings that differ from their defaults.
#include "viewer/reading.h"

#include <algorithm>
#include <cctype>

#include "viewer/lines.h"
#include "viewer/number.h"

namespace viewer {

namespace {

// The index is the FitMode value as an int: FormatReading looks a name up by it and ParseReading
// casts the matching index back.
constexpr const char* kFitNames[] = {"natural", "page", "width"};

bool SamePath(const std::string& a, const std::string& b) {
  // Windows paths: ASCII letters match in either case; double-byte characters are left alone.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Compared as unsigned bytes; a differing pair that holds a byte of 0x80 or above never
    // matches, so "C:\Book.pgd" matches "c:\BOOK.PGD" by ASCII case only.
    const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x == y) continue;
    if (std::tolower(x) != std::tolower(y) || x >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::int16_t ReadingSettings::lastPage(const std::string& bookPath) const {
  for (const auto& [path, page] : lastPages)
    if (SamePath(path, bookPath)) return page;
  return 0;
}

void ReadingSettings::rememberPage(const std::string& bookPath, std::int16_t page) {
  if (bookPath.empty() || page < 1) return;
  // Any entry for this path in any letter case goes first, so the book appears once, at the front;
  // the 201st entry, the oldest, is then cut.
  lastPages.erase(std::remove_if(lastPages.begin(), lastPages.end(),
                                 [&](const auto& entry) { return SamePath(entry.first, bookPath); }),
                  lastPages.end());
  lastPages.insert(lastPages.begin(), {bookPath, page});
  if (lastPages.size() > kRememberedBooks) lastPages.resize(kRememberedBooks);
}

std::string FormatReading(const ReadingSettings& s) {
  // allDefault ignores lastPages, which are written only under resume anyway.
  if (s.allDefault()) return {};
  std::string out = "[Reading]\r\n";
  if (s.fit != FitMode::Natural) out += std::string("fit=") + kFitNames[static_cast<int>(s.fit)] + "\r\n";
  if (s.maximised) out += "maximised=1\r\n";
  if (s.resume) {
    out += "resume=1\r\n[LastPages]\r\n";
    // A path never holds a line break; the page follows the last "=", since a name may hold one.
    for (const auto& [path, page] : s.lastPages) out += path + "=" + DecimalText(page) + "\r\n";
  }
  return out;
}

ReadingSettings ParseReading(const std::string& data) {
  ReadingSettings s;
  std::string section;
  for (std::string_view line : SplitLines(data, static_cast<std::size_t>(-1))) {
    if (line.empty()) continue;
    if (line.front() == '[') {
      // "[Reading]" gives "Reading"; with no ']' the name is empty and the lines below match no
      // section.
      section = std::string(line.substr(1, line.find(']') == std::string_view::npos ? 0 : line.find(']') - 1));
      continue;
    }
    // A path may hold '=': "C:\a=b.pgd=12" gives the path "C:\a=b.pgd" and page 12.
    const std::size_t eq = section == "LastPages" ? line.rfind('=') : line.find('=');
    if (eq == std::string_view::npos || eq == 0) continue;
    const std::string key(line.substr(0, eq));
    const std::string_view value = line.substr(eq + 1);
    if (section == "Reading") {
      if (key == "fit") {
        for (int i = 0; i < 3; ++i)
          if (value == kFitNames[i]) s.fit = static_cast<FitMode>(i);
      } else if (key == "maximised") {
        s.maximised = value == "1";
      } else if (key == "resume") {
        s.resume = value == "1";
      }
    } else if (section == "LastPages" && s.lastPages.size() < kRememberedBooks) {
      const auto page = ReadInt16(value);
      // Only plain digits count: "12" is kept, "12.0", " 12" and "40000" are not; a repeated path
      // keeps its first line, the most recent.
      if (page && *page >= 1 && !value.empty() && value.find_first_not_of("0123456789") == std::string_view::npos &&
          s.lastPage(key) == 0)
        s.lastPages.push_back({key, *page});
    }
  }
  // Checked after the whole text, so pages read before the resume line still go when resume is
  // off.
  if (!s.resume) s.lastPages.clear();
  return s;
}

}  // namespace viewer
