// The SZDD decoder that the simulated machine uses where the host has no library for the format
// (Windows): small files built by hand for each kind of item, and a text compressed by Debian's
// mscompress, long enough that the 4096-byte ring wraps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sys/posix/host_system.h"
#include "platform/sys/posix/szdd.h"

namespace plat::posix {
namespace {

// The header of an SZDD file (mode 'A') with the given expanded size, then the data.
std::string Szdd(std::uint32_t length, const std::string& data, char mode = 'A') {
  std::string out = std::string("SZDD\x88\xf0\x27\x33", 8) + mode + 'T';
  for (int i = 0; i < 4; ++i) out += static_cast<char>((length >> (8 * i)) & 0xFF);
  return out + data;
}

// A back reference: a position in the ring and a length of 3 to 18.
std::string Ref(unsigned position, unsigned length) {
  return {static_cast<char>(position & 0xFF), static_cast<char>(((position >> 4) & 0xF0) | (length - 3))};
}

TEST(SzddDecoder, ItemsOfTheFormat) {
  struct Case {
    const char* what;
    std::string file;
    ErrorCode code;
    std::string expanded;
  };
  const std::vector<Case> cases = {
      {"literals only", Szdd(5, "\x1f" "hello"), 0, "hello"},
      {"a reference into the ring's first blanks", Szdd(5, std::string("\x03" "ab", 3) + Ref(0, 3)), 0, "ab   "},
      // The first byte lands at 4096 - 16; a reference there repeats it while it is being written.
      {"a reference that overlaps what it writes", Szdd(11, std::string("\x01" "a", 2) + Ref(4080, 10)), 0,
       std::string(11, 'a')},
      {"the expanded size ends the data", Szdd(3, "\x1f" "hello"), 0, "hel"},
      {"data that ends before the expanded size", Szdd(9, "\x1f" "hello"), 13, ""},
      {"a reference cut in half", Szdd(9, std::string("\x02" "a\x01", 3)), 13, ""},
      {"a mode other than A", Szdd(5, "\x1f" "hello", 'B'), 13, ""},
      {"a header cut short", std::string("SZDD\x88\xf0\x27\x33" "A", 9), 13, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SzddHeader header;
    std::string out;
    EXPECT_EQ(decodeSzdd(c.file, header, &out), c.code);
    EXPECT_TRUE(header.compressed);
    if (c.code == 0) {
      EXPECT_EQ(out, c.expanded);
      EXPECT_EQ(header.missingChar, 'T');
    }
  }
}

TEST(SzddDecoder, ReferencesWrapAroundTheRing) {
  // 16 literals fill the ring from 4080 to its end; a reference at 4090 of length 10 reads
  // "abcdef" and goes on at 0, where that same copy has just written "abcd".
  const std::string data = std::string("\xff", 1) + "01234567" + std::string("\xff", 1) + "89abcdef" +
                           std::string("\x00", 1) + Ref(4090, 10);
  SzddHeader header;
  std::string out;
  ASSERT_EQ(decodeSzdd(Szdd(26, data), header, &out), 0);
  EXPECT_EQ(out, "0123456789abcdef" "abcdefabcd");
}

TEST(SzddDecoder, FilesWithoutTheSignatureAreNotCompressed) {
  for (const std::string& bytes : {std::string(), std::string("SZDD"), std::string("plain text, long enough")}) {
    SzddHeader header;
    std::string out = "untouched";
    EXPECT_EQ(decodeSzdd(bytes, header, &out), 0);
    EXPECT_FALSE(header.compressed);
    EXPECT_EQ(out, "untouched");
  }
}

// The host's own reading (libmspack on Linux, this decoder on Windows) agrees with the original.
TEST(SzddDecoder, TextCompressedByMscompress) {
  const char* dir = std::getenv("PAGINA_SZDD_DATA");
  ASSERT_NE(dir, nullptr) << "PAGINA_SZDD_DATA names the folder of TEXT.TXT and TEXT.TXT_";
  std::string original, compressed, expanded, scratch = std::string(dir) + "/expanded.tmp";
  ASSERT_EQ(host::readFile(std::string(dir) + "/TEXT.TXT", original), 0);
  ASSERT_EQ(host::readFile(std::string(dir) + "/TEXT.TXT_", compressed), 0);
  ASSERT_GT(original.size(), 3 * compressed.size()) << "the text should compress with many references";
  SzddHeader header;
  ASSERT_EQ(decodeSzdd(compressed, header, &expanded), 0);
  EXPECT_EQ(header.length, original.size());
  EXPECT_TRUE(expanded == original);
  std::string viaHost;
  ASSERT_EQ(readSzdd(std::string(dir) + "/TEXT.TXT_", scratch, header, &viaHost), 0);
  EXPECT_TRUE(viaHost == original);
}

}  // namespace
}  // namespace plat::posix
