// Writing and reading the book data file.
#include "viewer/bookfile.h"

#include "platform/sys/cp932_chars.h"
#include "viewer/lines.h"
#include "viewer/number.h"

namespace viewer {

namespace {

constexpr std::size_t kLines = 23;
constexpr std::size_t kKeyLength = 12;

// The last "\\" that is a separator and not the second byte of a double-byte character.
std::size_t LastSeparator(const std::string& path) {
  std::size_t found = std::string::npos;
  for (std::size_t i = 0; i < path.size(); i += plat::cp932::charLength(path, i))
    if (path[i] == '\\') found = i;
  return found;
}

std::string MarkPageKey(int slot) {
  return slot == 10 ? "markpage-10=" : "markpage-" + std::to_string(slot) + ".=";
}
std::string MarkTitleKey(int slot) {
  return slot == 10 ? "marktitle10=" : "marktitle" + std::to_string(slot) + ".=";
}

void PutLine(std::string& out, const std::string& key, const std::string& value) {
  out += key;
  out += value;
  out += "\r\n";
}

std::string TextValue(std::string_view line) { return std::string(SkipCharacters(line, kKeyLength)); }

// Numbers start one character later: the sign position is skipped, so "-5" reads back as 5.
// A number beyond 16 bits is pinned to the range's end: a bookmark typed as -32768 is written
// "-32768" and read as 32768, and must not make the book unreadable.
std::int16_t NumberValue(std::string_view line) { return ReadInt16Saturated(SkipCharacters(line, kKeyLength + 1)); }

}  // namespace

std::string FormatBookData(const BookRecord& book) {
  std::string out;
  PutLine(out, "booktitle..=", book.booktitle);
  PutLine(out, "allpage....=", FormatNumberField(book.allpage));
  PutLine(out, "bookcover..=", book.bookcover);
  for (int slot = 1; slot <= kMarkSlots; ++slot) {
    PutLine(out, MarkPageKey(slot), FormatNumberField(book.markpage[slot - 1]));
    PutLine(out, MarkTitleKey(slot), book.marktitle[slot - 1]);
  }
  return out;
}

bool ParseBookData(const std::string& data, BookRecord& book) {
  auto lines = SplitLines(data, kLines);
  if (lines.size() < kLines) return false;
  BookRecord read;
  read.booktitle = TextValue(lines[0]);
  read.allpage = NumberValue(lines[1]);
  read.bookcover = TextValue(lines[2]);
  for (int slot = 1; slot <= kMarkSlots; ++slot) {
    read.markpage[slot - 1] = NumberValue(lines[1 + 2 * slot]);
    read.marktitle[slot - 1] = TextValue(lines[2 + 2 * slot]);
  }
  book = std::move(read);
  return true;
}

std::string CoverBesideBook(const std::string& bookcover, const std::string& bookdatafile) {
  const std::size_t name = LastSeparator(bookcover), folder = LastSeparator(bookdatafile);
  if (name == std::string::npos || folder == std::string::npos || name + 1 == bookcover.size()) return {};
  return bookdatafile.substr(0, folder) + bookcover.substr(name);
}

std::string WithBookExtension(const std::string& path) {
  const std::size_t separator = LastSeparator(path);
  const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
  // A '.' is never the second byte of a double-byte character, so a plain search is safe.
  if (nameStart == path.size() || path.find('.', nameStart) != std::string::npos) return path;
  return path + ".pgd";
}

}  // namespace viewer
