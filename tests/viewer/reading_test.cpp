// Reading comfort in whole sessions: keys and wheel run the page commands and scroll, full
// screen, and the reading profile (fit mode, maximised window, the page each book was left at)
// that exists only while a setting differs from its default.
#include <gtest/gtest.h>

#include "platform/ui/keys.h"
#include "tests/viewer/bitmap_fixture.h"
#include "tests/viewer/fakes.h"
#include "viewer/bookfile.h"

namespace viewer {
namespace {

namespace key = ui::key;
using testing::BmpHeader;

const char kProfile[] = "C:\\Program Files\\Pagina\\PaginaV1.ini";
const char kReading[] = "C:\\Program Files\\Pagina\\PaginaV1Reading.ini";
const char kBook[] = "D:\\scan\\book.pgd";

class Reading : public ::testing::Test {
 protected:
  testing::MemoryFiles files;
  testing::RecordingShell shell;
  testing::FixedSystem sys;
  std::unique_ptr<testing::ScriptedHost> host;
  std::unique_ptr<ViewerApp> app;

  // Pages of `pages` pixels high; page 4 is missing when `hole` is set.
  void MakeBook(int pages, int height = 80, bool hole = false) {
    BookRecord b;
    b.booktitle = "風の本";
    b.allpage = static_cast<std::int16_t>(pages);
    b.bookcover = "D:\\scan\\p001.bmp";
    for (int p = 1; p <= pages; ++p) {
      if (hole && p == 4) continue;
      char name[32];
      std::snprintf(name, sizeof name, "D:\\scan\\p%03d.bmp", p);
      files.put(name, BmpHeader(100, height));
    }
    files.put(kBook, FormatBookData(b));
  }

  // A start of the program with the book on its command line; the disk stays between starts.
  void Start() {
    if (!files.files.count(kProfile)) files.put(kProfile, FormatOptions(kDefaultOptions, kFirstRunGeometry));
    app.reset();
    host = std::make_unique<testing::ScriptedHost>(files);
    app = std::make_unique<ViewerApp>(files, shell, sys, *host);
    host->app = app.get();
    app->load(std::string("\"") + kBook + "\"");
  }
  void Close() { app->run(Command::Exit); }
  std::int16_t Page() { return app->state().curpage; }
};

TEST_F(Reading, KeysRunThePageCommands) {
  struct Case {
    int key;
    std::int16_t from, to;
    const char* panel;  // what status panel 2 then reads; "" where the command did nothing
  } cases[] = {{key::kPageDown, 3, 4, "4page"}, {key::kSpace, 3, 4, "4page"}, {key::kPageUp, 3, 2, "2page"},
               {key::kBack, 3, 2, "2page"},     {key::kHome, 3, 1, "1page"},  {key::kEnd, 3, 9, "9page"},
               {key::kEnd, 9, 9, "9page"},      {key::kPageDown, 9, 9, ""},   {key::kPageUp, 1, 1, ""}};
  MakeBook(9);
  Start();
  for (const Case& c : cases) {
    app->state().curpage = c.from;
    host->panel2.clear();
    EXPECT_TRUE(app->keyDown(c.key)) << c.key;
    EXPECT_EQ(Page(), c.to) << "key " << c.key << " from " << c.from;
    EXPECT_EQ(host->panel2, c.panel) << "key " << c.key << " from " << c.from;
  }
  // Keys the viewer does not use are left to the window, Escape too outside full screen.
  EXPECT_FALSE(app->keyDown('A'));
  EXPECT_FALSE(app->keyDown(key::kEscape));
}

TEST_F(Reading, AKeyReachingAMissingPageShowsTheMessageAsTheMenuDoes) {
  MakeBook(9, 80, /*hole=*/true);
  Start();
  app->state().curpage = 3;
  app->keyDown(key::kSpace);
  EXPECT_EQ(host->boxes.captions(), std::vector<std::string>{"projectエラー"});
  EXPECT_EQ(Page(), 4);
  EXPECT_EQ(host->panel2, "1page");  // the view stays as it was
  app->keyDown(key::kSpace);
  EXPECT_EQ(host->panel2, "5page");
}

TEST_F(Reading, ArrowsScrollByALineAndStopAtTheEnds) {
  MakeBook(3, 400);  // 6000 twips high in a frame of 4244: a vertical bar of range 1756
  Start();
  ASSERT_TRUE(host->layout.vbar.visible);
  app->keyDown(key::kDown);
  EXPECT_EQ(host->vscroll, kScrollLineTwips);
  for (int i = 0; i < 5; ++i) app->keyDown(key::kDown);
  EXPECT_EQ(host->vscroll, 1756);
  app->keyDown(key::kUp);
  EXPECT_EQ(host->vscroll, 1756 - kScrollLineTwips);
  app->keyDown(key::kRight);  // no horizontal bar: nothing moves
  EXPECT_EQ(host->hscroll, 0);
  EXPECT_EQ(Page(), 1);
}

TEST_F(Reading, TheWheelScrollsByTheSystemsLinesAndTurnsAtTheEdges) {
  MakeBook(3, 1000);  // range 15000 - 4244 = 10756 twips
  Start();
  const int notch = 3 * kScrollLineTwips;
  for (int i = 1; i <= 5; ++i) {
    app->mouseWheel(-key::kWheelNotch);
    EXPECT_EQ(host->vscroll, i * notch);
  }
  app->mouseWheel(-key::kWheelNotch);
  EXPECT_EQ(host->vscroll, 10756);  // the last notch reaches the end without turning
  EXPECT_EQ(Page(), 1);
  app->mouseWheel(-key::kWheelNotch);  // one more at the bottom turns
  EXPECT_EQ(Page(), 2);
  EXPECT_EQ(host->vscroll, 0);
  app->mouseWheel(key::kWheelNotch);  // at the top, back a page
  EXPECT_EQ(Page(), 1);
  // Half notches (a fine-grained wheel) count when they make a whole one.
  app->mouseWheel(-key::kWheelNotch / 2);
  EXPECT_EQ(host->vscroll, 0);
  app->mouseWheel(-key::kWheelNotch / 2);
  EXPECT_EQ(host->vscroll, notch);
  // A wheel set to scroll a screen per notch moves by the frame.
  host->wheelLines = key::kWheelScrollsPages;
  app->mouseWheel(-key::kWheelNotch);
  EXPECT_EQ(host->vscroll, notch + host->layout.frameHeight);
}

TEST_F(Reading, F11AndEscapeToggleFullScreen) {
  MakeBook(3);
  Start();
  EXPECT_TRUE(app->keyDown(key::kF11));
  EXPECT_TRUE(app->fullScreen());
  EXPECT_TRUE(app->keyDown(key::kEscape));
  EXPECT_FALSE(app->fullScreen());
  app->run(Command::FullScreen);
  EXPECT_TRUE(app->keyDown(key::kF11));
  EXPECT_EQ(host->fullScreens, (std::vector<bool>{true, false, true, false}));
}

TEST_F(Reading, DefaultsOnlyLeaveNoReadingProfile) {
  MakeBook(9);
  Start();
  app->keyDown(key::kPageDown);
  app->mouseWheel(-key::kWheelNotch);
  app->keyDown(key::kF11);
  app->keyDown(key::kF11);
  const std::string book = files.files[kBook];
  Close();
  EXPECT_FALSE(files.files.count(kReading));
  EXPECT_EQ(files.files[kBook], book);
  EXPECT_EQ(files.files[kProfile], FormatOptions(kDefaultOptions, host->geometry));
}

TEST_F(Reading, ABookReopensWhereTheReaderStoppedWhenAsked) {
  MakeBook(9);
  Start();
  app->run(Command::Resume);
  EXPECT_TRUE(host->shownReading.resume);
  for (int i = 0; i < 6; ++i) app->keyDown(key::kPageDown);
  Close();
  EXPECT_EQ(files.files[kReading], "[Reading]\r\nresume=1\r\n[LastPages]\r\nD:\\scan\\book.pgd=7\r\n");

  Start();
  EXPECT_EQ(Page(), 7);
  EXPECT_EQ(host->panel2, "7page");
  EXPECT_EQ(app->state().curpagefile, "D:\\scan\\p007.bmp");
  EXPECT_TRUE(host->shownReading.resume);

  // The Open command goes there too; a page beyond the book's end opens the cover.
  host->fileAnswers = {kBook};
  app->run(Command::Open);
  EXPECT_EQ(Page(), 7);
  Close();
  MakeBook(5);
  Start();
  EXPECT_EQ(Page(), 1);

  // Switched off, the pages are forgotten and the profile goes with the last setting.
  app->run(Command::Resume);
  Close();
  EXPECT_FALSE(files.files.count(kReading));
  Start();
  EXPECT_EQ(Page(), 1);
}

TEST_F(Reading, AWindowClosedMaximisedReopensMaximised) {
  MakeBook(3);
  Start();
  host->maximised = true;
  Close();
  EXPECT_EQ(files.files[kReading], "[Reading]\r\nmaximised=1\r\n");
  Start();
  EXPECT_EQ(host->events.front(), "maximised");
  host->maximised = false;
  Close();
  EXPECT_FALSE(files.files.count(kReading));
}

TEST_F(Reading, FitModesAreMarkedAndKept) {
  MakeBook(3);
  Start();
  EXPECT_EQ(host->shownReading.fit, FitMode::Natural);
  app->run(Command::FitPageWidth);
  EXPECT_EQ(host->shownReading.fit, FitMode::PageWidth);
  Close();
  EXPECT_EQ(files.files[kReading], "[Reading]\r\nfit=width\r\n");
  Start();
  EXPECT_EQ(host->shownReading.fit, FitMode::PageWidth);
}

TEST_F(Reading, PrintingInAFitModePrintsThePageAtTheSizeShown) {
  MakeBook(3);  // pages of 100 × 80 pixels
  Start();
  app->run(Command::FitPageWidth);
  std::int32_t w = 100, h = 80;
  FitPicture(FitMode::PageWidth, host->windowMetrics(), w, h);
  ASSERT_GT(w, 100);
  app->run(Command::Print);
  ASSERT_EQ(host->printed.size(), 1u);
  EXPECT_EQ(host->printed[0].pictureWidth, w * kTwipsPerPixel);
  EXPECT_EQ(host->printed[0].pictureHeight, h * kTwipsPerPixel);
  EXPECT_EQ(host->printed[0].formWidth, w * kTwipsPerPixel);
  app->run(Command::FitNatural);
  app->run(Command::Print);
  EXPECT_EQ(host->printed[1].pictureWidth, 100 * kTwipsPerPixel);
}

TEST(ReadingProfile, DamagedOrStrangeTextGivesDefaultsWhereItCannotBeRead) {
  struct Case {
    const char* name;
    std::string text;
    FitMode fit;
    bool maximised, resume;
    std::int16_t page;  // of D:\a=b\Book.pgd
  } cases[] = {
      {"empty", "", FitMode::Natural, false, false, 0},
      {"binary", std::string("\0\xFF[=\r\n==", 8), FitMode::Natural, false, false, 0},
      {"unknown values", "[Reading]\r\nfit=huge\r\nmaximised=yes\r\nresume=2\r\n", FitMode::Natural, false, false, 0},
      {"pages without resume", "[Reading]\r\n[LastPages]\r\nd:\\a=b\\book.pgd=4\r\n", FitMode::Natural, false, false, 0},
      {"a name holding =, letters in either case", "[Reading]\nfit=page\nresume=1\n[LastPages]\nd:\\A=B\\book.PGD=4\n",
       FitMode::WholePage, false, true, 4},
      {"page numbers that are no page", "[Reading]\r\nresume=1\r\n[LastPages]\r\nD:\\a=b\\Book.pgd=0\r\n"
       "D:\\a=b\\Book.pgd=-3\r\nD:\\a=b\\Book.pgd=99999\r\nD:\\a=b\\Book.pgd=x\r\n",
       FitMode::Natural, false, true, 0},
      {"the first of two lines wins", "[Reading]\r\nresume=1\r\nmaximised=1\r\n[LastPages]\r\nD:\\a=b\\Book.pgd=5\r\n"
       "D:\\a=b\\Book.pgd=6\r\n", FitMode::Natural, true, true, 5},
  };
  for (const Case& c : cases) {
    const ReadingSettings s = ParseReading(c.text);
    EXPECT_EQ(s.fit, c.fit) << c.name;
    EXPECT_EQ(s.maximised, c.maximised) << c.name;
    EXPECT_EQ(s.resume, c.resume) << c.name;
    EXPECT_EQ(s.lastPage("D:\\a=b\\Book.pgd"), c.page) << c.name;
    // What is read is written back the same way.
    EXPECT_EQ(FormatReading(ParseReading(FormatReading(s))), FormatReading(s)) << c.name;
  }
}

TEST(ReadingProfile, RemembersTheMostRecentBooksOnly) {
  ReadingSettings s;
  s.resume = true;
  for (int i = 0; i < static_cast<int>(kRememberedBooks) + 5; ++i) s.rememberPage("D:\\b" + std::to_string(i) + ".pgd", 2);
  s.rememberPage("D:\\B7.PGD", 9);  // seen again: moved to the front, not added twice
  ASSERT_EQ(s.lastPages.size(), kRememberedBooks);
  EXPECT_EQ(s.lastPages.front(), (std::pair<std::string, std::int16_t>{"D:\\B7.PGD", 9}));
  EXPECT_EQ(s.lastPage("d:\\b7.pgd"), 9);
  EXPECT_EQ(s.lastPage("D:\\b0.pgd"), 0);  // the oldest went
  EXPECT_EQ(ParseReading(FormatReading(s)).lastPages, s.lastPages);
}

}  // namespace
}  // namespace viewer
