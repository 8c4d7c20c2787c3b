// Path splitting that steps over double-byte characters, and the decimal reading of settings.
#include "setup/shell/paths.h"

#include "setup/support/MBUtils.h"

namespace setup {

// Splits a path at its last "\", found by stepping one character at a time so that a double-byte
// character's trail byte is never taken for it. It also reads a setting as a signed 32-bit
// decimal. For example, "C:\A\b.txt" gives "C:\A\" and "b.txt", and a path with no "\" gives ""
// and the whole path.
std::string FolderPart(const std::string& path) {
  std::size_t p = LastCharIndex(path, '\\');
  return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

std::string FileNamePart(const std::string& path) {
  std::size_t p = LastCharIndex(path, '\\');
  return p == std::string::npos ? path : path.substr(p + 1);
}

std::optional<std::int32_t> ParseDecimal(const std::string& text) {
  std::size_t i = 0, n = text.size();
  while (i < n && text[i] == ' ') ++i;
  while (n > i && text[n - 1] == ' ') --n;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= n) return std::nullopt;
  std::int64_t value = 0;
  for (; i < n; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace setup
