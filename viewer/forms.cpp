// The viewer's windows and their binding to the viewer's logic.
#include "viewer/forms.h"

#include <functional>

#include "viewer/dialogs.h"

namespace viewer {

namespace {

// Background for the book data and bookmark dialogs and their labels; the same value is passed to
// both the form and each label so the labels do not show a different colour.
constexpr std::uint32_t kLightCyan = 0x00FFFF80;  // red 128, green 255, blue 255

// Coordinates are given in the same units as the form designs and go through Px before reaching
// setBounds, so every dialog layout below can be written with the designed numbers.
void Place(ui::Control& c, int left, int top, int width, int height) {
  c.setBounds(Px(left), Px(top), Px(width), Px(height));
}

// Each row is one top-level menu: entry 0 is the menu title and the rest are its items. Entries
// after the last written one are value-initialised, so their null name ends the row for the loops
// in the constructor and in attach. With at most 11 written entries (the Page menu), every row
// keeps at least one null entry. Captions of "-" are separators, and they and the titles carry
// Command::None.
const MenuEntry kMenus[][12] = {
    {{"mnuFile", "ファイル(&F)", Command::None},
     {"mnuNew", "新規作成($N)", Command::New},
     {"mnuOpen", "開く(&O)", Command::Open},
     {"mnuSep1", "-", Command::None},
     {"mnuPrint", "印刷(&P)", Command::Print},
     {"mnuSep2", "-", Command::None},
     {"mnuExit", "終了(&X)", Command::Exit}},
    {{"mnuSet", "設定", Command::None},
     {"mnuBookset", "ＢＯＯＫ設定", Command::Bookset},
     {"mnuViewset", "オプション", Command::Viewset}},
    {{"mnuPage", "ページ(&V)", Command::None},
     {"mnugopage", "次のページ", Command::GoPage},
     {"mnubackpage", "前のページ", Command::BackPage},
     {"mnuSep3", "-", Command::None},
     {"mnugotab", "進むタブ", Command::GoTab},
     {"mnubacktab", "戻るタブ", Command::BackTab},
     {"mnuFastpage", "先頭ページ", Command::FirstPage},
     {"mnuEndpage", "最終ページ", Command::EndPage},
     {"mnuSep4", "-", Command::None},
     {"mnuAuto", "オートビュー", Command::Auto},
     {"mnuAutostop", "ストップ", Command::AutoStop}},
    {{"mnuView", "表示(&D)", Command::None},
     {"mnuFitNatural", "原寸で表示(&N)", Command::FitNatural},
     {"mnuFitPage", "ページ全体を表示(&P)", Command::FitWholePage},
     {"mnuFitWidth", "ページの幅に合わせる(&W)", Command::FitPageWidth},
     {"mnuSep6", "-", Command::None},
     {"mnuFullScreen", "全画面表示(&F)\tF11", Command::FullScreen},
     {"mnuSep7", "-", Command::None},
     {"mnuResume", "前回のページから開く(&R)", Command::Resume}},
    {{"mnuMark", "しおり(&BM)", Command::None},
     {"mnuBookmark", "しおり挿入", Command::Bookmark},
     {"mnuMarkset", "しおり設定", Command::Markset}},
    {{"mnuHelpMenu", "ヘルプ(&H)", Command::None},
     {"mnuHelp", "ヘルプ(&M)", Command::Help},
     {"mnuVer", "バージョン(&A)", Command::Version},
     {"mnuSep5", "-", Command::None},
     {"mnuHomepage", "ホームページ(&W)", Command::Homepage}},
};

// Tooltips by button index; nullptr marks a separator. Images are numbered in button order.
const char* const kTooltips[18] = {"新規作成",   "開く",   "印刷",         nullptr,        "戻る",         "進む",
                                   "戻るタブ",   "進むタブ", "最初のページ", "最後のページ", nullptr,        "オートビュー",
                                   "ストップ",   nullptr,  "しおりの挿入", "しおりの編集", nullptr,        "ヘルプ"};

// Shared frame for the four dialogs: fixed dialog border, centred on the owner, one background
// colour. The client size is given in design units and goes through Px.
void DialogFrame(ui::Form& f, const std::string& caption, int width, int height, std::uint32_t colour) {
  f.setCaption(caption);
  f.setClientSize(Px(width), Px(height));
  f.setBorderStyle(ui::BorderStyle::Dialog);
  f.setBorderIcons(true, false, false);
  f.setPosition(ui::Position::OwnerCentre);
  f.setColour(colour);
}

// The label is owned by `owned`, and the returned reference stays valid while that vector lives.
// Moving the unique_ptr into the vector, even when it reallocates, never moves the label itself.
ui::Label& AddLabel(std::vector<std::unique_ptr<ui::Control>>& owned, ui::Form& f, const std::string& name,
                    const std::string& caption, int l, int t, int w, int h, std::uint32_t colour) {
  auto label = std::make_unique<ui::Label>(&f, name);
  label->setAutoSize(false);
  label->setCaption(caption);
  label->setColour(colour);
  Place(*label, l, t, w, h);
  auto& ref = *label;
  owned.push_back(std::move(label));
  return ref;
}

// Generic form of the same ownership rule: the control lives as long as its unique_ptr in `owned`,
// and the caller keeps only a reference.
template <typename T, typename... Args>
T& Add(std::vector<std::unique_ptr<ui::Control>>& owned, Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *c;
  owned.push_back(std::move(c));
  return ref;
}

// The button is created on form `f`; callers attach onClick afterwards through the returned
// reference.
ui::Button& AddButton(std::vector<std::unique_ptr<ui::Control>>& owned, ui::Form& f, const std::string& name,
                      const std::string& caption, int l, int t, int w, int h) {
  auto& b = Add<ui::Button>(owned, &f, name);
  b.setCaption(caption);
  Place(b, l, t, w, h);
  return b;
}

// An empty name leaves focus where it is. A name that matches no control is ignored, so a dialog
// may name a focus target that this window does not have.
void ApplyFocus(ui::Form& f, const std::string& name) {
  if (name.empty()) return;
  if (ui::Control* c = FindControl(f, name)) c->setFocus();
}

}  // namespace

// Depth-first, pre-order search: a child is tested before its own descendants, and the first match
// in child order wins. The root itself is never compared, and nullptr means no match at any depth.
ui::Control* FindControl(ui::Control& root, const std::string& name) {
  for (ui::Control* c : root.children()) {
    if (c->name() == name) return c;
    if (ui::Control* found = FindControl(*c, name)) return found;
  }
  return nullptr;
}

// Builds the main window's menus, toolbar, picture boxes, scroll bars and status bar. The scroll
// bar and corner positions set here are placeholders until the first applyLayout.
Form1::Form1(ui::Application& app, const std::vector<std::string>& imageFiles) : ui::Form(app, "Form1") {
  setCaption("Pagina Viewer");
  setClientSize(Px(6204), Px(5628));
  setPosition(ui::Position::Designed);
  // Each top-level item hangs on menuBar, and its entries hang on that item. This is the tree that
  // item() later searches by name.
  for (const auto& menu : kMenus) {
    menus.push_back(std::make_unique<ui::MenuItem>(&menuBar, menu[0].name));
    ui::MenuItem& top = *menus.back();
    top.setCaption(menu[0].caption);
    // The inner loop stops at the first null name, or at the row's end after 12 entries.
    for (int i = 1; i < 12 && menu[i].name; ++i) {
      items.push_back(std::make_unique<ui::MenuItem>(&top, menu[i].name));
      items.back()->setCaption(menu[i].caption);
    }
  }
  // Separators get image 0, and real buttons get consecutive images from 1. For example, index 0
  // gets image 1, index 2 gets image 3, index 3 is a separator, and index 4 ("戻る") gets image 4.
  std::vector<ui::ToolButton> buttons;
  int image = 0;
  for (const char* tip : kTooltips) {
    if (tip) buttons.push_back({tip, ++image, false});
    else buttons.push_back({"", 0, true});
  }
  // Buttons are given after the image list, so the image numbers assigned above refer to images
  // that are already loaded.
  toolbar1.setImages(imageFiles, 20, 20);
  toolbar1.setButtons(buttons);
  toolbar1.setBounds(0, 0, clientWidth(), Px(384));
  picture1.setColour(ui::colour::kWhite);
  picture2.setColour(ui::colour::kWhite);
  picture2.setAutoSize(true);
  // Zero size with auto-size on: picture2 takes the size of each page it shows. The scroll bar
  // handlers then shift it inside picture1 by negative offsets.
  picture2.setBounds(0, 0, 0, 0);
  // Raw lengths of 100 are placeholders; applyLayout replaces the length, position and visibility
  // of both bars.
  hscroll1.setBounds(0, 0, 100, Px(252));
  vscroll1.setBounds(0, 0, Px(252), 100);
  hscroll1.setChanges(10, 10);
  vscroll1.setChanges(10, 10);
  picture3.setBounds(0, 0, Px(252), Px(252));
  picture3.setVisible(false);
  statusBar1.setPanels({Px(3000), -1});
  // The status bar sits at the bottom edge of the designed client area, with the designed height.
  statusBar1.setBounds(0, clientHeight() - Px(372), clientWidth(), Px(372));
  tmr1.setVisible(false);
}

// nullptr when no control under menuBar has that name, or when the control found is not a menu
// item.
ui::MenuItem* Form1::item(const std::string& name) { return dynamic_cast<ui::MenuItem*>(FindControl(menuBar, name)); }

// Binds every window event to the viewer. Only entries from index 1 on get click handlers, so menu
// titles and separators run nothing. Each handler copies its Command by value, so it stays fixed
// after the loop ends.
void UiViewerHost::attach(ViewerApp& viewer) {
  viewer_ = &viewer;
  for (const auto& menu : kMenus)
    for (int i = 1; i < 12 && menu[i].name; ++i)
      if (ui::MenuItem* item = form_.item(menu[i].name)) {
        const Command command = menu[i].command;
        item->onClick = [this, command] { viewer_->run(command); };
      }
  form_.toolbar1.onButtonClick = [this](int index) { viewer_->run(ToolbarCommand(index)); };
  // Resizes caused by setOuterGeometry or setFullScreen are suppressed here; those two call
  // viewer_->resize() once themselves when they finish.
  form_.onResize = [this] {
    if (!settingGeometry_) viewer_->resize();
  };
  form_.onKeyDown = [this](int key) { return viewer_->keyDown(key); };
  form_.onMouseWheel = [this](int delta) { viewer_->mouseWheel(delta); };
  // queryUnload runs before closing, but the main window's close is never refused here.
  form_.onCloseQuery = [this](bool& canClose) {
    viewer_->queryUnload();
    canClose = true;
  };
  // The bar's value is turned into an offset by the stored layout, and the picture moves left or
  // up by that much, giving the scrolled view.
  form_.hscroll1.onChange = [this] { form_.picture2.setLeft(-Px(layout_.hbar.offsetFor(form_.hscroll1.value()))); };
  form_.vscroll1.onChange = [this] { form_.picture2.setTop(-Px(layout_.vbar.offsetFor(form_.vscroll1.value()))); };
  form_.tmr1.onTimer = [this] { viewer_->timerTick(); };
}

int UiViewerHost::messageBox(const std::string& text, const std::string& caption, std::uint32_t flags) {
  return app_.messageBox(text, caption, flags);
}

void UiViewerHost::setStatusPanel(int panel, const std::string& text) { form_.statusBar1.setPanelText(panel, text); }

// Replaces any earlier cache. Until this is called, loadPage and printPage load files directly
// into the picture box.
void UiViewerHost::decodePagesWith(plat::FileSystem& files, PictureDecoder decoder) {
  pages_ = std::make_unique<PageCache>(files, std::move(decoder));
}

// Sizes are returned in twips, the picture's pixel size times kTwipsPerPixel, whether or not the
// load succeeded. An 800 by 600 pixel page gives 800 and 600 times kTwipsPerPixel. An empty path
// skips the cache even when one is set.
bool UiViewerHost::loadPage(const std::string& path, std::int32_t& width, std::int32_t& height) {
  bool ok = false;
  if (pages_ && !path.empty()) {
    // The page's size follows the window's present size in a fit mode; the cache scales to it.
    if (fit_ == FitMode::Natural) {
      pages_->setFit(nullptr);
    } else {
      // The window metrics are read now and copied into the fit callback, so the cache scales to
      // the window as it is at this call, not at a later one.
      const LayoutInput room = windowMetrics();
      pages_->setFit([room, mode = fit_](std::int32_t& w, std::int32_t& h) { FitPicture(mode, room, w, h); });
    }
    ImageStatus status;
    ok = form_.picture2.showPicture(path, pages_->load(path, status));
  } else {
    ok = form_.picture2.loadPicture(path);
  }
  width = form_.picture2.pictureSize().width * kTwipsPerPixel;
  height = form_.picture2.pictureSize().height * kTwipsPerPixel;
  return ok;
}

// Stops a pending read-ahead timer, whose callback holds this pointer.
UiViewerHost::~UiViewerHost() {
  if (aheadTimer_) app_.stopTimer(aheadTimer_);
}

// Read-ahead requests are coalesced. A call made while the timer is pending only replaces
// aheadPath_, so only the latest path is read ahead. A zero aheadTimer_ means no timer is pending.
void UiViewerHost::readAhead(const std::string& path) {
  if (!pages_) return;
  // Started from a timer, whose message comes only once the turn's own painting is done, so the
  // file read and the worker's decoding do not delay the page the reader waits for.
  aheadPath_ = path;
  if (aheadTimer_) return;
  // The callback stops its own timer and clears the handle before reading, so each request reads
  // ahead once and a later call can start a new timer.
  aheadTimer_ = app_.startTimer(1, [this] {
    app_.stopTimer(aheadTimer_);
    aheadTimer_ = 0;
    pages_->readAhead(aheadPath_);
  });
}

// layout_ is stored first because the bar value changes below fire the scroll handlers, and those
// read offsets from layout_; the picture must move by the new layout, not the old one.
void UiViewerHost::applyLayout(const PageLayout& l) {
  layout_ = l;
  form_.picture1.setBounds(Px(l.frameLeft), Px(l.frameTop), Px(l.frameWidth), Px(l.frameHeight));
  form_.picture2.setLeft(0);
  form_.picture2.setTop(0);
  // The value is set to 0 before the range changes, so it is already inside the new range 0 to
  // max. Each bar keeps its own thickness, and only its position and length come from the layout.
  auto setBar = [](ui::ScrollBar& bar, const ScrollBarLayout& b, bool vertical) {
    bar.setValue(0);
    bar.setRange(0, b.max);
    bar.setChanges(b.smallChange, b.largeChange);
    if (vertical) bar.setBounds(Px(b.left), Px(b.top), bar.width(), Px(b.length));
    else bar.setBounds(Px(b.left), Px(b.top), Px(b.length), bar.height());
    bar.setVisible(b.visible);
  };
  setBar(form_.hscroll1, l.hbar, false);
  setBar(form_.vscroll1, l.vbar, true);
  // The corner box between the bars keeps its size and is only moved and shown or hidden.
  form_.picture3.setBounds(Px(l.cornerLeft), Px(l.cornerTop), form_.picture3.width(), form_.picture3.height());
  form_.picture3.setVisible(l.cornerVisible);
}

// All values are in twips. With a live placement, its client size is used instead of the form's
// own.
LayoutInput UiViewerHost::windowMetrics() {
  LayoutInput in;
  const ui::Size client = form_.placement.live() ? form_.placement.client() : form_.clientSize();
  in.innerWidth = client.width * kTwipsPerPixel;
  in.innerHeight = client.height * kTwipsPerPixel;
  // Hidden in full screen, they take no room.
  in.toolbarHeight = form_.toolbar1.visible() ? form_.toolbar1.height() * kTwipsPerPixel : 0;
  in.statusHeight = form_.statusBar1.visible() ? form_.statusBar1.height() * kTwipsPerPixel : 0;
  in.vbarWidth = form_.vscroll1.width() * kTwipsPerPixel;
  in.hbarHeight = form_.hscroll1.height() * kTwipsPerPixel;
  return in;
}

// In full screen this returns the geometry saved on entry, so settings saved then still record the
// normal window. Without a live placement, the outer size is the client size plus the fixed frame
// sizes of Form1.
WindowGeometry UiViewerHost::outerGeometry() {
  if (fullScreen_) return normalGeometry_;
  WindowGeometry g;
  if (form_.placement.live()) {
    // Maximised or minimised, the place the window returns to: that is the one to keep.
    const ui::Rect r = form_.placement.normal();
    g.height = static_cast<float>(r.height * kTwipsPerPixel);
    g.width = static_cast<float>(r.width * kTwipsPerPixel);
    g.top = static_cast<float>(r.top * kTwipsPerPixel);
    g.left = static_cast<float>(r.left * kTwipsPerPixel);
    return g;
  }
  g.height = static_cast<float>((form_.clientHeight() + Form1::kFrameHeight) * kTwipsPerPixel);
  g.width = static_cast<float>((form_.clientWidth() + Form1::kFrameWidth) * kTwipsPerPixel);
  g.top = static_cast<float>(form_.top() * kTwipsPerPixel);
  g.left = static_cast<float>(form_.left() * kTwipsPerPixel);
  return g;
}

// Without a live placement, the frame is subtracted to get the client size, clamped at 0 when the
// given size is smaller than the frame. The guard flag turns the two size changes into a single
// resize at the end.
void UiViewerHost::setOuterGeometry(const WindowGeometry& g) {
  if (form_.placement.live()) {
    // The real window moves and reports its resize, which runs the resize event.
    form_.placement.requestOuter(ui::Rect{Px(static_cast<int>(g.left)), Px(static_cast<int>(g.top)),
                                          Px(static_cast<int>(g.width)), Px(static_cast<int>(g.height))});
    return;
  }
  const int width = std::max(0, Px(static_cast<int>(g.width)) - Form1::kFrameWidth);
  const int height = std::max(0, Px(static_cast<int>(g.height)) - Form1::kFrameHeight);
  settingGeometry_ = true;
  form_.setClientSize(width, height);
  form_.setBounds(Px(static_cast<int>(g.left)), Px(static_cast<int>(g.top)), width, height);
  settingGeometry_ = false;
  if (viewer_) viewer_->resize();
}

// The distance in twips is divided by the bar's unit, with a unit of 0 or less counted as 1, and
// truncated toward zero. Any nonzero distance still moves at least one unit. With a unit of 100,
// 30 moves 1 and -250 moves -2. Hidden bars are skipped.
bool UiViewerHost::scrollPage(std::int32_t dx, std::int32_t dy) {
  bool moved = false;
  auto step = [&moved](ui::ScrollBar& bar, const ScrollBarLayout& b, std::int32_t d) {
    if (d == 0 || !b.visible) return;
    int units = d / std::max(b.unit, 1);
    if (units == 0) units = d > 0 ? 1 : -1;
    const int before = bar.value();
    bar.setValue(before + units);  // its change event moves the picture
    // True only if some bar's value differs after it was set. A bar whose value does not change,
    // such as one already at its end, does not count as moved.
    moved = moved || bar.value() != before;
  };
  step(form_.hscroll1, layout_.hbar, dx);
  step(form_.vscroll1, layout_.vbar, dy);
  return moved;
}

int UiViewerHost::wheelScrollLines() { return app_.wheelScrollLines(); }

// In full screen this reports the state saved on entry, not the full-screen window's own state.
bool UiViewerHost::windowMaximised() {
  if (fullScreen_) return normalMaximised_;
  if (form_.placement.live()) return form_.placement.maximised();
  return form_.windowState() == ui::WindowState::Maximised;
}

// Sets the form's window state directly; this method itself does no full-screen check.
void UiViewerHost::setWindowMaximised(bool on) {
  form_.setWindowState(on ? ui::WindowState::Maximised : ui::WindowState::Normal);
}

// Geometry and maximised state are saved before fullScreen_ is set, because once it is true both
// getters return the saved values instead of the live ones.
void UiViewerHost::setFullScreen(bool on) {
  if (on == fullScreen_) return;
  if (on) {
    normalGeometry_ = outerGeometry();
    normalMaximised_ = windowMaximised();
  }
  // One layout once everything is in place, rather than one for each bar that goes or comes.
  settingGeometry_ = true;
  fullScreen_ = on;
  // On entry the bars are hidden before the form goes full screen. On leaving, the form leaves
  // full screen before they are shown again, so each step runs in the reverse order.
  if (on) {
    form_.menuBar.setVisible(false);
    form_.toolbar1.setVisible(false);
    form_.statusBar1.setVisible(false);
    form_.setFullScreen(true);
  } else {
    form_.setFullScreen(false);
    form_.menuBar.setVisible(true);
    form_.toolbar1.setVisible(true);
    form_.statusBar1.setVisible(true);
  }
  settingGeometry_ = false;
  if (viewer_) viewer_->resize();
}

// The fit mode stored here is used by the next loadPage. The check marks follow the settings, so
// the fit item matching the mode is checked and the other two are cleared.
void UiViewerHost::showReadingSettings(const ReadingSettings& settings) {
  fit_ = settings.fit;
  const std::pair<const char*, bool> checks[] = {{"mnuFitNatural", settings.fit == FitMode::Natural},
                                                 {"mnuFitPage", settings.fit == FitMode::WholePage},
                                                 {"mnuFitWidth", settings.fit == FitMode::PageWidth},
                                                 {"mnuResume", settings.resume}};
  for (const auto& [name, on] : checks)
    if (ui::MenuItem* item = form_.item(name)) item->setChecked(on);
}

void UiViewerHost::setTimerInterval(std::int32_t milliseconds) { form_.tmr1.setInterval(milliseconds); }

void UiViewerHost::closeMainWindow() { form_.close(); }

// While a book data dialog is open, its own common dialog is used; otherwise the main form's is.
// On cancel this returns false and the request's file name is left as given.
bool UiViewerHost::fileDialog(FileDialogRequest& request) {
  ui::FileDialogOptions options;
  options.save = request.save;
  options.filter = request.filter;
  options.fileName = request.fileName;
  ui::CommonDialog& dialog = fileDialogs_ ? *fileDialogs_ : form_.commonDialog1;
  if (!dialog.showFile(options)) return false;
  request.fileName = options.fileName;
  return true;
}

// A temporary borderless form, destroyed when this returns, holds a header label and the page, and
// is printed through the main form's common dialog. The result of printForm is returned.
bool UiViewerHost::printPage(const PrintLayout& layout, std::uint32_t dialogFlags) {
  ui::Form frmprint(app_, "Frmprint");
  frmprint.setBorderStyle(ui::BorderStyle::None);
  frmprint.setColour(ui::colour::kWhite);
  frmprint.setClientSize(Px(3744), Px(2064));
  ui::Label lblpro(&frmprint, "lblpro");
  lblpro.setAutoSize(false);
  lblpro.setColour(ui::colour::kWhite);
  ui::PictureBox picture(&frmprint, "Picture1");
  picture.setAutoSize(true);
  picture.setColour(ui::colour::kWhite);
  app_.createForm(frmprint);
  // The pixels the main window shows, from the page cache, where the pages are decoded there.
  if (pages_ && !layout.picturePath.empty()) {
    ImageStatus status;
    picture.showPicture(layout.picturePath, pages_->load(layout.picturePath, status));
  } else {
    picture.loadPicture(layout.picturePath);
  }
  lblpro.setBounds(0, 0, Px(layout.labelWidth), Px(layout.labelHeight));
  lblpro.setCaption(layout.header);
  picture.setBounds(0, Px(layout.pictureTop), picture.width(), picture.height());
  // The designed starting size is replaced by the size the print layout asks for, after the label
  // and picture are placed.
  frmprint.setClientSize(Px(layout.formWidth), Px(layout.formHeight));
  return form_.commonDialog1.printForm(frmprint, dialogFlags);
}

// The dialog object holds all the state. Before each action, pull copies the text boxes into it;
// afterwards, push copies its fields, preview, focus and closed flag back to the controls. The
// controls are declared after f and destroyed before it.
void UiViewerHost::runBookDataDialog(BookDataDialog& d) {
  ui::Form f(app_, "Frmbookdata");
  DialogFrame(f, "Book設定", 5628, 3588, kLightCyan);
  std::vector<std::unique_ptr<ui::Control>> owned;
  AddLabel(owned, f, "Lblbooktitle", "Bｏｏｋのタイトル", 120, 120, 1812, 252, kLightCyan);
  auto& title = Add<ui::TextBox>(owned, &f, "Txtbooktitle");
  Place(title, 120, 360, 1812, 264);
  AddLabel(owned, f, "Lblallpage", "Bookの総ページ数", 120, 720, 1812, 252, kLightCyan);
  auto& allpage = Add<ui::TextBox>(owned, &f, "Txtallpage");
  Place(allpage, 120, 960, 1812, 264);
  AddLabel(owned, f, "Lblbookcover", "Bｏｏｋの先頭ファイル *001.jpg *001.bmp", 120, 1320, 3252, 252, kLightCyan);
  auto& cover = Add<ui::TextBox>(owned, &f, "Txtbookcover");
  Place(cover, 120, 1560, 3252, 264);
  auto& ref1 = AddButton(owned, f, "Cmdref1", "参照", 2760, 1800, 612, 252);
  AddLabel(owned, f, "Lblbookdata", "Bookデータの保存ファイル *.pgd", 120, 2160, 2652, 252, kLightCyan);
  auto& data = Add<ui::TextBox>(owned, &f, "Txtbookdata");
  Place(data, 120, 2400, 3252, 264);
  auto& ref2 = AddButton(owned, f, "Cmdref2", "参照", 2760, 2640, 612, 252);
  auto& imgpre = Add<ui::PictureBox>(owned, &f, "Imgpre");
  imgpre.setStretch(true);
  imgpre.setBorder(true);
  Place(imgpre, 3480, 120, 2052, 2892);
  auto& ok = AddButton(owned, f, "Cmdok", "保存", 240, 3120, 972, 372);
  auto& cancel = AddButton(owned, f, "Cmdcancel", "キャンセル", 1320, 3120, 972, 372);
  auto& pre = AddButton(owned, f, "Cmdpre", "プレビュ", 3480, 3120, 972, 372);
  auto& dialogs = Add<ui::CommonDialog>(owned, &f, "CommonDialog2");

  auto pull = [&] {
    d.txtbooktitle = title.text();
    d.txtallpage = allpage.text();
    d.txtbookcover = cover.text();
    d.txtbookdata = data.text();
  };
  auto push = [&] {
    title.setText(d.txtbooktitle);
    allpage.setText(d.txtallpage);
    cover.setText(d.txtbookcover);
    data.setText(d.txtbookdata);
    // The preview is reloaded only when its path changed, so pressing buttons that leave it alone
    // does not reload the image each time.
    if (d.preview != imgpre.picturePath()) imgpre.loadPicture(d.preview);
    ApplyFocus(f, d.focus());
    if (d.closed()) f.setModalResult(ui::mr::kOk);
  };
  // Every button runs the same pull, action, push sequence, so the dialog methods never touch
  // controls directly.
  auto bind = [&](ui::Button& b, std::function<void()> action) {
    b.onClick = [&, action] {
      pull();
      action();
      push();
    };
  };
  bind(ok, [&] { d.cmdok(); });
  bind(cancel, [&] { d.cmdcancel(); });
  bind(pre, [&] { d.cmdpre(); });
  bind(ref1, [&] { d.cmdref1(); });
  bind(ref2, [&] { d.cmdref2(); });
  // Each box passes its own name so the dialog can choose the next focus target; the dialog's
  // answer is returned to the text box.
  for (ui::TextBox* box : {&title, &allpage, &cover, &data})
    box->onKeyPress = [&, box](char key) {
      pull();
      const bool swallowed = d.keyPress(box->name(), key);
      push();
      return swallowed;
    };
  // The close box acts like Cancel.
  f.onCloseQuery = [&](bool& canClose) { canClose = true; };
  app_.createForm(f);
  // The first push shows what load put in the dialog. If the dialog is already closed, the form is
  // never shown modally.
  push();
  // Set only while the modal loop runs, so file dialogs opened from this dialog use its own common
  // dialog. It is cleared before the dialog's controls are destroyed.
  fileDialogs_ = &dialogs;
  if (!d.closed()) f.showModal();
  fileDialogs_ = nullptr;
}

// Ten rows of jump label, page box and title box. Their names, such as "Txtmark(3)", are the same
// strings BookmarkDialog::keyPress sets as focus targets, so ApplyFocus can find them.
void UiViewerHost::runBookmarkDialog(BookmarkDialog& d) {
  ui::Form f(app_, "Frmbookmark");
  DialogFrame(f, "しおり", 5628, 3588, kLightCyan);
  std::vector<std::unique_ptr<ui::Control>> owned;
  ui::Font header;
  header.bold = true;
  for (auto [name, caption, left, width] : {std::tuple{"LblJumpHead", "Jump", 240, 612},
                                            std::tuple{"LblPageHead", "PAGE", 840, 612},
                                            std::tuple{"LblTitleHead", "TITLE", 1440, 3852}}) {
    auto& l = AddLabel(owned, f, name, caption, left, 240, width, 252, ui::colour::kWhite);
    l.setAlignment(ui::Alignment::Centre);
    l.setBorder(true);
    l.setFont(header);
  }
  std::array<ui::TextBox*, 10> marks{}, titles{};
  std::array<ui::Label*, 10> jumps{};
  for (int i = 1; i <= 10; ++i) {
    // Rows are 240 apart from 480, so row 1 is at 480 and row 10 at 2640, above the buttons at
    // 3120.
    const int top = 480 + 240 * (i - 1);
    const std::string index = "(" + std::to_string(i) + ")";
    jumps[i - 1] = &AddLabel(owned, f, "Lbljump" + index, std::to_string(i), 240, top, 612, 252, ui::colour::kWhite);
    jumps[i - 1]->setAlignment(ui::Alignment::Centre);
    jumps[i - 1]->setBorder(true);
    marks[i - 1] = &Add<ui::TextBox>(owned, &f, "Txtmark" + index);
    marks[i - 1]->setCentred(true);
    Place(*marks[i - 1], 840, top, 612, 264);
    titles[i - 1] = &Add<ui::TextBox>(owned, &f, "Txttitle" + index);
    Place(*titles[i - 1], 1440, top, 3852, 264);
  }
  auto& ok = AddButton(owned, f, "Cmdok", "保存", 240, 3120, 972, 372);
  auto& cancel = AddButton(owned, f, "Cmdcancel", "キャンセル", 1320, 3120, 972, 372);
  auto pull = [&] {
    for (int i = 0; i < 10; ++i) {
      d.txtmark[i] = marks[i]->text();
      d.txttitle[i] = titles[i]->text();
    }
  };
  auto push = [&] {
    for (int i = 0; i < 10; ++i) {
      marks[i]->setText(d.txtmark[i]);
      titles[i]->setText(d.txttitle[i]);
    }
    ApplyFocus(f, d.focus());
    if (d.closed()) f.setModalResult(ui::mr::kOk);
  };
  ok.onClick = [&] { pull(); d.cmdok(); push(); };
  cancel.onClick = [&] { pull(); d.cmdcancel(); push(); };
  for (int i = 1; i <= 10; ++i) {
    // Rows are captured by value as 1 to 10, matching the 1-based rows that jump and keyPress
    // accept.
    jumps[i - 1]->onClick = [&, i] { pull(); d.jump(i); push(); };
    marks[i - 1]->onKeyPress = [&, i](char key) { pull(); bool s = d.keyPress("Txtmark", i, key); push(); return s; };
    titles[i - 1]->onKeyPress = [&, i](char key) { pull(); bool s = d.keyPress("Txttitle", i, key); push(); return s; };
  }
  app_.createForm(f);
  push();
  if (!d.closed()) f.showModal();
}

void UiViewerHost::runOptionsDialog(OptionsDialog& d) {
  ui::Form f(app_, "Frmini");
  DialogFrame(f, "Pagina オプション", 3648, 3168, ui::colour::kWhite);
  std::vector<std::unique_ptr<ui::Control>> owned;
  auto& check = Add<ui::CheckBox>(owned, &f, "Check1");
  check.setCaption("終了時に表示位置とサイズを保存");
  check.setColour(ui::colour::kWhite);
  Place(check, 360, 432, 3012, 276);
  // Adds a centred text box with a label beside it, 40 lower so the text lines up. The label's
  // name is the box's name with "Lbl" in front.
  auto box = [&](const char* name, int top, const char* label) -> ui::TextBox& {
    auto& t = Add<ui::TextBox>(owned, &f, name);
    t.setCentred(true);
    Place(t, 360, top, 372, 264);
    AddLabel(owned, f, std::string("Lbl") + name, label, 840, top + 40, 2412, 252, ui::colour::kWhite);
    return t;
  };
  auto& gotab = box("Txtgotab", 800, "進むタブ  2 to 10 (ページ)");
  auto& backtab = box("Txtbacktab", 1280, "戻るタブ  2 to 10 (ページ)");
  auto& autoview = box("Txtauto", 1760, "オートビュー 1 to 20 (秒)");
  auto& ok = AddButton(owned, f, "Cmdok", "保存", 240, 2400, 972, 372);
  auto& cancel = AddButton(owned, f, "Cmdcancel", "キャンセル", 1320, 2400, 972, 372);
  auto& allnew = AddButton(owned, f, "Cmdallnew", "初期設定", 2400, 2400, 972, 372);
  auto pull = [&] {
    d.check1 = check.checked();
    d.txtgotab = gotab.text();
    d.txtbacktab = backtab.text();
    d.txtauto = autoview.text();
  };
  auto push = [&] {
    check.setChecked(d.check1);
    gotab.setText(d.txtgotab);
    backtab.setText(d.txtbacktab);
    autoview.setText(d.txtauto);
    if (d.closed()) f.setModalResult(ui::mr::kOk);
  };
  ok.onClick = [&] { pull(); d.cmdok(); push(); };
  cancel.onClick = [&] { pull(); d.cmdcancel(); push(); };
  allnew.onClick = [&] { pull(); d.cmdallnew(); push(); };
  app_.createForm(f);
  push();
  // Shown without checking closed() first, after the first push has filled in the values from
  // load.
  f.showModal();
}

// The caption and version text come from the dialog object. OK calls the dialog and then ends the
// modal loop directly, without going through push.
void UiViewerHost::runVersionDialog(VersionDialog& d) {
  ui::Form f(app_, "Frmver");
  DialogFrame(f, d.caption, 3744, 2496, ui::colour::kButtonFace);
  std::vector<std::unique_ptr<ui::Control>> owned;
  auto& icon = Add<ui::PictureBox>(owned, &f, "picIcon");
  icon.setStretch(true);
  Place(icon, 240, 240, 432, 432);
  ui::Font titleFont;
  titleFont.size = 16;
  auto& title = AddLabel(owned, f, "lblTitle", "Pagina View", 1080, 240, 2076, 480, ui::colour::kButtonFace);
  title.setFont(titleFont);
  ui::Font versionFont;
  versionFont.size = 12;
  versionFont.bold = true;
  auto& version = AddLabel(owned, f, "lblVersion", d.lblversion, 1080, 720, 2076, 228, ui::colour::kButtonFace);
  version.setFont(versionFont);
  // A line one pixel thick (a height of 1 twip would round to none).
  auto& rule = AddLabel(owned, f, "Line1", "", 120, 1200, 3480, kTwipsPerPixel, ui::colour::kBlack);
  (void)rule;
  AddLabel(owned, f, "lblNotice1", "Copyright (C) Pagina", 600, 1320, 2532, 372, ui::colour::kButtonFace);
  AddLabel(owned, f, "lblNotice2", "All rights reserved.", 600, 1680, 2532, 372, ui::colour::kButtonFace);
  auto& ok = AddButton(owned, f, "cmdOK", "OK", 2280, 2040, 1310, 345);
  ok.setDefault(true);
  ok.setCancel(true);
  ok.onClick = [&] {
    d.cmdok();
    f.setModalResult(ui::mr::kOk);
  };
  app_.createForm(f);
  // Loaded after the form is created, from the path set in load.
  icon.loadPicture(d.icon);  // a missing picture leaves the box empty
  f.showModal();
}

}  // namespace viewer
