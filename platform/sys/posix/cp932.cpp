// CP932 character stepping, case folding and the conversions between CP932 and host encodings.
#include "platform/sys/posix/cp932.h"

#include "platform/sys/posix/host_system.h"

namespace plat::posix {
namespace {

// Example: U+F781 (an escaped 0x81) takes the three-byte branch and gives EF 9E 81.
void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// UTF-16 -> UTF-8; false for a lone surrogate.
bool utf16ToUtf8(const std::u16string& text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t c = text[i];
    // A high surrogate followed by a low one makes one code point: D83D DE00 gives 0x10000 + (0x3D
    // << 10) + 0x200 = 0x1F600.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      return false;
    }
    appendUtf8(out, c);
  }
  return true;
}

// One whole UTF-8 sequence -> UTF-16; false when it is not well formed.
bool utf8ToUtf16(const std::string& seq, std::u16string& out) {
  const unsigned char lead = static_cast<unsigned char>(seq[0]);
  // The lead byte's payload bits depend on the length: 5 bits for two bytes, 4 for three, 3 for
  // four.
  std::uint32_t cp = seq.size() == 2 ? (lead & 0x1F) : seq.size() == 3 ? (lead & 0x0F) : (lead & 0x07);
  for (std::size_t i = 1; i < seq.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(seq[i]);
    if ((c & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (c & 0x3F);
  }
  const std::uint32_t least = seq.size() == 2 ? 0x80 : seq.size() == 3 ? 0x800 : 0x10000;
  // Rejects overlong forms (a value that fits in fewer bytes), values past U+10FFFF and
  // surrogates.
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  out.clear();
  if (cp >= 0x10000) {
    out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
    out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
  } else {
    out += static_cast<char16_t>(cp);
  }
  return true;
}

// Length of the UTF-8 sequence starting with c (1 for stray bytes).
std::size_t utf8Length(unsigned char c) {
  if (c >= 0xF0 && c <= 0xF4) return 4;
  if (c >= 0xE0) return 3;
  // Leads 0x80..0xC1 fall through to 1 and are handled as stray bytes.
  if (c >= 0xC2 && c < 0xE0) return 2;
  return 1;
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::vector<std::string> splitPath(const std::string& path) {
  // Starts with one empty part, so "a" gives ["a"] and "\a" gives ["", "a"].
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < path.size();) {
    std::size_t n = charLength(path, i);
    // Only a one-byte character can be a separator; a CP932 trail byte of 0x5C inside a two-byte
    // character stays in its part.
    if (n == 1 && (path[i] == '\\' || path[i] == '/')) {
      parts.emplace_back();
    } else {
      parts.back().append(path, i, n);
    }
    i += n;
  }
  return parts;
}

std::string foldCase(const std::string& text) {
  std::string out = text;
  for (std::size_t i = 0; i < out.size();) {
    std::size_t n = charLength(out, i);
    if (n == 1) out[i] = upper(out[i]);
    i += n;
  }
  return out;
}

bool equalsNoCase(const std::string& a, const std::string& b) {
  // Folding keeps the length, so differing sizes can't match.
  return a.size() == b.size() && foldCase(a) == foldCase(b);
}

std::size_t findNoCase(const std::string& haystack, const std::string& needle) {
  std::string h = foldCase(haystack), n = foldCase(needle);
  // Steps by whole characters, so a match never starts on a trail byte.
  for (std::size_t i = 0; i + n.size() <= h.size(); i += charLength(h, i)) {
    if (h.compare(i, n.size(), n) == 0) return i;
  }
  return std::string::npos;
}

std::string toHostName(const std::string& cp932) {
  std::string out, utf8;
  std::u16string piece;
  for (std::size_t i = 0; i < cp932.size();) {
    std::size_t n = charLength(cp932, i);
    std::string ch = cp932.substr(i, n);
    if (n == 1 && static_cast<unsigned char>(ch[0]) < 0x80) {
      out += ch;
    } else if (host::cp932ToUtf16(ch, piece) && !piece.empty() && utf16ToUtf8(piece, utf8)) {
      out += utf8;
    } else {
      // Each byte of a character the host can't convert becomes U+F700 + byte, so 0x81 becomes
      // U+F781.
      for (unsigned char b : ch) appendUtf8(out, 0xF700u + b);
    }
    i += n;
  }
  return out;
}

std::string fromHostName(const std::string& utf8) {
  std::string out, piece;
  std::u16string wide;
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    // Clamped so a sequence cut off at the end is read only up to the end; a lone byte is kept
    // only if ASCII.
    std::size_t n = std::min(utf8Length(c), utf8.size() - i);
    if (n == 1) {
      out += (c < 0x80) ? static_cast<char>(c) : '?';
    } else if (n == 3 && c == 0xEF && (static_cast<unsigned char>(utf8[i + 1]) & 0xFC) == 0x9C) {
      // U+F700..U+F7FF: an escaped byte.
      std::uint32_t cp = ((c & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
      // A second byte of 0x9C..0x9F covers U+F700..U+F7FF; EF 9E 81 gives 0xF781, and subtracting
      // 0xF700 gives back byte 0x81.
      out += static_cast<char>(cp - 0xF700u);
    } else if (utf8ToUtf16(utf8.substr(i, n), wide) && host::utf16ToCp932(wide, piece)) {
      // Any other sequence goes through UTF-16 to CP932, and becomes '?' when either step fails.
      out += piece;
    } else {
      out += '?';
    }
    i += n;
  }
  return out;
}

// These two just forward to host::.
bool cp932ToUtf16(const std::string& cp932, std::u16string& out) { return host::cp932ToUtf16(cp932, out); }

bool utf16ToCp932(const std::u16string& text, std::string& out) { return host::utf16ToCp932(text, out); }

}  // namespace plat::posix
