// SZDD decoding. The data after the 14-byte header is LZSS: each control byte tells, from its
// lowest bit up, whether the next item is one literal byte (bit set) or a back reference of two
// bytes: a 12-bit position in a 4096-byte ring (low 8 bits, then the high 4 bits of the second
// byte) and a length of 3 to 18 (its low 4 bits + 3). The ring starts filled with blanks and
// the first byte goes to position 4096 - 16.
#include "platform/sys/szdd.h"

#include "platform/sys/cp932_chars.h"

namespace plat {
namespace {

constexpr ErrorCode kInvalidData = 13;
constexpr char kSignature[] = {'S', 'Z', 'D', 'D', '\x88', '\xF0', '\x27', '\x33'};
constexpr std::size_t kHeaderSize = 14;

}  // namespace

ErrorCode decodeSzdd(const std::string& bytes, SzddHeader& header, std::string* expanded) {
  header = SzddHeader{};
  if (bytes.size() < sizeof kSignature || bytes.compare(0, sizeof kSignature, kSignature, sizeof kSignature) != 0)
    return err::kSuccess;
  header.compressed = true;
  if (bytes.size() < kHeaderSize || bytes[8] != 'A') return kInvalidData;
  header.missingChar = bytes[9];
  for (int i = 3; i >= 0; --i)
    header.length = (header.length << 8) | static_cast<unsigned char>(bytes[10 + static_cast<std::size_t>(i)]);
  if (!expanded) return err::kSuccess;

  std::string out;
  out.reserve(header.length);
  unsigned char ring[4096];
  for (unsigned char& c : ring) c = ' ';
  unsigned pos = 4096 - 16;
  std::size_t in = kHeaderSize;
  while (out.size() < header.length && in < bytes.size()) {
    unsigned control = static_cast<unsigned char>(bytes[in++]);
    for (int bit = 0; bit < 8 && out.size() < header.length; ++bit, control >>= 1) {
      if (control & 1) {
        if (in >= bytes.size()) break;
        const unsigned char c = static_cast<unsigned char>(bytes[in++]);
        out += static_cast<char>(c);
        ring[pos] = c;
        pos = (pos + 1) & 4095;
      } else {
        if (in + 1 >= bytes.size()) {
          in = bytes.size();
          break;
        }
        const unsigned lo = static_cast<unsigned char>(bytes[in]);
        const unsigned hi = static_cast<unsigned char>(bytes[in + 1]);
        in += 2;
        unsigned from = lo | ((hi & 0xF0) << 4);
        for (unsigned n = (hi & 0x0F) + 3; n > 0 && out.size() < header.length; --n) {
          const unsigned char c = ring[from];
          from = (from + 1) & 4095;
          out += static_cast<char>(c);
          ring[pos] = c;
          pos = (pos + 1) & 4095;
        }
      }
    }
  }
  // Data that ends before the size the header gives is damaged.
  if (out.size() != header.length) return kInvalidData;
  expanded->swap(out);
  return err::kSuccess;
}

std::string szddExpandedName(const std::string& name, char missingChar) {
  // Only a final "_" that is a character of its own, in a file name with an extension, stands for
  // the stored last character.
  std::size_t last = std::string::npos, base = 0;
  bool dot = false;
  for (std::size_t i = 0; i < name.size(); i += cp932::charLength(name, i)) {
    last = i;
    if (cp932::charLength(name, i) != 1) continue;
    if (name[i] == '\\' || name[i] == '/' || name[i] == ':') {
      base = i + 1;
      dot = false;
    } else if (name[i] == '.') {
      dot = true;
    }
  }
  if (last == std::string::npos || last < base || !dot || name[last] != '_' || cp932::charLength(name, last) != 1)
    return name;
  // A header without a stored character (Debian's mscompress writes none) drops the "_".
  if (missingChar == '\0') return name.substr(0, last);
  // The stored letter takes the case of the nearest letter before it.
  bool lower = false, upper = false;
  for (std::size_t i = 0; i < last; i += cp932::charLength(name, i)) {
    if (cp932::charLength(name, i) != 1) continue;
    if (name[i] >= 'a' && name[i] <= 'z') lower = true, upper = false;
    if (name[i] >= 'A' && name[i] <= 'Z') upper = true, lower = false;
  }
  char missing = missingChar;
  if (lower && missing >= 'A' && missing <= 'Z') missing = static_cast<char>(missing - 'A' + 'a');
  if (upper && missing >= 'a' && missing <= 'z') missing = static_cast<char>(missing - 'a' + 'A');
  std::string out = name;
  out[last] = missing;
  return out;
}

}  // namespace plat
