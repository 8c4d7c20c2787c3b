// Searches, extraction and delimiters on CP932 texts, where trail bytes can look like "\" or
// letters; and the system's error texts.
#include <climits>
#include <string>
#include <vector>

#include "setup/support/MBUtils.h"
#include "setup/support/uStrOp.h"
#include "text_fixture.h"

namespace setup {
namespace {

using TextOps = testing::TextTest;

// Each row holds the 1-based positions expected from MBPos and PosNoCase, where 0 means not found.
struct PosCase {
  const char* name;
  std::string needle;
  std::string haystack;
  int mbPos;
  int posNoCase;
};

// "\\" in "ソ" gives 0 because 0x5C is ソ's trail byte; in "ソ\\" the real backslash at byte index 2
// gives position 3. In the last row, the byte match that starts on ソ's trail byte is rejected.
TEST_F(TextOps, SearchesStartOnlyOnCharacterBoundaries) {
  // "ソ" and "表" end in 0x5C, "ア" ends in 0x41 ("A").
  const PosCase cases[] = {
      {"trail byte is no backslash", "\\", "ソ", 0, 0},
      {"backslash after trail-0x5C character", "\\", "ソ\\", 3, 3},
      {"second trail-0x5C character", "\\", "C:表ソ\\A", 7, 7},
      {"trail byte is no letter", "A", "ア", 0, 0},
      {"upper-cased needle is no trail byte", "a", "ア", 0, 0},
      {"empty needle in text", "", "abc", 0, 0},
      {"empty needle in empty text", "", "", 0, 0},
      {"needle longer than the rest", "abcd", "xabc", 0, 0},
      {"case matters only for MBPos", "(app)", "(App)\\SUB", 0, 1},
      {"first of two", "|", "a|b|", 2, 2},
      {"double-byte needle", "表", "ソ表", 3, 3},
      {"double-byte needle is not found across characters", "\\\x95", "ソ\x95\\", 0, 0},
  };
  for (const PosCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MBPos(c.needle, c.haystack), c.mbPos);
    EXPECT_EQ(PosNoCase(c.needle, c.haystack), c.posNoCase);
  }
}

TEST_F(TextOps, LeadBytesAreTheCodePageRanges) {
  for (int b = 0; b < 256; ++b) {
    // CP932 lead bytes are 0x81..0x9F and 0xE0..0xFC; every other byte, including 0x80, 0xA0..0xDF
    // and 0xFD..0xFF, stands alone.
    const bool expected = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    EXPECT_EQ(IsLeadByte(static_cast<std::uint8_t>(b)), expected) << "byte " << b;
  }
}

// "表" and "ソ" end in 0x5C, the byte of "\".
TEST_F(TextOps, CharacterStepsNeverLandOnATrailByte) {
  const std::string text = "a表\\ソ";
  std::vector<std::size_t> starts;
  // NextChar steps two bytes past a lead byte and one otherwise, so "a表\\ソ" gives starts 0, 1, 3
  // and 4, skipping 表's trail 0x5C at index 2.
  for (std::size_t i = 0; i < text.size(); i = NextChar(text, i)) starts.push_back(i);
  EXPECT_EQ(starts, (std::vector<std::size_t>{0, 1, 3, 4}));
  // A lead byte with no trail advances by one, so loops over cut-off text still end.
  EXPECT_EQ(NextChar("\x83", 0), 1u) << "a lead byte at the end stands alone";

  const struct {
    std::string text;
    std::size_t last;
  } cases[] = {{"a表\\ソ", 3}, {"表", std::string::npos}, {"ソ\\", 2}, {"", std::string::npos}};
  // LastCharIndex returns the 0-based index of the last whole-character match, or npos; in "表" the
  // 0x5C is a trail byte, so the result is npos.
  for (const auto& c : cases) EXPECT_EQ(LastCharIndex(c.text, '\\'), c.last) << c.text;
}

struct ExtractCase {
  const char* name;
  std::string (*op)(const std::string&, int);
  int argument;
  std::string expected;
};

TEST_F(TextOps, ExtractionStaysWithinTheText) {
  // StrMidFrom counts from 1: 1 and below start at "a", 3 gives "c", and 4 or more gives "". The
  // counts for StrLeft and StrRight are clamped to 0..length, and INT_MAX and INT_MIN must not
  // overflow the length arithmetic.
  const ExtractCase cases[] = {
      {"StrLeft 0", StrLeft, 0, ""},
      {"StrLeft negative", StrLeft, -3, ""},
      {"StrLeft 2", StrLeft, 2, "ab"},
      {"StrLeft past the end", StrLeft, 9, "abc"},
      {"StrLeft INT_MAX", StrLeft, INT_MAX, "abc"},
      {"StrRight 5", StrRight, 5, "abc"},
      {"StrRight 2", StrRight, 2, "bc"},
      {"StrRight 0", StrRight, 0, ""},
      {"StrRight negative", StrRight, -1, ""},
      {"StrRight INT_MIN", StrRight, INT_MIN, ""},
      {"StrRight INT_MAX", StrRight, INT_MAX, "abc"},
      {"StrMidFrom 4", StrMidFrom, 4, ""},
      {"StrMidFrom 3", StrMidFrom, 3, "c"},
      {"StrMidFrom 2", StrMidFrom, 2, "bc"},
      {"StrMidFrom 1", StrMidFrom, 1, "abc"},
      {"StrMidFrom 0", StrMidFrom, 0, "abc"},
      {"StrMidFrom negative", StrMidFrom, -5, "abc"},
      {"StrMidFrom INT_MAX", StrMidFrom, INT_MAX, ""},
  };
  for (const ExtractCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.op("abc", c.argument), c.expected);
  }
  // An empty text with a positive count gives an empty result from all three.
  EXPECT_EQ(StrLeft("", 1), "");
  EXPECT_EQ(StrRight("", 1), "");
  EXPECT_EQ(StrMidFrom("", 1), "");
}

struct DelimiterCase {
  const char* name;
  std::string text;
  std::string mode;
  std::string added;
  std::string removed;
};

TEST_F(TextOps, DelimitersAreWholeCharacters) {
  // Only the mode's first byte counts, compared case-sensitively: "T" works on the front, "B" on
  // the back, and anything else leaves the text unchanged. Removing drops a single delimiter, so
  // "\\\\SERVER" keeps one and "C:\\\\" becomes "C:\\".
  const DelimiterCase cases[] = {
      {"trail 0x5C at the end is no delimiter", "C:\\表", "B", "C:\\表\\", "C:\\表"},
      {"real delimiter after trail-0x5C character", "C:\\表\\", "B", "C:\\表\\", "C:\\表"},
      {"one-character text ending in 0x5C", "ソ", "B", "ソ\\", "ソ"},
      {"empty text at the top", "", "T", "\\", ""},
      {"empty text at the bottom", "", "B", "\\", ""},
      {"empty text, unknown mode", "", "X", "", ""},
      {"network path loses one backslash", "\\\\SERVER\\SHARE", "T", "\\\\SERVER\\SHARE", "\\SERVER\\SHARE"},
      {"double delimiter at the bottom", "C:\\\\", "B", "C:\\\\", "C:\\"},
      {"only the mode's first byte counts", "A\\B", "Top", "\\A\\B", "A\\B"},
      {"mode compared byte for byte", "A\\", "b", "A\\", "A\\"},
      {"bottom of a plain name", "DIR", "Bottom", "DIR\\", "DIR"},
      {"single backslash", "\\", "B", "\\", ""},
  };
  for (const DelimiterCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AddPathDelimiter(c.text, c.mode), c.added);
    EXPECT_EQ(RemovePathDelimiter(c.text, c.mode), c.removed);
  }
}

TEST_F(TextOps, MapStringUsesTheSystemMappings) {
  // Only the single-byte letters are upper-cased, and ソ stays as it is; the full-width mapping
  // turns "a1" into the double-byte "ａ１".
  EXPECT_EQ(MapString("(app)\\ソ", kMapUpperCase), "(APP)\\ソ");
  EXPECT_EQ(MapString("a1", kMapFullWidth), "ａ１");
  EXPECT_EQ(MapString("", kMapUpperCase), "");
}

// This returns true when any whole character is a single-byte ASCII letter or digit.
bool HasHalfWidthLetterOrDigit(const std::string& text) {
  // Character by character: a trail byte may look like a letter.
  for (std::size_t i = 0; i < text.size(); i = NextChar(text, i)) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9')) return true;
  }
  return false;
}

TEST_F(TextOps, SystemErrorTextIsFullWidthWithLineEnd) {
  // Code 0 gives an empty text, with no line end.
  EXPECT_EQ(SystemErrorText(0), "");
  for (std::int32_t code : {2, 3, 5, 32, 112, 145, 0x7ABCDEF0}) {
    SCOPED_TRACE(code);
    const std::string text = SystemErrorText(code);
    // More than two bytes means there is a body before the CR LF.
    ASSERT_GT(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    const std::string body = text.substr(0, text.size() - 2);
    EXPECT_FALSE(HasHalfWidthLetterOrDigit(body)) << body;
    // Trailing blanks, line ends and "." are gone before the mapping.
    for (const std::string& tail : {std::string(" "), std::string("."), std::string("\r"), std::string("\n"),
                                    std::string("．"), std::string("　")}) {
      // The body may not end in a half-width or full-width blank or period, so trimming must come
      // before the mapping turns "." into "．".
      EXPECT_FALSE(body.size() >= tail.size() && body.compare(body.size() - tail.size(), tail.size(), tail) == 0)
          << "ends with a mapped blank or dot: " << body;
    }
  }
}

}  // namespace
}  // namespace setup
