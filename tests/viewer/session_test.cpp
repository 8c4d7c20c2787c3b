// Whole viewer sessions: start-up, page display, commands and dialogs, on an in-memory disk
// with a scripted main window.
#include <gtest/gtest.h>

#include "tests/viewer/bitmap_fixture.h"
#include "tests/viewer/fakes.h"
#include "viewer/bookfile.h"
#include "viewer/number.h"

namespace viewer {
namespace {

using testing::ExecuteCall;
using testing::FixedSystem;
using testing::MemoryFiles;
using testing::RecordingShell;
using testing::ScriptedHost;

// Every test compares this file's exact text, so WriteProfile and the app must agree on its path;
// it is rewritten whenever the app writes the profile.
const char kProfile[] = "C:\\Program Files\\Pagina\\PaginaV1.ini";
const char kBook[] = "D:\\scan\\book.pgd";

// The scripted window reads only a bitmap's header.
using testing::BmpHeader;

// Members are initialised in declaration order, so files, shell, sys and host must come before
// app, which takes references to all four, and m must follow app because it binds to app.state().
// Each test gets a fresh in-memory disk and window.
class Session : public ::testing::Test {
 protected:
  MemoryFiles files;
  RecordingShell shell;
  FixedSystem sys;
  ScriptedHost host{files};
  ViewerApp app{files, shell, sys, host};
  // Tests set curpage, options and book through this reference to place the app in a case
  // directly, without running the commands that would get there.
  Module1& m = app.state();

  // The host is built before the app, so its back pointer can only be set here; the scripted
  // window calls back into the app through it.
  Session() { host.app = &app; }

  // Replaces any earlier profile at kProfile with the text FormatOptions makes from these options
  // and this geometry.
  void WriteProfile(ViewerOptions o, WindowGeometry g) { files.put(kProfile, FormatOptions(o, g)); }

  // A book of `pages` pages D:\scan\p001.bmp ..., each page 100 pixels wider than the last.
  BookRecord MakeBook(int pages, const std::string& title = "風の本") {
    BookRecord b;
    b.booktitle = title;
    b.allpage = static_cast<std::int16_t>(pages);
    // The cover is page 1's file, and the later page names a test expects all share its folder.
    b.bookcover = "D:\\scan\\p001.bmp";
    // Each page is only a bitmap header: page p is 100 + p pixels wide and 80 high, so page 3 is
    // D:\scan\p003.bmp at 103 × 80; "%03d" pads the number to three digits.
    for (int p = 1; p <= pages; ++p) {
      char name[32];
      std::snprintf(name, sizeof name, "D:\\scan\\p%03d.bmp", p);
      files.put(name, BmpHeader(100 + p, 80));
    }
    // The book file is written after its pages; the returned record lets a test compare what the
    // app shows, such as the title.
    files.put(kBook, FormatBookData(b));
    return b;
  }

  // A default profile with empty geometry, then the book, then a start whose command line is the
  // book's path in double quotes; the unquoted path does not open.
  void StartWithBook(int pages) {
    WriteProfile(kDefaultOptions, {});
    MakeBook(pages);
    app.load(std::string("\"") + kBook + "\"");
  }
};

TEST_F(Session, FirstStartShowsVersionDialogAndWritesTheProfile) {
  // No profile is on the disk, so this counts as a first start.
  app.load("");
  ASSERT_FALSE(host.events.empty());
  EXPECT_EQ(host.events.front(), "Frmver:Pagina Viewer のﾊﾞｰｼﾞｮﾝ情報|Ver 1.1.3");
  EXPECT_EQ(sys.sounds, std::vector<std::string>{"c:\\windows\\media\\the microsoft sound.wav"});
  // The default options written out in the profile's fixed-width form: checksize 0, window 6300 by
  // 6300 at top 0 and left 2248, tabs of 5 pages each way and an autoview of 3.
  EXPECT_EQ(files.files[kProfile],
            "checksize..= 0 \r\nstartsizeh.= 6300 \r\nstartsizew.= 6300 \r\nstartposit.= 0 \r\n"
            "startposil.= 2248 \r\ngotabpage..= 5 \r\nbacktabpage= 5 \r\nautoview...= 3 \r\n");
  EXPECT_EQ(host.geometry, (WindowGeometry{6300, 6300, 0, 2248}));
  // With no book open the page number stays 0.
  EXPECT_EQ(m.curpage, 0);
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(Session, SavedGeometryAppliedOnlyWithChecksizeOne) {
  const WindowGeometry start = host.geometry;
  // Options are checksize, gotabpage, backtabpage, autoview in that order; with checksize 0 the
  // saved 7000 × 8000 window is not applied.
  WriteProfile({0, 5, 5, 3}, {7000, 8000, 300, 90});
  app.load("");
  EXPECT_EQ(host.geometry, start);
  EXPECT_EQ(host.events, std::vector<std::string>{});  // no version dialog, no move

  // Exit writes the window's current geometry even while checksize is 0; a negative value takes
  // the place of the blank that pads a positive one.
  host.geometry = {7005, 8010, 15, -60};  // the user moved the window off the left edge
  app.run(Command::Exit);
  EXPECT_TRUE(host.closed);
  EXPECT_NE(files.files[kProfile].find("startposil.=-60 \r\n"), std::string::npos);

  // checksize is changed in memory only, and queryUnload writes it out with the geometry, so the
  // second app below reads both.
  m.options.checksize = 1;
  app.queryUnload();
  // A second app on the same disk stands for the next start of the program.
  ScriptedHost host2{files};
  ViewerApp again{files, shell, sys, host2};
  host2.app = &again;
  again.load("");
  // The -60 written above is read back as 60; the test pins that behaviour.
  EXPECT_EQ(host2.geometry, (WindowGeometry{7005, 8010, 15, 60}));  // the sign is lost on reading
}

TEST_F(Session, ClosingStillWorksWhenTheProfileCannotBeWritten) {
  WriteProfile(kDefaultOptions, {});
  // Every write to the profile now fails; closing must neither stop nor show a box.
  files.readOnly.insert(kProfile);
  app.load("");
  app.run(Command::Exit);
  EXPECT_TRUE(host.closed);
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(Session, CommandLineOpensAQuotedBookAndIgnoresEverythingElse) {
  WriteProfile(kDefaultOptions, {});
  BookRecord b = MakeBook(3);
  // A book file of only two lines, too short to be a book.
  files.put("D:\\scan\\short.pgd", "booktitle..=x\r\nallpage....= 3 \r\n");
  struct Case {
    std::string commandLine;
    bool opens;
  };
  // Only a command line wrapped in quotes whose inner path is a complete book opens; everything
  // else leaves the app with no book and no message.
  const Case cases[] = {
      {std::string("\"") + kBook + "\"", true},
      {kBook, false},  // first and last characters cut: no such file
      {"", false},
      {"\"", false},
      {"\"\"", false},
      {"\"D:\\scan\\short.pgd\"", false},  // fewer than 23 lines
      {"\"D:\\scan\\none.pgd\"", false},
  };
  for (const auto& c : cases) {
    // Each case runs on its own copy of the disk and its own window and app, so one case's writes
    // and state cannot reach the next; shell and sys stay shared.
    MemoryFiles localFiles = files;
    ScriptedHost h{localFiles};
    ViewerApp a{localFiles, shell, sys, h};
    h.app = &a;
    a.load(c.commandLine);
    SCOPED_TRACE(c.commandLine);
    EXPECT_TRUE(h.boxes.empty());
    if (c.opens) {
      EXPECT_EQ(h.panel1, b.booktitle);
      EXPECT_EQ(h.panel2, "1page");
      EXPECT_EQ(h.picture, "D:\\scan\\p001.bmp");
      EXPECT_EQ(a.state().curpage, 1);
      EXPECT_EQ(a.state().bookdatafile, kBook);
    } else {
      EXPECT_EQ(h.panel1, "");
      EXPECT_EQ(h.picture, "");
      EXPECT_EQ(a.state().curpage, 0);
      EXPECT_EQ(a.state().bookdatafile, "");
    }
  }
}

// A book whose folder moved (or was installed elsewhere than its author wrote) still opens when
// its cover lies beside the book file; otherwise the written cover stays and its page is missing.
TEST_F(Session, CoverMissingWhereWrittenIsTakenFromBesideTheBook) {
  WriteProfile(kDefaultOptions, {});
  MakeBook(3);  // the book names D:\\scan\\p001.bmp
  struct Case {
    const char* bookFile;
    bool coverBeside;
    const char* shownCover;  // empty: the missing-file message
  };
  // The first case moves the book into a folder with a non-ASCII name and puts the cover beside
  // it; the shown cover and the record's cover are then rewritten to that folder.
  const Case cases[] = {
      {"E:\\moved\\表\\book.pgd", true, "E:\\moved\\表\\p001.bmp"},
      {"E:\\moved\\book.pgd", false, ""},
      {kBook, true, "D:\\scan\\p001.bmp"},  // found where written: nothing changes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bookFile);
    MemoryFiles localFiles = files;
    BookRecord b;
    ASSERT_TRUE(ParseBookData(files.files[kBook], b));
    localFiles.put(c.bookFile, FormatBookData(b));
    // The moved book finds pages 1 and 2 beside it once the cover is gone from where the book
    // names it.
    if (c.coverBeside && std::string(c.bookFile) != kBook) {
      localFiles.files.erase("D:\\scan\\p001.bmp");
      localFiles.put("E:\\moved\\表\\p001.bmp", BmpHeader(101, 80));
      localFiles.put("E:\\moved\\表\\p002.bmp", BmpHeader(102, 80));
    } else if (!c.coverBeside) {
      localFiles.files.erase("D:\\scan\\p001.bmp");
    }
    ScriptedHost h{localFiles};
    ViewerApp a{localFiles, shell, sys, h};
    h.app = &a;
    a.load(std::string("\"") + c.bookFile + "\"");
    // An empty shownCover string marks the case that expects the missing-file message.
    if (*c.shownCover) {
      EXPECT_TRUE(h.boxes.empty());
      EXPECT_EQ(h.picture, c.shownCover);
      EXPECT_EQ(a.state().book.bookcover, c.shownCover);
      // Button 6 is the next-page command.
      a.run(ToolbarCommand(6));  // later pages follow the cover that was found
      EXPECT_TRUE(h.boxes.empty());
      // Both paths drop their last eight characters, the length of "p002.bmp", so only the folder
      // is compared: page 2 comes from the folder of the cover that was found.
      EXPECT_EQ(h.picture.substr(0, h.picture.size() - 8), std::string(c.shownCover).substr(0, h.picture.size() - 8));
      EXPECT_EQ(h.panel2, "2page");
    } else {
      ASSERT_EQ(h.boxes.size(), 1u);
      EXPECT_EQ(h.boxes[0].text, "ファイルが存在しません。");
      // A cover not found beside the book is not rewritten in the record.
      EXPECT_EQ(a.state().book.bookcover, "D:\\scan\\p001.bmp");
    }
  }
}

TEST_F(Session, MissingPageShowsMessageAndChangesNothingElse) {
  StartWithBook(3);
  files.files.erase("D:\\scan\\p002.bmp");
  // The count of layouts taken before the command shows below that the missing page caused no new
  // layout.
  const int layouts = host.layouts;
  app.run(ToolbarCommand(6));
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "ファイルが存在しません。");
  EXPECT_EQ(host.boxes[0].caption, "projectエラー");
  EXPECT_EQ(host.boxes[0].flags, mb::kOk | mb::kIconError);
  EXPECT_EQ(host.picture, "D:\\scan\\p001.bmp");
  EXPECT_EQ(host.panel2, "1page");
  EXPECT_EQ(host.layouts, layouts);
  // The page number still advances to the missing page while the view keeps page 1.
  EXPECT_EQ(m.curpage, 2);
  app.run(ToolbarCommand(6));  // the next command starts from the new page
  EXPECT_EQ(host.picture, "D:\\scan\\p003.bmp");
  EXPECT_EQ(host.panel2, "3page");
}

// After each command the window is offered the page the next command of the same kind would show.
TEST_F(Session, ReadAheadFollowsTheReadersDirection) {
  struct Case {
    const char* name;
    std::int16_t from;
    std::vector<Command> commands;
    std::int16_t shown;
    const char* ahead;  // nullptr: nothing offered by the last command
  };
  // With the default tab of 5 pages, a forward tab from 1 lands on 6 and offers 11, and a back tab
  // from 12 lands on 7 and offers 2.
  const Case cases[] = {
      {"forward step", 1, {Command::GoPage}, 2, "D:\\scan\\p003.bmp"},
      {"backward step", 5, {Command::BackPage}, 4, "D:\\scan\\p003.bmp"},
      {"forward tab", 1, {Command::GoTab}, 6, "D:\\scan\\p011.bmp"},
      {"back tab", 12, {Command::BackTab}, 7, "D:\\scan\\p002.bmp"},
      {"first page reads on forwards", 9, {Command::BackPage, Command::FirstPage}, 1, "D:\\scan\\p002.bmp"},
      {"last page reads backwards", 3, {Command::EndPage}, 20, "D:\\scan\\p019.bmp"},
      // The forward tab never lands on the last page, so from 15 no tab follows.
      {"tab that cannot repeat", 10, {Command::GoTab}, 15, nullptr},
      {"nothing before the cover", 2, {Command::BackPage}, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case rewrites the profile and book and reloads the same app, so earlier cases leave no
    // page or offer behind.
    StartWithBook(20);
    m.curpage = c.from;
    MakePageFile(m);
    for (Command command : c.commands) {
      // Cleared before every command, so only the offers of the last command are checked.
      host.readAheads.clear();
      app.run(command);
    }
    EXPECT_EQ(m.curpage, c.shown);
    EXPECT_EQ(host.readAheads, c.ahead ? std::vector<std::string>{c.ahead} : std::vector<std::string>{});
  }
}

TEST_F(Session, ReadAheadInAutoViewIsTheNextAutomaticPage) {
  StartWithBook(3);
  // Opening a book shows the cover and offers page 2 at once.
  EXPECT_EQ(host.readAheads, std::vector<std::string>{"D:\\scan\\p002.bmp"});  // the cover, opened
  app.run(Command::EndPage);
  app.run(Command::Auto);
  host.readAheads.clear();
  // An autoview of 3 seconds on a 300 ms timer turns every ten ticks; from the last page, page 3,
  // the turn goes to the cover.
  for (int i = 0; i < 10; ++i) app.timerTick();  // after the last page auto view shows the cover
  EXPECT_EQ(m.curpage, 1);
  EXPECT_EQ(host.readAheads, std::vector<std::string>{"D:\\scan\\p002.bmp"});
  app.run(Command::GoPage);
  app.run(Command::GoPage);  // auto view still runs: after page 3 comes the cover again
  EXPECT_EQ(host.readAheads.back(), "D:\\scan\\p001.bmp");
  app.run(Command::AutoStop);
  // Stepping back from page 3 shows page 2; the step after that would be page 1.
  app.run(Command::BackPage);
  EXPECT_EQ(host.readAheads.back(), "D:\\scan\\p001.bmp");  // page 2 now, stepping back

  // A missing page is reported at its turn and offers nothing.
  files.files.erase("D:\\scan\\p001.bmp");
  host.readAheads.clear();
  // The step back to the erased page 1 shows one box and offers no page.
  app.run(Command::BackPage);
  EXPECT_EQ(host.boxes.size(), 1u);
  EXPECT_TRUE(host.readAheads.empty());
}

TEST_F(Session, PageThatIsNotAPictureShowsAnEmptyFrame) {
  StartWithBook(3);
  files.put("D:\\scan\\p002.bmp", "this is text, not a picture");
  app.run(Command::GoPage);
  // A page that is no picture shows no message, an empty frame, the new page number and no scroll
  // bars.
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_EQ(host.picture, "");
  EXPECT_EQ(host.panel2, "2page");
  EXPECT_EQ(host.layout.barCase, BarCase::None);
}

TEST_F(Session, HostilePagesNeverReachTheDecoderAndResizesReadNothingAgain) {
  StartWithBook(4);
  // A header claiming 100000 × 100000 pixels and an empty file; neither may be passed to the
  // window's loader.
  files.put("D:\\scan\\p002.bmp", BmpHeader(100000, 100000));
  files.put("D:\\scan\\p003.bmp", "");
  app.run(Command::GoPage);
  app.run(Command::GoPage);
  EXPECT_EQ(host.panel2, "3page");
  for (const auto& path : host.loaded) {
    EXPECT_NE(path, "D:\\scan\\p002.bmp");
    EXPECT_NE(path, "D:\\scan\\p003.bmp");
  }
  EXPECT_TRUE(host.boxes.empty());
  app.run(Command::GoPage);
  // Reads of page 4 counted after the turn, so the two resizes below can be measured alone.
  const int reads = files.reads["D:\\scan\\p004.bmp"];
  app.resize();
  app.resize();
  EXPECT_EQ(files.reads["D:\\scan\\p004.bmp"], reads + 2);  // the window's own loads only
  files.put("D:\\scan\\p004.bmp", BmpHeader(10, 10));  // rewritten: checked again
  app.resize();
  // The rewritten page is 10 pixels wide, 10 × 15 = 150 twips.
  EXPECT_EQ(host.pictureW, 150);
}

TEST_F(Session, ToolbarButtonsRunTheMenuCommands) {
  StartWithBook(10);
  struct Step {
    int button;
    std::int16_t page;
  };
  // From page 1: 10 (last), 10 (next does nothing), 9, 4, 9 (tab), 4 (back tab), 1 (first)...
  const Step steps[] = {{10, 10}, {6, 10}, {8, 10}, {5, 9}, {7, 4}, {8, 9}, {7, 4},
                        {9, 1},   {4, 1},  {11, 1}, {14, 1}, {17, 1}, {5, 1}};
  for (const auto& s : steps) {
    app.run(ToolbarCommand(s.button));
    EXPECT_EQ(m.curpage, s.page) << "button " << s.button;
    EXPECT_EQ(host.panel2, DecimalText(s.page) + "page") << "button " << s.button;
  }
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_EQ(ToolbarCommand(1), Command::New);
  EXPECT_EQ(ToolbarCommand(2), Command::Open);
  EXPECT_EQ(ToolbarCommand(3), Command::Print);
  EXPECT_EQ(ToolbarCommand(12), Command::Auto);
  EXPECT_EQ(ToolbarCommand(13), Command::AutoStop);
  EXPECT_EQ(ToolbarCommand(15), Command::Bookmark);
  EXPECT_EQ(ToolbarCommand(16), Command::Markset);
  EXPECT_EQ(ToolbarCommand(18), Command::Help);
  // Numbers outside the eighteen buttons run no command.
  EXPECT_EQ(ToolbarCommand(0), Command::None);
  EXPECT_EQ(ToolbarCommand(19), Command::None);
}

TEST_F(Session, LayoutFollowsThePictureSize) {
  StartWithBook(3);
  host.innerW = 1600;  // p001 is 101 pixels = 1515 twips wide: between Wa - Wv and Wa
  app.resize();
  EXPECT_EQ(host.layout.barCase, BarCase::None);
  // 400 pixels are 6000 twips each way, wider and higher than the frame, so both bars appear.
  files.put("D:\\scan\\p002.bmp", BmpHeader(400, 400));
  app.run(Command::GoPage);
  EXPECT_EQ(host.layout.barCase, BarCase::Both);
  // The horizontal range is the picture width less the inner width less 252: 6000 - (1600 - 252) =
  // 4652.
  EXPECT_EQ(host.layout.hbar.max, 6000 - (1600 - 252));
}

TEST_F(Session, AutoViewTurnsPagesOnTheClock) {
  StartWithBook(3);
  app.run(Command::GoPage);  // page 2
  app.run(Command::Auto);
  // The timer ticks every 300 ms whatever the autoview; the turn comes from counting ticks.
  ASSERT_EQ(host.timer, 300);
  std::vector<std::pair<int, std::int16_t>> turns;
  for (int ms = 300; ms <= 9000; ms += host.timer) {
    const std::int16_t before = m.curpage;
    app.timerTick();
    if (m.curpage != before) turns.push_back({ms, m.curpage});
  }
  // Ten ticks per turn: page 2 to 3 at 3000 ms, 3 to the cover at 6000 ms, cover to 2 at 9000 ms.
  EXPECT_EQ(turns, (std::vector<std::pair<int, std::int16_t>>{{3000, 3}, {6000, 1}, {9000, 2}}));

  // The seven ticks before Stop still count after Auto restarts, so 7 + 3 = 10 ticks make the
  // turn.
  for (int i = 0; i < 7; ++i) app.timerTick();
  app.run(Command::AutoStop);
  EXPECT_EQ(host.timer, 0);
  app.run(Command::Auto);
  app.timerTick();
  app.timerTick();
  EXPECT_EQ(m.curpage, 2);
  app.timerTick();  // the third tick after the restart turns the page
  EXPECT_EQ(m.curpage, 3);

  // The timer interval is the autoview in seconds times 100 ms, e.g. 40 gives 4000; zero and
  // negative values give no timer at all.
  const std::pair<std::int16_t, std::int32_t> intervals[] = {{0, 0}, {-4, 0}, {40, 4000}, {32767, 3276700}};
  for (auto [seconds, interval] : intervals) {
    m.options.autoview = seconds;
    app.run(Command::Auto);
    EXPECT_EQ(host.timer, interval) << seconds;
  }
}

TEST_F(Session, AutoViewAsksOnceWhileItsMissingPageBoxIsOpen) {
  StartWithBook(4);
  files.files.erase("D:\\scan\\p002.bmp");
  files.files.erase("D:\\scan\\p003.bmp");
  app.run(Command::Auto);
  // The box's own message loop keeps the clock running: thirty more ticks while it is open.
  int ticksInBox = 0;
  // The callback stands for the box's message loop: the thirty ticks it runs while the box is open
  // must not open a second box.
  host.boxes.whenShown([&](const testsupport::Box&) {
    for (int i = 0; i < 30; ++i, ++ticksInBox) app.timerTick();
  });
  for (int i = 0; i < 10; ++i) app.timerTick();
  EXPECT_EQ(ticksInBox, 30);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "ファイルが存在しません。");
  // The page number reached the missing page 2 while the panel still shows page 1.
  EXPECT_EQ(m.curpage, 2);
  EXPECT_EQ(host.panel2, "1page");

  // Closed: the clock goes on from where the box stopped it, and Stop is heard.
  host.boxes.whenShown(nullptr);
  // Nine ticks after the box closes open nothing, and the tenth reaches page 3, so the ticks run
  // while the box was open did not advance the count.
  for (int i = 0; i < 9; ++i) app.timerTick();
  EXPECT_EQ(host.boxes.size(), 1u);
  app.timerTick();
  EXPECT_EQ(host.boxes.size(), 2u);  // page 3 is missing too
  EXPECT_EQ(m.curpage, 3);
  app.run(Command::AutoStop);
  EXPECT_EQ(host.timer, 0);
}

TEST_F(Session, OpenCommandAndItsSilentFailures) {
  StartWithBook(3);
  app.run(Command::EndPage);
  // An empty answer is a cancelled file dialog: the open book goes back to its cover.
  host.fileAnswers = {""};  // cancelled: page 1 of the open book
  app.run(Command::Open);
  EXPECT_EQ(host.fileRequests.back().filter, "bookdataファイル(*.pgd)|*.pgd");
  EXPECT_EQ(m.curpage, 1);
  EXPECT_EQ(host.panel2, "1page");

  // A book file of one line is refused without a message; the open book and its file stay.
  files.put("D:\\other\\short.pgd", "booktitle..=短い\r\n");
  host.fileAnswers = {"D:\\other\\short.pgd"};
  app.run(Command::Open);
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_EQ(m.book.booktitle, "風の本");
  EXPECT_EQ(m.bookdatafile, kBook);

  BookRecord other;
  other.booktitle = "別の本";
  other.allpage = 2;
  other.bookcover = "D:\\scan\\p001.bmp";
  files.put("D:\\other\\b.pgd", FormatBookData(other));
  host.fileAnswers = {"D:\\other\\b.pgd"};
  app.run(Command::Open);
  EXPECT_EQ(host.panel1, "別の本");
  EXPECT_EQ(m.bookdatafile, "D:\\other\\b.pgd");
}

TEST_F(Session, BookSettingsValidation) {
  StartWithBook(3);
  struct Case {
    std::string allpage;
    const char* message;  // nullptr: saved
  };
  const Case cases[] = {
      {"1", "ページ数の範囲が不正です。"},  {"1000", "ページ数の範囲が不正です。"},
      {"abc", "ページ数の範囲が不正です。"}, {"", "ページ数の範囲が不正です。"},
      {"99999", "ページ数の範囲が不正です。"}, {" 12ab", nullptr},
      {"2", nullptr},                          {"999", nullptr},
  };
  for (const auto& c : cases) {
    host.boxes.clear();
    // Erased before each case so a refused case can be checked for writing nothing.
    files.files.erase("D:\\new\\n.pgd");
    bool closedAfterOk = false;
    host.onBookData = [&](BookDataDialog& d) {
      d.txtbooktitle = "新しい本";
      d.txtallpage = c.allpage;
      d.txtbookcover = "D:\\scan\\p001.bmp";
      d.txtbookdata = "D:\\new\\n.pgd";
      d.cmdok();
      closedAfterOk = d.closed();
      // A refused OK leaves the dialog open; Cancel closes it before the next case.
      if (!d.closed()) d.cmdcancel();
    };
    app.run(Command::New);
    SCOPED_TRACE(c.allpage);
    if (c.message) {
      ASSERT_EQ(host.boxes.size(), 1u);
      EXPECT_EQ(host.boxes[0].text, c.message);
      EXPECT_EQ(host.boxes[0].caption, "新規作成エラー");
      EXPECT_EQ(host.boxes[0].flags, mb::kOk | mb::kIconError);
      EXPECT_FALSE(closedAfterOk);
      EXPECT_EQ(files.files.count("D:\\new\\n.pgd"), 0u);
    } else {
      EXPECT_TRUE(host.boxes.empty());
      EXPECT_TRUE(closedAfterOk);
      // " 12ab" is accepted as whatever ReadInt16 reads from it, the same value the book record
      // holds; the refused cases show the page count must lie from 2 to 999.
      EXPECT_EQ(m.book.allpage, *ReadInt16(c.allpage));
      EXPECT_EQ(m.bookdatafile, "D:\\new\\n.pgd");
      EXPECT_EQ(files.files["D:\\new\\n.pgd"], FormatBookData(m.book));
      // Back to the old book for the next case.
      m.bookdatafile = kBook;
      ASSERT_TRUE(app.readBookData());
    }
  }

  const std::pair<std::string, std::string> missing[] = {
      {"", "bookの表紙ファイルを選択していません。"}, {"D:\\c001.jpg", "bookdataを保存するファイル名がありません。"}};
  for (const auto& [cover, message] : missing) {
    host.boxes.clear();
    host.onBookData = [&, cover = cover](BookDataDialog& d) {
      d.txtallpage = "5";
      d.txtbookcover = cover;
      d.cmdok();
      EXPECT_FALSE(d.closed());
      d.cmdcancel();
    };
    app.run(Command::New);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, message);
  }
}

TEST_F(Session, EditWithoutChangesAsksBeforeOverwriting) {
  StartWithBook(3);
  const std::string before = files.files[kBook];
  // Box answer 2 is Cancel and 1 is OK; the dialog opens filled with the open book, whose file
  // name already exists.
  for (int answer : {2, 1}) {  // Cancel, then OK
    host.boxes.clear();
    host.boxes.answer({answer});
    host.onBookData = [&](BookDataDialog& d) {
      EXPECT_EQ(d.txtbooktitle, "風の本");
      EXPECT_EQ(d.txtallpage, "3");
      EXPECT_EQ(d.preview, "D:\\scan\\p001.bmp");
      const auto writes = files.times[kBook];
      d.cmdok();
      EXPECT_EQ(d.closed(), answer == 1);
      // The file's time changes only when OK was answered, so OK writes the file again.
      EXPECT_EQ(files.times[kBook] != writes, answer == 1);
      if (!d.closed()) d.cmdcancel();
    };
    app.run(Command::Bookset);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "同名のbookdataファイルが存在します。上書きしますか？");
    EXPECT_EQ(host.boxes[0].caption, "保存注意");
    EXPECT_EQ(host.boxes[0].flags, mb::kOkCancel | mb::kIconQuestion);
    // Nothing was edited, so even the rewrite leaves the file's bytes as they were.
    EXPECT_EQ(files.files[kBook], before);
  }
}

TEST_F(Session, NewThenCancelReturnsToTheCoverOfTheOpenBook) {
  StartWithBook(5);
  app.run(Command::EndPage);
  host.onBookData = [](BookDataDialog& d) {
    EXPECT_EQ(d.txtbooktitle, "");
    EXPECT_EQ(d.txtallpage, "");
    d.cmdcancel();
  };
  app.run(Command::New);
  // Cancelling New returns to the cover of the book that was open, not the page shown before.
  EXPECT_EQ(m.curpage, 1);
  EXPECT_EQ(host.panel2, "1page");
  EXPECT_EQ(host.panel1, "風の本");
  EXPECT_EQ(host.picture, "D:\\scan\\p001.bmp");
}

TEST_F(Session, NewBookCarriesTheOpenBooksBookmarks) {
  StartWithBook(5);
  m.book.markpage[1] = 4;
  m.book.marktitle[1] = "四";
  host.onBookData = [](BookDataDialog& d) {
    d.txtallpage = "20";
    // The dialog starts empty yet the saved book keeps the open book's bookmarks.
    d.cmdref1();  // cancelled: the open book's cover
    d.txtbookdata = "D:\\new\\n.pgd";
    d.cmdok();
  };
  app.run(Command::New);
  // The first file request is the cover browse, filtered to pictures.
  EXPECT_EQ(host.fileRequests.at(0).filter, "画像ファイル(*.jpg,*.bmp)|*.jpg;*.bmp");
  BookRecord saved;
  ASSERT_TRUE(ParseBookData(files.files["D:\\new\\n.pgd"], saved));
  EXPECT_EQ(saved.bookcover, "D:\\scan\\p001.bmp");
  EXPECT_EQ(saved.allpage, 20);
  EXPECT_EQ(saved.markpage[1], 4);
  EXPECT_EQ(saved.marktitle[1], "四");
}

TEST_F(Session, BrowseButtonsAndEnterChain) {
  StartWithBook(3);
  // Answers in order: a cover, a book name without extension, then two cancelled browses.
  host.fileAnswers = {"D:\\c\\k001.jpg", "D:\\c\\k", "", ""};
  host.onBookData = [&](BookDataDialog& d) {
    d.cmdref1();
    EXPECT_EQ(d.txtbookcover, "D:\\c\\k001.jpg");
    EXPECT_EQ(d.focus(), "Txtbookdata");
    EXPECT_EQ(d.preview, "D:\\scan\\p001.bmp");  // not refreshed by browsing
    d.cmdref2();  // a name typed without extension
    EXPECT_EQ(d.txtbookdata, "D:\\c\\k.pgd");
    EXPECT_EQ(d.focus(), "Cmdok");
    d.txtbookcover = d.txtbookdata = "x";
    d.cmdref1();
    d.cmdref2();
    // A cancelled browse sets the field back to the open book's cover and file, not the text typed
    // before it.
    EXPECT_EQ(d.txtbookcover, "D:\\scan\\p001.bmp");
    EXPECT_EQ(d.txtbookdata, kBook);
    const std::pair<const char*, const char*> chain[] = {{"Txtbooktitle", "Txtallpage"},
                                                         {"Txtallpage", "Txtbookcover"},
                                                         {"Txtbookcover", "Txtbookdata"},
                                                         {"Txtbookdata", "Cmdok"}};
    for (auto [from, to] : chain) {
      // Enter moves the focus down the fields and ends on OK; other keys are not taken.
      EXPECT_TRUE(d.keyPress(from, kEnterKey));
      EXPECT_EQ(d.focus(), to);
    }
    EXPECT_FALSE(d.keyPress("Txtallpage", 'a'));
    d.cmdcancel();
  };
  app.run(Command::Bookset);
  ASSERT_GE(host.fileRequests.size(), 2u);
  // The second request is a save dialog proposing "*.pgd".
  EXPECT_TRUE(host.fileRequests[1].save);
  EXPECT_EQ(host.fileRequests[1].fileName, "*.pgd");
  EXPECT_EQ(host.fileRequests[1].filter, "bookdataファイル(*.pgd)|*.pgd");
}

TEST_F(Session, EditingABookWhoseCoverIsGoneShowsThePreviewMessage) {
  StartWithBook(3);
  files.files.erase("D:\\scan\\p001.bmp");
  host.boxes.clear();
  host.onBookData = [](BookDataDialog& d) { d.cmdcancel(); };
  app.run(Command::Bookset);
  ASSERT_GE(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "bookの表紙ファイルが存在しません。");
  EXPECT_EQ(host.boxes[0].caption, "プレビュ　エラー");
  // The cover message comes before the dialog, three events from the end.
  EXPECT_EQ(host.events[host.events.size() - 3], "box:bookの表紙ファイルが存在しません。");  // before the dialog
}

struct InsertCase {
  std::int16_t page;
  // The ten bookmark pages, as the book's markpage array.
  std::array<std::int16_t, 10> marks;
  // Rows are counted from 1.
  int row;               // the row that gets the page, 0 for none
  bool fullMessage;
};

TEST_F(Session, InsertBookmarkRules) {
  StartWithBook(300);
  // The page goes into the first row holding 0 or less; a row before that already holding the page
  // means none, while a copy after it does not count, and all ten filled gives the full message.
  const InsertCase cases[] = {
      {37, {12, 80, 0, 0, 0, 0, 0, 0, 0, 0}, 3, false},
      {12, {12, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, false},
      {12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0, true},
      {5, {1, 0, 3, 4, 5, 0, 0, 0, 0, 0}, 2, false},  // bookmarked later: a second bookmark
      {5, {1, -3, 3, 4, 5, 0, 0, 0, 0, 0}, 2, false},
  };
  for (const auto& c : cases) {
    m.curpage = c.page;
    m.book.markpage = c.marks;
    host.boxes.clear();
    std::array<std::string, 10> shown;
    host.onBookmark = [&](BookmarkDialog& d) {
      shown = d.txtmark;
      d.cmdcancel();
    };
    app.run(Command::Bookmark);
    SCOPED_TRACE(c.page);
    for (int i = 0; i < 10; ++i) {
      // The dialog shows the inserted page in its row and every other row as stored, as decimal
      // text.
      const std::int32_t expected = (i + 1 == c.row) ? c.page : c.marks[i];
      EXPECT_EQ(shown[i], DecimalText(expected)) << "row " << i + 1;
    }
    EXPECT_EQ(m.book.markpage, c.marks);  // nothing stored without Save
    if (c.fullMessage) {
      ASSERT_EQ(host.boxes.size(), 1u);
      EXPECT_EQ(host.boxes[0].text, "しおりに空きがありません。");
      EXPECT_EQ(host.boxes[0].caption, "しおりエラー");
      EXPECT_EQ(host.boxes[0].flags, mb::kOk | mb::kIconInformation);
    } else {
      EXPECT_TRUE(host.boxes.empty());
    }
  }
}

TEST_F(Session, BookmarkSaveJumpAndCancel) {
  StartWithBook(300);
  m.book.markpage = {12, 80, 0, 0, 0, 0, 0, 0, 0, 0};
  // The book on disk holds marks in rows 1 and 2 before the dialog is used.
  ASSERT_TRUE(app.writeBookData(m.book, kBook));
  m.curpage = 37;
  const std::string before = files.files[kBook];
  host.onBookmark = [](BookmarkDialog& d) { d.cmdcancel(); };
  app.run(Command::Bookmark);
  EXPECT_EQ(files.files[kBook], before);

  host.onBookmark = [](BookmarkDialog& d) {
    // Row 3 gets page 37 by insertion and this title; "abc" in row 4 is stored as 0 and "99999" in
    // row 5 as 32767.
    d.txttitle[2] = "三十七";
    d.txtmark[3] = "abc";
    d.txtmark[4] = "99999";
    d.cmdok();
  };
  app.run(Command::Bookmark);
  // The file's keys number rows from 1: index 2 is written as markpage-3.
  EXPECT_NE(files.files[kBook].find("\r\nmarkpage-3.= 37 \r\nmarktitle3.=三十七\r\n"), std::string::npos);
  EXPECT_EQ(m.book.markpage[3], 0);
  EXPECT_EQ(m.book.markpage[4], 32767);

  // Row 7's text is read at the jump: "0" and "abc" leave the page where it was, so the page stays
  // 250 until "1".
  const std::pair<std::string, std::int16_t> jumps[] = {{"250", 250}, {"0", 250}, {"abc", 250}, {"1", 1}};
  for (const auto& [typed, page] : jumps) {
    host.onBookmark = [typed = typed](BookmarkDialog& d) {
      d.txtmark[6] = typed;
      d.jump(7);
    };
    app.run(Command::Markset);
    EXPECT_EQ(m.curpage, page) << typed;
    EXPECT_EQ(host.panel2, DecimalText(page) + "page");
  }
  EXPECT_EQ(m.book.markpage[6], 0);  // a jump saves nothing

  host.onBookmark = [](BookmarkDialog& d) {
    for (int row = 1; row <= 10; ++row) {
      // Enter goes from each row's page to its title, then to the next row's page; after the tenth
      // title, to OK.
      EXPECT_TRUE(d.keyPress("Txtmark", row, kEnterKey));
      EXPECT_EQ(d.focus(), "Txttitle(" + std::to_string(row) + ")");
      EXPECT_TRUE(d.keyPress("Txttitle", row, kEnterKey));
      EXPECT_EQ(d.focus(), row < 10 ? "Txtmark(" + std::to_string(row + 1) + ")" : "Cmdok");
    }
    d.cmdcancel();
  };
  app.run(Command::Markset);
}

TEST_F(Session, BookmarkBeyondTheLastPage) {
  StartWithBook(10);
  // A bookmark may name a page past the book's end; the jump shows that page's file.
  m.book.markpage[0] = 15;
  files.put("D:\\scan\\p015.bmp", BmpHeader(10, 10));
  host.onBookmark = [](BookmarkDialog& d) { d.jump(1); };
  app.run(Command::Markset);
  EXPECT_EQ(m.curpage, 15);
  EXPECT_EQ(host.picture, "D:\\scan\\p015.bmp");
  app.run(Command::GoPage);
  // Past the last page, next does nothing while back steps down by one.
  EXPECT_EQ(m.curpage, 15);
  app.run(Command::BackPage);
  EXPECT_EQ(m.curpage, 14);
}

TEST_F(Session, SavingBookmarksWithNoBookOrAReadOnlyFileIsReported) {
  WriteProfile(kDefaultOptions, {});
  app.load("");
  for (bool withBook : {false, true}) {
    if (withBook) {
      MakeBook(3);
      files.readOnly.insert(kBook);
      // The second pass opens a book whose file cannot be written.
      m.bookdatafile = kBook;
      ASSERT_TRUE(app.readBookData());
    }
    host.boxes.clear();
    bool stayedOpen = false;
    host.onBookmark = [&](BookmarkDialog& d) {
      d.txtmark[0] = "2";
      d.cmdok();
      stayedOpen = !d.closed();
      d.cmdcancel();
    };
    app.run(Command::Markset);
    // With no book file, or one that cannot be written, OK shows the save message, the dialog
    // stays open and the bookmark is not kept in memory.
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "bookdataファイルを保存できませんでした。");
    EXPECT_EQ(m.book.markpage[0], 0);
  }
}

TEST_F(Session, OptionsDialogDefaultsCancelAndSave) {
  WriteProfile({1, 7, 8, 9}, {7000, 7000, 0, 0});
  app.load("");
  host.onOptions = [](OptionsDialog& d) {
    EXPECT_TRUE(d.check1);
    EXPECT_EQ(d.txtgotab, "7");
    EXPECT_EQ(d.txtbacktab, "8");
    EXPECT_EQ(d.txtauto, "9");
    // cmdallnew puts the defaults into the dialog only; Cancel keeps the options as they were.
    d.cmdallnew();
    d.cmdcancel();
  };
  app.run(Command::Viewset);
  EXPECT_EQ(m.options.checksize, 1);
  EXPECT_EQ(m.options.gotabpage, 7);

  host.onOptions = [](OptionsDialog& d) {
    d.cmdallnew();
    d.cmdok();
  };
  app.run(Command::Viewset);
  EXPECT_EQ(m.options.checksize, 0);
  EXPECT_EQ(m.options.gotabpage, 5);
  EXPECT_EQ(m.options.backtabpage, 5);
  EXPECT_EQ(m.options.autoview, 3);

  host.onOptions = [](OptionsDialog& d) {
    d.txtgotab = "0";
    d.txtbacktab = "-3";
    d.txtauto = "99999";
    d.cmdok();
  };
  app.run(Command::Viewset);
  // Zero and negative tab sizes are kept as typed; 99999 becomes 32767.
  EXPECT_EQ(m.options.gotabpage, 0);
  EXPECT_EQ(m.options.backtabpage, -3);
  EXPECT_EQ(m.options.autoview, 32767);
}

TEST_F(Session, PrintHeaderAndPicture) {
  WriteProfile(kDefaultOptions, {});
  app.load("");
  app.run(Command::Print);
  ASSERT_EQ(host.printed.size(), 1u);
  EXPECT_EQ(host.printed[0].header, "Pagina  0PAGE  ");
  EXPECT_EQ(host.printed[0].picturePath, "");
  // The print flags the app passes, pinned as a number.
  EXPECT_EQ(host.printFlags[0], 524292u);

  BookRecord b;
  b.booktitle = "scan";
  b.allpage = 9;
  b.bookcover = "D:\\scan\\p001.jpg";
  files.put("D:\\scan\\p005.jpg", std::string("\xFF\xD8\xFF\xC0\x00\x0B\x08\x00\x64\x00\xC8\x01\x01", 13));
  files.put(kBook, FormatBookData(b));
  m.bookdatafile = kBook;
  ASSERT_TRUE(app.readBookData());
  m.curpage = 5;
  MakePageFile(m);
  app.run(Command::Print);
  ASSERT_EQ(host.printed.size(), 2u);
  const PrintLayout& p = host.printed[1];
  EXPECT_EQ(p.header, "Pagina  5PAGE  D:\\scan\\p005.jpg");
  // 200 × 15 = 3000 twips wide and 100 × 15 = 1500 high.
  EXPECT_EQ(p.pictureWidth, 200 * 15);
  EXPECT_EQ(p.pictureHeight, 100 * 15);
  // The form puts the header label above the picture, both the picture's width, so the form is the
  // label's height plus the picture's.
  EXPECT_EQ(p.labelWidth, p.pictureWidth);
  EXPECT_EQ(p.pictureTop, p.labelHeight);
  EXPECT_EQ(p.formHeight, p.labelHeight + p.pictureHeight);
  EXPECT_EQ(p.formWidth, p.pictureWidth);

  // A cancelled printer dialog prints nothing and shows no box.
  host.printerAnswer = false;  // cancelled: silent
  app.run(Command::Print);
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(Session, HelpHomePageAndResize) {
  WriteProfile(kDefaultOptions, {});
  app.load("");
  app.run(Command::Help);
  app.run(Command::Homepage);
  ASSERT_EQ(shell.executed.size(), 2u);
  EXPECT_EQ(shell.executed[0].file, "C:\\Program Files\\Pagina\\help.htm");
  EXPECT_EQ(shell.executed[0].verb, "");
  // Help opens with no verb in "c:\", with the help file from the install folder.
  EXPECT_EQ(shell.executed[0].directory, "c:\\");
  EXPECT_EQ(shell.executed[1].file, kHomePageAddress);

  host.geometry.width = 3000;
  host.geometry.height = 200;
  app.resize();
  // A width of 3000 is raised to 5028 while a height of 200 stays, and the panel still shows page
  // 0.
  EXPECT_EQ(host.geometry.width, 5028);
  EXPECT_EQ(host.geometry.height, 200);
  EXPECT_EQ(host.panel2, "0page");
}

}  // namespace
}  // namespace viewer
