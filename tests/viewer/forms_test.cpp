// The viewer's real windows on the headless window layer: captions, menus, toolbar, dialogs,
// the virtual clock and printing, driven as a user would.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/ui/headless/headless_backend.h"
#include "platform/ui/headless/scripted_peers.h"
#include "tests/viewer/bitmap_fixture.h"
#include "tests/viewer/fakes.h"
#include "platform/ui/keys.h"
#include "viewer/forms.h"

namespace viewer {
namespace {

using testing::BmpHeader;

// A whole 24-bit bitmap, pixels included, for the pages a real decoder reads.
std::string PixelBitmap(std::int32_t w, std::int32_t h) {
  std::string s = BmpHeader(w, h);
  // Each row of w·3 bytes is padded up to a multiple of four, as bitmap rows are. For w = 31, 93
  // bytes become (93 + 3) / 4 · 4 = 96, times h rows, every byte 0x7F.
  return s + std::string(static_cast<std::size_t>((w * 3 + 3) / 4 * 4 * h), '\x7F');
}

template <typename T>
T& Get(ui::Control& root, const std::string& name) {
  // A name that is absent, or that names a control of another type, gives a null pointer here. The
  // throw then fails the test with the name rather than dereferencing null.
  auto* c = dynamic_cast<T*>(FindControl(root, name));
  if (!c) throw std::runtime_error("no control " + name);
  return *c;
}

// Each test drives one viewer start. Every member but form, host, viewer and decoder is set up
// with the fixture. Those four wait for Start, so a test can put files, scripts and a decoder in
// place first.
class Windows : public ::testing::Test {
 protected:
  testing::MemoryFiles files;
  testing::RecordingShell shell;
  testing::FixedSystem sys;
  // The backend is made with new and owned by app from the next line on. The raw pointer stays in
  // use for modal scripts, the clock and the transcript. It must be declared before app, since
  // members are initialised in declaration order.
  ui::headless::HeadlessBackend* backend = new ui::headless::HeadlessBackend();
  ui::Application app{std::unique_ptr<ui::Backend>(backend)};
  ui::headless::PeerScript script;
  std::unique_ptr<Form1> form;
  std::unique_ptr<UiViewerHost> host;
  std::unique_ptr<ViewerApp> viewer;
  PictureDecoder decoder;  // when set, pages go through the page cache

  Windows() {
    ui::headless::RegisterScriptedPeers(*backend, script);
    // Picture boxes get their size from the header alone. A read that returns nonzero, or a header
    // that is not Ok, reports no picture and leaves size untouched.
    script.pictureLoader = [this](const std::string& path, ui::Size& size) {
      std::string bytes;
      ImageInfo info;
      if (files.readFile(path, bytes) != 0 || ReadImageInfo(bytes, info) != ImageStatus::Ok) return false;
      size = {info.width, info.height};
      return true;
    };
  }

  // Writes a book whose cover is page 1, with every page a w × h bitmap and the record saved as
  // book.pgd. Page names are "p00" plus the number, so the test books of up to 9 pages give p001
  // to p009.
  void Book(int pages, int w = 300, int h = 200) {
    BookRecord b;
    b.booktitle = "表紙の本";
    b.allpage = static_cast<std::int16_t>(pages);
    b.bookcover = "D:\\scan\\p001.bmp";
    // Headers only, with no pixels: enough for the picture loader's sizes. Tests that decode pages
    // put PixelBitmap files over these.
    for (int p = 1; p <= pages; ++p) files.put("D:\\scan\\p00" + std::to_string(p) + ".bmp", BmpHeader(w, h));
    files.put("D:\\scan\\book.pgd", FormatBookData(b));
  }

  // The program's start: Form1 created, Load run, then the window shown.
  void Start(const std::string& commandLine) {
    form = std::make_unique<Form1>(app, std::vector<std::string>{});
    host = std::make_unique<UiViewerHost>(app, *form);
    // The decoder is only read here, so a test must set it before calling Start. Left empty, pages
    // are shown at the sizes the picture loader reads.
    if (decoder) host->decodePagesWith(files, decoder);
    viewer = std::make_unique<ViewerApp>(files, shell, sys, *host);
    host->attach(*viewer);
    app.createForm(*form);
    // Load runs while the form is still hidden. A modal it opens, such as the version dialog,
    // therefore comes before the window is visible.
    viewer->load(commandLine);
    form->show();
  }
};

TEST_F(Windows, FirstStartShowsTheVersionDialogBeforeTheMainWindow) {
  // This starts true, so a handler that never runs leaves the EXPECT_FALSE below failing.
  bool mainVisible = true;
  backend->whenModal("Frmver", [&](ui::Form& f) {
    mainVisible = form->visible();
    EXPECT_EQ(f.caption(), "Pagina Viewer のﾊﾞｰｼﾞｮﾝ情報");
    EXPECT_EQ(Get<ui::Label>(f, "lblVersion").caption(), "Ver 1.1.3");
    EXPECT_EQ(Get<ui::Label>(f, "lblTitle").caption(), "Pagina View");
    f.pressEscape();  // OK is also the cancel button
  });
  Start("");
  EXPECT_FALSE(mainVisible);
  EXPECT_EQ(backend->transcript().modalShown, std::vector<std::string>{"Frmver"});
  EXPECT_TRUE(backend->transcript().stuckModals.empty());
  EXPECT_TRUE(form->visible());
  EXPECT_EQ(form->caption(), "Pagina Viewer");
  // Seventeen characters, exactly the expected text with its CR LF. With no profile present, the
  // start writes one.
  EXPECT_EQ(files.files["C:\\Program Files\\Pagina\\PaginaV1.ini"].substr(0, 17), "checksize..= 0 \r\n");
}

TEST_F(Windows, MenusAndToolbarAsDesigned) {
  // With the profile written before Start, this is not the first start that the test above covers,
  // and no version dialog is scripted.
  files.put("C:\\Program Files\\Pagina\\PaginaV1.ini", FormatOptions(kDefaultOptions, kFirstRunGeometry));
  Start("");
  std::vector<std::string> captions;
  // Top-level captions come first, then each item indented by two spaces. Separators read as "-".
  for (auto& menu : form->menus) {
    captions.push_back(menu->caption());
    for (ui::Control* item : menu->children()) captions.push_back("  " + item->caption());
  }
  EXPECT_EQ(captions, (std::vector<std::string>{
                          "ファイル(&F)", "  新規作成($N)", "  開く(&O)", "  -", "  印刷(&P)", "  -", "  終了(&X)",
                          "設定", "  ＢＯＯＫ設定", "  オプション",
                          "ページ(&V)", "  次のページ", "  前のページ", "  -", "  進むタブ", "  戻るタブ",
                          "  先頭ページ", "  最終ページ", "  -", "  オートビュー", "  ストップ",
                          "表示(&D)", "  原寸で表示(&N)", "  ページ全体を表示(&P)", "  ページの幅に合わせる(&W)", "  -",
                          "  全画面表示(&F)\tF11", "  -", "  前回のページから開く(&R)",
                          "しおり(&BM)", "  しおり挿入", "  しおり設定",
                          "ヘルプ(&H)", "  ヘルプ(&M)", "  バージョン(&A)", "  -", "  ホームページ(&W)"}));
  const auto& buttons = form->toolbar1.buttons();
  ASSERT_EQ(buttons.size(), 18u);
  EXPECT_EQ(buttons[5].tooltip, "進む");
  EXPECT_EQ(buttons[14].tooltip, "しおりの挿入");
  EXPECT_EQ(buttons[17].tooltip, "ヘルプ");
  // These are the 1-based numbers that clickButton takes, so separator 4 is buttons[3]. This is
  // why clickButton(6) is the button at buttons[5].
  for (int separator : {4, 11, 14, 17}) EXPECT_TRUE(buttons[separator - 1].separator) << separator;
  // 18 buttons less 4 separators leave 14 pictures, so the last button's is number 14.
  EXPECT_EQ(buttons[17].image, 14);  // one picture per button, in order
}

TEST_F(Windows, QuotedBookShowsItsCoverAndPagesTurn) {
  files.put("C:\\Program Files\\Pagina\\PaginaV1.ini", FormatOptions(kDefaultOptions, kFirstRunGeometry));
  Book(3, 900, 700);
  Start("\"D:\\scan\\book.pgd\"");
  EXPECT_EQ(form->statusBar1.panelText(1), "表紙の本");
  EXPECT_EQ(form->statusBar1.panelText(2), "1page");
  EXPECT_EQ(form->picture2.picturePath(), "D:\\scan\\p001.bmp");
  EXPECT_EQ(form->picture2.width(), 900);
  EXPECT_EQ(form->picture2.height(), 700);
  // A 900 × 700 page in a 6300-twip window needs both bars.
  EXPECT_TRUE(form->hscroll1.visible());
  EXPECT_TRUE(form->vscroll1.visible());
  EXPECT_TRUE(form->picture3.visible());
  form->hscroll1.valueChangedByUser(50);
  EXPECT_EQ(form->picture2.left(), -Px(50));  // bar values are twips

  // Button 6 is the next-page button, and the turn also puts the horizontal bar back to 0.
  form->toolbar1.clickButton(6);
  EXPECT_EQ(form->statusBar1.panelText(2), "2page");
  EXPECT_EQ(form->picture2.picturePath(), "D:\\scan\\p002.bmp");
  EXPECT_EQ(form->picture2.left(), 0);  // a new page starts at its top-left corner
  EXPECT_EQ(form->hscroll1.value(), 0);

  form->item("mnuEndpage")->click();
  EXPECT_EQ(form->statusBar1.panelText(2), "3page");
  form->toolbar1.clickButton(4);  // a separator does nothing
  EXPECT_EQ(form->statusBar1.panelText(2), "3page");
}

TEST_F(Windows, NextPageDecodedAheadOnceTheTurnIsDoneAndCheckedAtTheTurn) {
  files.put("C:\\Program Files\\Pagina\\PaginaV1.ini", FormatOptions(kDefaultOptions, kFirstRunGeometry));
  Book(4);
  for (int p = 1; p <= 4; ++p) files.put("D:\\scan\\p00" + std::to_string(p) + ".bmp", PixelBitmap(30 + p, 20));
  std::atomic<int> decodes{0};
  // The wrapper counts each call before passing the bytes on. The count is atomic because
  // read-ahead decodes run on the page cache's worker while the test reads it.
  decoder = [&decodes, pixels = PixelDecoder(DecodeBmp)](const std::string& bytes, ImageStatus& status) {
    ++decodes;
    return pixels(bytes, status);
  };
  Start("\"D:\\scan\\book.pgd\"");
  EXPECT_EQ(form->picture2.width(), 31);
  EXPECT_EQ(decodes, 1);  // page 2 waits for the clock: the turn's painting comes first
  // One virtual millisecond lets the read-ahead be started, and waitIdle blocks until the worker
  // has decoded.
  auto readAhead = [&] {
    backend->advance(1);
    host->pageCache()->waitIdle();
  };
  readAhead();
  EXPECT_EQ(decodes, 2);
  form->toolbar1.clickButton(6);
  EXPECT_EQ(form->statusBar1.panelText(2), "2page");
  EXPECT_EQ(form->picture2.width(), 32);
  EXPECT_EQ(decodes, 2);

  readAhead();  // page 3, then replaced on disk before the reader gets there
  EXPECT_EQ(decodes, 3);
  files.put("D:\\scan\\p003.bmp", PixelBitmap(99, 20));
  form->toolbar1.clickButton(6);
  // The kept copy is not shown. The changed file is decoded again at the turn, giving 99 wide and
  // a fourth decode.
  EXPECT_EQ(form->picture2.width(), 99);
  EXPECT_EQ(decodes, 4);

  readAhead();  // page 4, then deleted: the turn still reports it
  files.deleteFile("D:\\scan\\p004.bmp");
  form->toolbar1.clickButton(6);
  ASSERT_EQ(backend->transcript().messageBoxes.size(), 1u);
  EXPECT_EQ(backend->transcript().messageBoxes[0].text, "ファイルが存在しません。");
  // The missing file is reported in a message box and the view stays on page 3 with its old
  // picture.
  EXPECT_EQ(form->statusBar1.panelText(2), "3page");
  EXPECT_EQ(form->picture2.width(), 99);

  // A header that asks for more memory than any page needs is refused before any pixels exist.
  files.put("D:\\scan\\p004.bmp", BmpHeader(60000, 60000));
  // The decoder is still called once for the huge header and returns no picture, so the page shows
  // at width 0.
  const int before = decodes;
  form->item("mnuEndpage")->click();
  EXPECT_EQ(form->statusBar1.panelText(2), "4page");
  EXPECT_EQ(form->picture2.width(), 0);
  EXPECT_EQ(decodes, before + 1);
}

TEST_F(Windows, AutoViewRunsOnTheVirtualClock) {
  files.put("C:\\Program Files\\Pagina\\PaginaV1.ini", FormatOptions(kDefaultOptions, kFirstRunGeometry));
  Book(3);
  Start("\"D:\\scan\\book.pgd\"");
  form->toolbar1.clickButton(6);  // page 2
  form->toolbar1.clickButton(12);
  // The timer ticks every 300 ms, yet the page turns only after 3000 ms. At 2999 ms it is still
  // page 2, and one more millisecond gives page 3.
  EXPECT_EQ(form->tmr1.interval(), 300);
  backend->advance(2999);
  EXPECT_EQ(form->statusBar1.panelText(2), "2page");
  backend->advance(1);
  EXPECT_EQ(form->statusBar1.panelText(2), "3page");
  backend->advance(3000);
  // Auto view goes past the last page back to page 1.
  EXPECT_EQ(form->statusBar1.panelText(2), "1page");
  backend->advance(3000);
  EXPECT_EQ(form->statusBar1.panelText(2), "2page");
  form->toolbar1.clickButton(13);
  backend->advance(10000);
  // Button 13 stops auto view, so ten more seconds leave the page alone.
  EXPECT_EQ(form->statusBar1.panelText(2), "2page");
}

TEST_F(Windows, BookSettingsDialogRangeMessageThenCancel) {
  files.put("C:\\Program Files\\Pagina\\PaginaV1.ini", FormatOptions(kDefaultOptions, kFirstRunGeometry));
  Book(3);
  Start("\"D:\\scan\\book.pgd\"");
  // Two handlers are queued for the same dialog. This first one enters 1000 pages and presses OK,
  // which is refused with the range message.
  backend->whenModal("Frmbookdata", [&](ui::Form& f) {
    EXPECT_EQ(f.caption(), "Book設定");
    EXPECT_EQ(Get<ui::TextBox>(f, "Txtallpage").text(), "3");
    EXPECT_EQ(Get<ui::PictureBox>(f, "Imgpre").picturePath(), "D:\\scan\\p001.bmp");
    EXPECT_EQ(Get<ui::PictureBox>(f, "Imgpre").width(), Px(2052));
    Get<ui::TextBox>(f, "Txtallpage").setText("1000");
    Get<ui::Button>(f, "Cmdok").click();
  });
  backend->whenModal("Frmbookdata", [&](ui::Form& f) {
    auto& title = Get<ui::TextBox>(f, "Txtbooktitle");
    // Enter in the title box is handled and moves focus to the page count.
    EXPECT_TRUE(title.pressKey('\r'));
    EXPECT_TRUE(Get<ui::TextBox>(f, "Txtallpage").focused());
    Get<ui::Button>(f, "Cmdcancel").click();
  });
  form->item("mnuBookset")->click();
  ASSERT_EQ(backend->transcript().messageBoxes.size(), 1u);
  EXPECT_EQ(backend->transcript().messageBoxes[0].text, "ページ数の範囲が不正です。");
  EXPECT_EQ(backend->transcript().messageBoxes[0].caption, "新規作成エラー");
  EXPECT_TRUE(backend->transcript().stuckModals.empty());
  // After Cancel the book keeps its 3 pages; the refused 1000 was never stored.
  EXPECT_EQ(viewer->state().book.allpage, 3);
}

TEST_F(Windows, BookmarkLabelsAreFramedOnWhiteAndDialogsCentredOnTheMainWindow) {
  files.put("C:\\Program Files\\Pagina\\PaginaV1.ini", FormatOptions(kDefaultOptions, kFirstRunGeometry));
  Book(3);
  Start("\"D:\\scan\\book.pgd\"");
  backend->whenModal("Frmbookmark", [&](ui::Form& f) {
    EXPECT_EQ(f.position(), ui::Position::OwnerCentre);
    for (const char* name : {"LblJumpHead", "LblPageHead", "LblTitleHead", "Lbljump(1)", "Lbljump(10)"}) {
      EXPECT_TRUE(Get<ui::Label>(f, name).border()) << name;
      EXPECT_EQ(Get<ui::Label>(f, name).colour(), ui::colour::kWhite) << name;
    }
    Get<ui::Button>(f, "Cmdcancel").click();
  });
  form->item("mnuMarkset")->click();
  EXPECT_TRUE(backend->transcript().stuckModals.empty());
}

TEST_F(Windows, BookmarkJumpAndOptionsDialog) {
  files.put("C:\\Program Files\\Pagina\\PaginaV1.ini", FormatOptions(kDefaultOptions, kFirstRunGeometry));
  Book(3);
  Start("\"D:\\scan\\book.pgd\"");
  backend->whenModal("Frmbookmark", [&](ui::Form& f) {
    EXPECT_EQ(f.caption(), "しおり");
    EXPECT_EQ(Get<ui::TextBox>(f, "Txtmark(1)").text(), "1");  // insert mode: page 1 into the free row 1
    Get<ui::TextBox>(f, "Txtmark(4)").setText("3");
    Get<ui::Label>(f, "Lbljump(4)").onClick();
  });
  // Clearing the first mark frees row 1, which insert mode fills with the current page 1. Row 4's
  // jump then goes to page 3.
  viewer->state().book.markpage[0] = 0;
  form->item("mnuBookmark")->click();
  EXPECT_EQ(form->statusBar1.panelText(2), "3page");

  backend->whenModal("Frmini", [&](ui::Form& f) {
    EXPECT_EQ(f.caption(), "Pagina オプション");
    // The dialog's reset button runs first, then the auto-view delay is set to 40 and confirmed.
    Get<ui::Button>(f, "Cmdallnew").click();
    Get<ui::TextBox>(f, "Txtauto").setText("40");
    Get<ui::Button>(f, "Cmdok").click();
  });
  form->item("mnuViewset")->click();
  EXPECT_EQ(viewer->state().options.autoview, 40);
}

TEST_F(Windows, PrintingLaysOutHeaderAbovePicture) {
  files.put("C:\\Program Files\\Pagina\\PaginaV1.ini", FormatOptions(kDefaultOptions, kFirstRunGeometry));
  Book(3, 400, 300);
  Start("\"D:\\scan\\book.pgd\"");
  form->item("mnuPrint")->click();
  ASSERT_EQ(script.printed.size(), 1u);
  const auto& printed = script.printed[0];
  EXPECT_EQ(printed.form, "Frmprint");
  // Compared as the exact value the print call receives.
  EXPECT_EQ(printed.flags, 524292u);
  ASSERT_EQ(printed.controls.size(), 2u);
  EXPECT_EQ(printed.controls[0].caption, "Pagina  1PAGE  D:\\scan\\p001.bmp");
  EXPECT_EQ(printed.controls[0].bounds.width, 400);
  EXPECT_EQ(printed.controls[1].picture, "D:\\scan\\p001.bmp");
  // The header takes the page's width, and the picture starts right below it. The printed client
  // is then the header's height plus the page's 300.
  EXPECT_EQ(printed.controls[1].bounds.top, printed.controls[0].bounds.height);
  EXPECT_EQ(printed.client.width, 400);
  EXPECT_EQ(printed.client.height, printed.controls[0].bounds.height + 300);
}

TEST_F(Windows, ExitWritesTheProfileWithTheWindowGeometry) {
  files.put("C:\\Program Files\\Pagina\\PaginaV1.ini", FormatOptions({1, 5, 5, 3}, {6300, 7500, 150, 300}));
  Start("");
  // 7500 twips at 15 per pixel is 500 pixels. The client area is that less the frame width.
  EXPECT_EQ(form->clientWidth(), 7500 / 15 - Form1::kFrameWidth);
  form->item("mnuExit")->click();
  EXPECT_TRUE(app.terminated());
  const OptionsFile saved = ParseOptions(files.files["C:\\Program Files\\Pagina\\PaginaV1.ini"]);
  // The saved geometry is the one that was loaded.
  EXPECT_EQ(saved.geometry, (WindowGeometry{6300, 7500, 150, 300}));
}

TEST_F(Windows, KeysAndWheelOnTheMainWindowScrollAndTurn) {
  files.put("C:\\Program Files\\Pagina\\PaginaV1.ini", FormatOptions(kDefaultOptions, kFirstRunGeometry));
  Book(3, 300, 700);  // taller than the frame: a vertical bar only
  Start("\"D:\\scan\\book.pgd\"");
  ASSERT_TRUE(form->vscroll1.visible());
  EXPECT_TRUE(form->keyDown(ui::key::kDown));
  EXPECT_EQ(form->vscroll1.value(), kScrollLineTwips);
  EXPECT_EQ(form->picture2.top(), -Px(kScrollLineTwips));  // the bar's change event moved the picture
  // Notches down to the end of the bar, then one more turns the page.
  int notches = 0;
  // The cap of 50 ends the loop even if the page never turns.
  while (form->statusBar1.panelText(2) == "1page" && notches < 50) {
    form->mouseWheel(-ui::key::kWheelNotch);
    ++notches;
  }
  EXPECT_EQ(form->statusBar1.panelText(2), "2page");
  // The Down key has already moved one line, and each notch moves three. Ceiling division gives
  // the notches that reach max, and one more turns the page. For max = 10 lines: (9 + 2) / 3 = 3,
  // plus 1 makes 4.
  EXPECT_EQ(notches, (form->vscroll1.max() - kScrollLineTwips + 3 * kScrollLineTwips - 1) / (3 * kScrollLineTwips) + 1);
  EXPECT_TRUE(form->keyDown(ui::key::kEnd));
  EXPECT_EQ(form->statusBar1.panelText(2), "3page");
  EXPECT_TRUE(form->keyDown(ui::key::kHome));
  EXPECT_EQ(form->statusBar1.panelText(2), "1page");
  EXPECT_FALSE(form->keyDown(ui::key::kEscape));  // the window's own, outside full screen
}

TEST_F(Windows, FullScreenHidesTheBarsAndKeepsThePlaceToReturnTo) {
  files.put("C:\\Program Files\\Pagina\\PaginaV1.ini", FormatOptions({1, 5, 5, 3}, {6300, 7500, 150, 300}));
  Book(3);
  Start("\"D:\\scan\\book.pgd\"");
  // The outer geometry is read before full screen and must come back unchanged, both while in full
  // screen and in the profile saved later.
  const WindowGeometry before = host->outerGeometry();
  form->item("mnuFullScreen")->click();
  EXPECT_TRUE(form->fullScreen());
  for (ui::Control* bar : std::initializer_list<ui::Control*>{&form->menuBar, &form->toolbar1, &form->statusBar1})
    EXPECT_FALSE(bar->visible()) << bar->name();
  EXPECT_EQ(form->picture1.top(), 0);  // the page area starts at the top
  EXPECT_EQ(host->outerGeometry(), before);
  EXPECT_TRUE(form->keyDown(ui::key::kEscape));
  EXPECT_FALSE(form->fullScreen());
  for (ui::Control* bar : std::initializer_list<ui::Control*>{&form->menuBar, &form->toolbar1, &form->statusBar1})
    EXPECT_TRUE(bar->visible()) << bar->name();
  EXPECT_EQ(form->picture1.top(), form->toolbar1.height());
  form->keyDown(ui::key::kF11);
  // F11 enters full screen again, so the exit happens in it.
  form->item("mnuExit")->click();  // closed in full screen: the place from before is kept
  EXPECT_EQ(ParseOptions(files.files["C:\\Program Files\\Pagina\\PaginaV1.ini"]).geometry, before);
}

TEST_F(Windows, TheReadingMenuMarksItsChoices) {
  files.put("C:\\Program Files\\Pagina\\PaginaV1.ini", FormatOptions(kDefaultOptions, kFirstRunGeometry));
  Start("");
  // One character each for natural, page, width and resume.
  auto marks = [&] {
    std::string out;
    for (const char* name : {"mnuFitNatural", "mnuFitPage", "mnuFitWidth", "mnuResume"})
      out += form->item(name)->checked() ? '1' : '0';
    return out;
  };
  EXPECT_EQ(marks(), "1000");
  form->item("mnuFitWidth")->click();
  form->item("mnuResume")->click();
  // The three fit modes exclude one another, and resume toggles on its own.
  EXPECT_EQ(marks(), "0011");
  form->item("mnuFitPage")->click();
  form->item("mnuResume")->click();
  // The second resume click clears it again.
  EXPECT_EQ(marks(), "0100");
}

TEST_F(Windows, FitWidthScalesThePageToTheFrameAndAResizeRescales) {
  // 700 × 1000 pixels in twips: the client area is 1000 pixels wide less the frame.
  files.put("C:\\Program Files\\Pagina\\PaginaV1.ini", FormatOptions({1, 5, 5, 3}, {700 * 15, 1000 * 15, 0, 0}));
  Book(2);
  for (int p = 1; p <= 2; ++p) files.put("D:\\scan\\p00" + std::to_string(p) + ".bmp", PixelBitmap(1240, 1754));
  decoder = PixelDecoder(DecodeBmp);
  Start("\"D:\\scan\\book.pgd\"");
  EXPECT_EQ(form->picture2.width(), 1240);  // natural size until asked
  form->item("mnuFitWidth")->click();
  const int frame = form->picture1.width();
  EXPECT_EQ(form->picture2.width(), frame - 1);  // a pixel short of the frame: no bar across
  // The height is rounded to nearest by adding half the divisor before dividing. With a frame of
  // 621, (1754 · 620 · 2 + 1240) / 2480 gives 877.
  EXPECT_EQ(form->picture2.height(), (1754 * (frame - 1) * 2 + 1240) / (1240 * 2));
  EXPECT_FALSE(form->hscroll1.visible());
  EXPECT_TRUE(form->vscroll1.visible());
  // The frame is the client area less the vertical bar, which this tall page needs.
  EXPECT_EQ(frame, form->clientWidth() - form->vscroll1.width());

  // Narrowing the window to 800 pixels rescales the shown page without a new click.
  host->setOuterGeometry({700 * 15, 800 * 15, 0, 0});
  EXPECT_EQ(form->picture2.width(), form->picture1.width() - 1);
  EXPECT_LT(form->picture2.width(), frame);
  form->toolbar1.clickButton(6);  // the next page comes at the same width
  EXPECT_EQ(form->picture2.width(), form->picture1.width() - 1);

  form->item("mnuFitPage")->click();
  EXPECT_FALSE(form->hscroll1.visible());
  EXPECT_FALSE(form->vscroll1.visible());
  // Fitting the whole page removes both bars and leaves the page shorter than the frame.
  EXPECT_LT(form->picture2.height(), form->picture1.height());
  form->item("mnuFitNatural")->click();
  EXPECT_EQ(form->picture2.width(), 1240);
}

}  // namespace
}  // namespace viewer
