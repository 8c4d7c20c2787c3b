// Decoding pages and keeping them: real pixels, hostile files, no second decode on resize, and
// pages decoded ahead that are checked at the turn and kept within the bound.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "tests/viewer/bitmap_fixture.h"
#include "tests/viewer/fakes.h"
#include "tests/viewer/jpeg_fixture.h"
#include "viewer/jpeg_decode.h"
#include "viewer/picture.h"

namespace viewer {
namespace {

using testing::Bmp;
using testing::RgbOf;

TEST(Decode, BitmapsOfEveryDepthGiveTopRowFirstRgb) {
  // 2 × 2 pixels; bottom row stored first. Top row: red, green; bottom row: blue, white.
  const std::string rgb24 = std::string("\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 8) +  // blue, white, pad
                            std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8);    // red, green, pad
  const std::string palette = std::string("\x00\x00\xFF\x00", 4) + std::string("\x00\xFF\x00\x00", 4) +
                              std::string("\xFF\x00\x00\x00", 4) + std::string("\xFF\xFF\xFF\x00", 4);
  const std::string rows8 = std::string("\x02\x03\x00\x00", 4) + std::string("\x00\x01\x00\x00", 4);
  const std::string rows4 = std::string("\x23\x00\x00\x00", 4) + std::string("\x01\x00\x00\x00", 4);
  const std::vector<std::uint8_t> expected = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  const std::pair<const char*, std::string> files[] = {
      {"24 bits", Bmp(2, 2, 24, "", rgb24)},
      {"8 bits", Bmp(2, 2, 8, palette, rows8)},
      {"4 bits", Bmp(2, 2, 4, palette, rows4)},
  };
  for (const auto& [name, bytes] : files) {
    Picture p;
    ASSERT_EQ(DecodePicture(bytes, p), ImageStatus::Ok) << name;
    EXPECT_EQ(p.width, 2);
    EXPECT_EQ(p.height, 2);
    EXPECT_EQ(RgbOf(p), expected) << name;
  }
}

TEST(Decode, JpegPixelsAreReal) {
  Picture p;
  ASSERT_EQ(DecodePicture(testing::EncodeJpeg(64, 48), p), ImageStatus::Ok);
  EXPECT_EQ(p.width, 64);
  EXPECT_EQ(p.height, 48);
  const std::vector<std::uint8_t> rgb = RgbOf(p);
  const std::uint8_t* left = &rgb[(24 * 64 + 5) * 3];
  const std::uint8_t* right = &rgb[(24 * 64 + 58) * 3];
  EXPECT_GT(left[0], 200);
  EXPECT_LT(left[2], 60);
  EXPECT_GT(right[2], 200);
  EXPECT_LT(right[0], 60);
}

TEST(Decode, FourChannelJpegsInTheirColours) {
  // Adobe's writers store the channels inverted (and say so with their marker): 255 is no ink.
  // YCCK is Adobe's form only. Others store ink as it is.
  const unsigned char stored[4] = {255, 0, 128, 200};
  const struct {
    const char* name;
    bool ycck, adobe;
    int r, g, b;
  } cases[] = {
      {"CMYK, Adobe", false, true, 200, 0, 100},
      {"YCCK, Adobe", true, true, 200, 0, 100},
      {"CMYK, plain", false, false, 0, 55, 27},
  };
  for (const auto& c : cases) {
    Picture p;
    ASSERT_EQ(DecodePicture(testing::EncodeFourChannelJpeg(16, 16, stored, c.ycck, c.adobe), p), ImageStatus::Ok)
        << c.name;
    const std::vector<std::uint8_t> rgb = RgbOf(p);
    EXPECT_NEAR(rgb[(8 * 16 + 8) * 3], c.r, 3) << c.name;
    EXPECT_NEAR(rgb[(8 * 16 + 8) * 3 + 1], c.g, 3) << c.name;
    EXPECT_NEAR(rgb[(8 * 16 + 8) * 3 + 2], c.b, 3) << c.name;
  }
}

TEST(Decode, HostileFilesNeitherCrashNorAllocate) {
  const std::string jpeg = testing::EncodeJpeg(64, 48);
  std::string badBmp = Bmp(100000, 100000, 24, "", "");
  std::string noRows = Bmp(40, 40, 24, "", "");
  std::string png = Bmp(2, 2, 24, "", std::string(16, '\0'));
  png[30] = 5;  // a PNG inside a bitmap header
  struct Case {
    const char* name;
    std::string bytes;
    ImageStatus status;
  };
  const Case cases[] = {
      {"zero bytes", "", ImageStatus::NotAPicture},
      {"text", "plain text saved as p001.jpg\r\n", ImageStatus::NotAPicture},
      {"bitmap claiming 100000 x 100000", badBmp, ImageStatus::TooLarge},
      {"bitmap without any pixels", noRows, ImageStatus::NotAPicture},
      {"other format inside a bitmap", png, ImageStatus::NotAPicture},
      {"jpeg header only", jpeg.substr(0, 200), ImageStatus::NotAPicture},
  };
  for (const auto& c : cases) {
    Picture p;
    EXPECT_EQ(DecodePicture(c.bytes, p), c.status) << c.name;
    EXPECT_EQ(p.pixels, nullptr) << c.name;
  }
  // A JPEG or bitmap cut in the middle of its pixels decodes to the full size: what is there is
  // shown, the rest is grey.
  const std::string big = testing::EncodeJpeg(256, 256);
  const std::string bitmap = Bmp(2, 2, 24, "", std::string("\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 8) + "\x01");
  const struct {
    const char* name;
    std::string bytes;
    int bottomRight, topLeft;  // red of those pixels
  } cut[] = {{"jpeg", big.substr(0, big.size() / 2), 128, 255}, {"bitmap", bitmap, 255, 128}};
  for (const auto& c : cut) {
    Picture p;
    ASSERT_EQ(DecodePicture(c.bytes, p), ImageStatus::Ok) << c.name;
    const std::vector<std::uint8_t> rgb = RgbOf(p);
    EXPECT_NEAR(rgb[rgb.size() - 3], c.bottomRight, 1) << c.name;
    EXPECT_NEAR(rgb[0], c.topLeft, 1) << c.name;
  }
}

TEST(PageCache, DecodesAgainOnlyWhenTheFileChanged) {
  testing::MemoryFiles files;
  files.put("D:\\a001.jpg", testing::EncodeJpeg(32, 16));
  files.put("D:\\a002.jpg", testing::EncodeJpeg(16, 16));
  PageCache cache(files, PixelDecoder(DecodePicture));
  ImageStatus status;
  auto first = cache.load("D:\\a001.jpg", status);
  ASSERT_TRUE(first);
  auto again = cache.load("D:\\a001.jpg", status);  // a resize redraws the same page
  EXPECT_EQ(again, first);
  EXPECT_EQ(cache.decodes(), 1);
  EXPECT_EQ(files.reads["D:\\a001.jpg"], 1);

  cache.load("D:\\a002.jpg", status);
  cache.load("D:\\a001.jpg", status);  // back to the previous page: still kept
  EXPECT_EQ(cache.decodes(), 2);

  files.put("D:\\a001.jpg", testing::EncodeJpeg(8, 8));  // rewritten: new time and size
  auto changed = cache.load("D:\\a001.jpg", status);
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->width, 8);
  EXPECT_EQ(cache.decodes(), 3);

  const plat::FileTime time = files.times["D:\\a001.jpg"];
  files.files["D:\\a001.jpg"] = testing::EncodeJpeg(300, 20);  // same time, other size
  files.times["D:\\a001.jpg"] = time;
  EXPECT_EQ(cache.load("D:\\a001.jpg", status)->width, 300);

  files.files.erase("D:\\a001.jpg");
  EXPECT_FALSE(cache.load("D:\\a001.jpg", status));
  EXPECT_EQ(status, ImageStatus::NotAPicture);
}

// A decoder whose pictures count themselves and which can be held at its start, so a test sees
// the worker mid-decode. A page file holds its width as text.
class CountingDecoder {
 public:
  struct Counted : ui::PictureData {
    explicit Counted(CountingDecoder& d) : owner(d) { owner.live.fetch_add(1); }
    ~Counted() override { owner.live.fetch_sub(1); }
    CountingDecoder& owner;
  };

  PictureDecoder decoder() {
    return [this](const std::string& bytes, ImageStatus& status) -> std::shared_ptr<const ui::PictureData> {
      {
        std::unique_lock<std::mutex> lock(mutex);
        ++entered;
        changed.notify_all();
        changed.wait(lock, [&] { return !held.count(bytes); });
        decoded.push_back(bytes);
      }
      auto p = std::make_shared<Counted>(*this);
      p->width = std::stoi(bytes);
      int now = live.load();
      for (int seen = mostAlive.load(); now > seen && !mostAlive.compare_exchange_weak(seen, now);) {}
      status = ImageStatus::Ok;
      return p;
    };
  }
  void hold(const std::string& bytes) {
    std::lock_guard<std::mutex> lock(mutex);
    held.insert(bytes);
  }
  void release(const std::string& bytes) {
    std::lock_guard<std::mutex> lock(mutex);
    held.erase(bytes);
    changed.notify_all();
  }
  void waitEntered(int count) {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return entered >= count; });
  }
  std::vector<std::string> decodedSoFar() {
    std::lock_guard<std::mutex> lock(mutex);
    return decoded;
  }

  std::atomic<int> live{0}, mostAlive{0};

 private:
  std::mutex mutex;
  std::condition_variable changed;
  std::set<std::string> held;
  std::vector<std::string> decoded;
  int entered = 0;
};

std::string Page(int n) { return "D:\\p" + std::to_string(n) + ".jpg"; }

class ReadAhead : public ::testing::Test {
 protected:
  ReadAhead() {
    for (int n = 1; n <= 6; ++n) files.put(Page(n), std::to_string(100 + n));
  }
  testing::MemoryFiles files;
  CountingDecoder counting;
  PageCache cache{files, counting.decoder()};
  ImageStatus status = ImageStatus::NotAPicture;
};

TEST_F(ReadAhead, TheTurnFindsThePageDecodedAndReadsNothingAgain) {
  auto shown = cache.load(Page(1), status);
  cache.readAhead(Page(2));
  cache.waitIdle();
  ASSERT_EQ(cache.decodes(), 2);
  auto turned = cache.load(Page(2), status);
  ASSERT_TRUE(turned);
  EXPECT_EQ(turned->width, 102);
  EXPECT_EQ(status, ImageStatus::Ok);
  EXPECT_EQ(cache.decodes(), 2);
  EXPECT_EQ(files.reads[Page(2)], 1);
  cache.readAhead(Page(2));  // already kept: nothing to do
  cache.readAhead(Page(1));
  cache.waitIdle();
  EXPECT_EQ(cache.decodes(), 2);
  EXPECT_EQ(cache.load(Page(1), status), shown);
}

// A page replaced on disk after it was decoded ahead is decoded again at the turn.
TEST_F(ReadAhead, APageChangedOnDiskIsDecodedAnew) {
  struct Change {
    const char* name;
    std::function<void(testing::MemoryFiles&)> apply;
    int width;  // 0: the page is gone
  };
  const Change changes[] = {
      {"rewritten", [](testing::MemoryFiles& f) { f.put(Page(2), "2000"); }, 2000},
      {"same size, new time", [](testing::MemoryFiles& f) { f.put(Page(2), "102"); }, 102},
      {"same time, new size",
       [](testing::MemoryFiles& f) {
         const plat::FileTime t = f.times[Page(2)];
         f.put(Page(2), "55");
         f.times[Page(2)] = t;
       },
       55},
      {"deleted", [](testing::MemoryFiles& f) { f.files.erase(Page(2)); }, 0},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    files.put(Page(2), "102");
    cache.load(Page(1), status);
    cache.readAhead(Page(2));
    cache.waitIdle();
    const int before = cache.decodes();
    c.apply(files);
    auto turned = cache.load(Page(2), status);
    if (c.width == 0) {
      EXPECT_FALSE(turned);
      EXPECT_EQ(status, ImageStatus::NotAPicture);
      continue;
    }
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->width, c.width);
    EXPECT_EQ(cache.decodes(), before + 1);
  }
}

TEST_F(ReadAhead, AtMostThreePagesAliveAndThePageOnTheScreenStays) {
  std::shared_ptr<const ui::PictureData> shown = cache.load(Page(1), status);
  // The reader changes their mind more often than the worker finishes.
  for (int n : {2, 3, 4, 5, 6, 2, 3}) {
    cache.readAhead(Page(n));
    cache.waitIdle();
    EXPECT_LE(counting.live.load(), 3) << n;
  }
  shown = cache.load(Page(4), status);  // a turn to another page, then more guesses
  for (int n : {5, 6, 1, 2}) {
    cache.readAhead(Page(n));
    cache.waitIdle();
  }
  const int decodes = cache.decodes();
  EXPECT_EQ(cache.load(Page(4), status), shown);
  EXPECT_EQ(cache.decodes(), decodes);
  EXPECT_LE(counting.mostAlive.load(), 3);  // measured inside the decoder, the page in flight included
  shown.reset();
  cache.clear();
  EXPECT_EQ(counting.live.load(), 0);
}

TEST_F(ReadAhead, ATurnWaitsForItsPageInFlightAndTakesOverOneNotStarted) {
  cache.load(Page(1), status);
  counting.hold("102");
  cache.readAhead(Page(2));
  counting.waitEntered(2);  // the worker is decoding page 2
  cache.readAhead(Page(3));
  cache.readAhead(Page(4));  // replaces page 3, which never starts
  // Page 4 is queued behind page 2: the turn decodes it itself from the bytes already read.
  EXPECT_EQ(cache.load(Page(4), status)->width, 104);
  EXPECT_EQ(files.reads[Page(4)], 1);
  std::thread releaser([&] { counting.release("102"); });
  EXPECT_EQ(cache.load(Page(2), status)->width, 102);  // waits for the worker instead of decoding twice
  releaser.join();
  cache.waitIdle();
  EXPECT_EQ(counting.decodedSoFar(), (std::vector<std::string>{"101", "104", "102"}));
  EXPECT_EQ(files.reads[Page(3)], 1);
}

TEST_F(ReadAhead, APageReplacedWhileDecodedAheadKeepsTheNewerCopy) {
  cache.load(Page(1), status);
  counting.hold("102");
  cache.readAhead(Page(2));
  counting.waitEntered(2);
  files.put(Page(2), "777");
  EXPECT_EQ(cache.load(Page(2), status)->width, 777);  // the file as it is at the turn
  counting.release("102");
  cache.waitIdle();
  const int decodes = cache.decodes();
  EXPECT_EQ(cache.load(Page(2), status)->width, 777);  // the older copy did not push it out
  EXPECT_EQ(cache.decodes(), decodes);
}

}  // namespace
}  // namespace viewer
