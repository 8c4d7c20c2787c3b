// Page file names derived from the cover file.
#include "viewer/module1.h"

#include <cstdio>

namespace viewer {

std::string PageFileName(const std::string& cover, std::int32_t page) {
  if (page < 1 || page > 999 || cover.empty()) return {};
  // Bytes, not characters: the cut part is ASCII digits and an extension, and the head of a
  // shorter name would otherwise lose part of a double-byte character.
  if (cover.size() < 7) return {};
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(page));
  return cover.substr(0, cover.size() - 7) + digits + cover.substr(cover.size() - 4);
}

void MakePageFile(Module1& m) {
  std::string name = PageFileName(m.book.bookcover, m.curpage);
  if (!name.empty()) m.curpagefile = std::move(name);
}

}  // namespace viewer
