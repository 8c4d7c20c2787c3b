// The page decoder over the table of pictures that tests/viewer/pictures/make_pictures.py makes
// with ImageMagick, cjpeg and jpegtran and with bitmap headers built byte by byte: each page equals
// its reference decode (djpeg, ImageMagick or the pixels the bitmap was built from) within the
// table's tolerance, and pages that are no picture are refused without harm. Run natively and, in
// the product build, under Wine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tests/viewer/bitmap_fixture.h"
#include "viewer/jpeg_decode.h"

namespace viewer {
namespace {

std::string Folder() {
  const char* dir = std::getenv("PAGINA_PICTURE_TABLE");
  std::string folder = dir ? dir : "";
#ifdef _WIN32
  if (!folder.empty() && folder[0] == '/') folder = "Z:" + folder;  // Wine shows the Linux root as Z:
#endif
  return folder;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Width, height and RGB bytes of a binary PPM as the table writes it ("P6\nW H\n255\n").
bool ReadPpm(const std::string& bytes, int& w, int& h, std::string& rgb) {
  std::istringstream in(bytes);
  std::string magic;
  int maxval = 0;
  if (!(in >> magic >> w >> h >> maxval) || magic != "P6" || maxval != 255) return false;
  in.get();
  rgb.assign(std::istreambuf_iterator<char>(in), {});
  return rgb.size() == static_cast<std::size_t>(w) * h * 3;
}

TEST(PictureTable, EveryPageEqualsItsReferenceDecode) {
  const std::string folder = Folder();
  ASSERT_FALSE(folder.empty()) << "PAGINA_PICTURE_TABLE names no folder";
  std::ifstream table(folder + "/table.txt");
  ASSERT_TRUE(table) << folder;
  std::string line;
  int pages = 0;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string file, reference, name;
    int tolerance = 0;
    if (!(fields >> file >> reference >> tolerance)) continue;
    std::getline(fields, name);
    SCOPED_TRACE(file + name);
    ++pages;
    Picture p;
    const ImageStatus status = DecodePicture(Slurp(folder + "/" + file), p);
    if (tolerance < 0) {  // no picture, or a damaged one: whatever comes of it is whole
      if (status == ImageStatus::Ok) EXPECT_NE(p.pixels, nullptr);
      else EXPECT_EQ(p.pixels, nullptr);
      continue;
    }
    int w = 0, h = 0;
    std::string want;
    ASSERT_TRUE(ReadPpm(Slurp(folder + "/" + reference), w, h, want));
    ASSERT_EQ(status, ImageStatus::Ok);
    ASSERT_EQ(p.width, w);
    ASSERT_EQ(p.height, h);
    const std::vector<std::uint8_t> got = testing::RgbOf(p);
    int worst = 0;
    std::size_t at = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
      const int d = std::abs(int{got[i]} - int{static_cast<std::uint8_t>(want[i])});
      if (d > worst) worst = d, at = i;
    }
    EXPECT_LE(worst, tolerance) << "at x " << (at / 3) % w << ", y " << at / 3 / w << ", channel " << at % 3;
  }
  EXPECT_GT(pages, 30) << "the table lost its pages";
}

}  // namespace
}  // namespace viewer
