// Form1: start-up, commands, page display, auto view and closing.
#include "viewer/viewer_app.h"

#include <algorithm>

#include "platform/ui/keys.h"
#include "viewer/dialogs.h"
#include "viewer/imageinfo.h"
#include "viewer/navigation.h"
#include "viewer/number.h"

namespace viewer {

const char* const kHomePageAddress = "http://www.example.jp/pagina/";
const char* const kVersionSoundFile = "c:\\windows\\media\\the microsoft sound.wav";

Command ToolbarCommand(int index) {
  static const Command table[] = {
      Command::None,     Command::New,       Command::Open,     Command::Print,    Command::None,
      Command::BackPage, Command::GoPage,    Command::BackTab,  Command::GoTab,    Command::FirstPage,
      Command::EndPage,  Command::None,      Command::Auto,     Command::AutoStop, Command::None,
      Command::Bookmark, Command::Markset,   Command::None,     Command::Help};
  if (index < 1 || index > 18) return Command::None;
  return table[index];
}

ViewerApp::ViewerApp(plat::FileSystem& files, plat::Shell& shell, plat::SystemInfo& system, ViewerHost& host)
    : files_(files), shell_(shell), system_(system), host_(host) {}

std::string ViewerApp::programFolder() {
  std::string path = system_.programPath();
  std::size_t cut = path.rfind('\\');
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

bool ViewerApp::fileExists(const std::string& path) {
  if (path.empty()) return false;
  std::uint32_t attributes = 0;
  return files_.getAttributes(path, attributes) == plat::err::kSuccess && !(attributes & plat::attr::kDirectory);
}

void ViewerApp::load(const std::string& commandLine) {
  if (fileExists(optionsPath())) readOptions();
  else firstRunSetup();
  std::string reading;
  // Missing or unreadable: every reading setting keeps its default.
  if (fileExists(readingPath()) && files_.readFile(readingPath(), reading) == plat::err::kSuccess)
    reading_ = ParseReading(reading);
  if (reading_.maximised) host_.setWindowMaximised(true);
  host_.showReadingSettings(reading_);

  // One path in double quotes, as the shell passes it; anything shorter than the quotes is ignored.
  if (commandLine.size() < 3) return;
  const std::string path = commandLine.substr(1, commandLine.size() - 2);
  if (!fileExists(path)) return;
  const std::string previous = m_.bookdatafile;
  m_.bookdatafile = path;
  if (!readBookData()) {
    // A damaged book is not opened: the window starts as if none were named.
    m_.bookdatafile = previous;
    return;
  }
  m_.curpagefile = m_.book.bookcover;
  resumeBook();
  showPage();
  host_.setStatusPanel(1, m_.book.booktitle);
}

void ViewerApp::resumeBook() {
  if (!reading_.resume) return;
  const std::int16_t page = reading_.lastPage(m_.bookdatafile);
  if (page < 2 || page > m_.book.allpage) return;
  m_.curpage = page;
  MakePageFile(m_);
}

void ViewerApp::writeReading() {
  const std::string text = FormatReading(reading_);
  // Back at every default, the profile goes: the program folder then holds what it always held.
  if (text.empty()) {
    if (fileExists(readingPath())) files_.deleteFile(readingPath());
    return;
  }
  files_.writeFile(readingPath(), text);
}

void ViewerApp::readOptions() {
  std::string data;
  // An unreadable profile leaves the defaults; it is rewritten at exit.
  if (files_.readFile(optionsPath(), data) != plat::err::kSuccess) data.clear();
  OptionsFile file = ParseOptions(data);
  m_.options = file.options;
  if (file.applyGeometry) host_.setOuterGeometry(file.geometry);
}

void ViewerApp::firstRunSetup() {
  VersionDialog version(*this);
  version.load();
  host_.runVersionDialog(version);
  m_.options = kDefaultOptions;
  host_.setOuterGeometry(kFirstRunGeometry);
  writeOptions();
}

bool ViewerApp::writeOptions() {
  return files_.writeFile(optionsPath(), FormatOptions(m_.options, host_.outerGeometry())) == plat::err::kSuccess;
}

void ViewerApp::resize() {
  WindowGeometry g = host_.outerGeometry();
  if (g.width < kMinimumOuterWidth) {
    g.width = kMinimumOuterWidth;
    host_.setOuterGeometry(g);
  }
  showPage();
}

void ViewerApp::queryUnload() {
  // A profile that cannot be written must not keep the program from closing.
  writeOptions();
  reading_.maximised = host_.windowMaximised();
  writeReading();
}

bool ViewerApp::readBookData() {
  std::string data;
  if (m_.bookdatafile.empty() || files_.readFile(m_.bookdatafile, data) != plat::err::kSuccess) return false;
  if (!ParseBookData(data, m_.book)) return false;
  if (!m_.book.bookcover.empty() && !fileExists(m_.book.bookcover)) {
    const std::string beside = CoverBesideBook(m_.book.bookcover, m_.bookdatafile);
    if (fileExists(beside)) m_.book.bookcover = beside;
  }
  m_.curpage = 1;
  return true;
}

bool ViewerApp::writeBookData(const BookRecord& book, const std::string& path) {
  if (path.empty()) return false;
  return files_.writeFile(path, FormatBookData(book)) == plat::err::kSuccess;
}

void ViewerApp::reportWriteFailure() {
  host_.messageBox("bookdataファイルを保存できませんでした。", "保存エラー", mb::kOk | mb::kIconError);
}

void ViewerApp::showPage() {
  if (!m_.curpagefile.empty() && !fileExists(m_.curpagefile)) {
    host_.messageBox("ファイルが存在しません。", "projectエラー", mb::kOk | mb::kIconError);
    return;
  }
  std::int32_t w = 0, h = 0;
  // A file that is not a picture, or one whose header asks for more memory than any page needs,
  // never reaches a decoder: it is shown as an empty page and the page number still changes.
  const bool acceptable =
      m_.curpagefile.empty() || host_.loadPageChecksHeaders() || pictureAcceptable(m_.curpagefile);
  if (!host_.loadPage(acceptable ? m_.curpagefile : std::string(), w, h) || !acceptable) w = h = 0;
  LayoutInput in = host_.windowMetrics();
  in.pictureWidth = w;
  in.pictureHeight = h;
  layout_ = ComputeLayout(in);
  host_.applyLayout(layout_);
  host_.setStatusPanel(2, DecimalText(m_.curpage) + "page");
  if (reading_.resume) reading_.rememberPage(m_.bookdatafile, m_.curpage);
  readAhead();
}

void ViewerApp::readAhead() {
  // The commands' own rules on a copy, so the guess never names a page the command would refuse.
  Module1 next = m_;
  bool moves = false;
  if (autoViewOn_) {
    next.autoticks = 9;
    moves = AutoViewTick(next);
  } else {
    switch (lastStep_) {
      case Command::BackPage: moves = PreviousPage(next); break;
      case Command::GoTab: moves = ForwardTab(next); break;
      case Command::BackTab: moves = BackTab(next); break;
      default: moves = NextPage(next); break;
    }
  }
  if (!moves) return;
  const std::string path = PageFileName(m_.book.bookcover, next.curpage);
  if (!path.empty() && path != m_.curpagefile) host_.readAhead(path);
}

bool ViewerApp::pictureAcceptable(const std::string& path) {
  plat::FileStamp stamp;
  if (files_.stamp(path, stamp) != plat::err::kSuccess) return false;
  if (path == checkedPath_ && stamp == checkedStamp_) return checkedOk_;
  std::string bytes;
  ImageInfo info;
  checkedOk_ = files_.readFile(path, bytes) == plat::err::kSuccess && ReadImageInfo(bytes, info) == ImageStatus::Ok;
  checkedPath_ = path;
  checkedStamp_ = stamp;
  return checkedOk_;
}

void ViewerApp::turnedPage(bool changed) {
  if (!changed) return;
  MakePageFile(m_);
  showPage();
}

bool ViewerApp::openBook() {
  FileDialogRequest request;
  request.filter = "bookdataファイル(*.pgd)|*.pgd";
  if (!host_.fileDialog(request) || request.fileName.empty()) return false;
  const std::string previous = m_.bookdatafile;
  m_.bookdatafile = request.fileName;
  if (!readBookData()) {
    m_.bookdatafile = previous;
    return false;
  }
  host_.setStatusPanel(1, m_.book.booktitle);
  return true;
}

PrintLayout ViewerApp::buildPrintLayout() {
  PrintLayout p;
  p.header = "Pagina  " + DecimalText(m_.curpage) + "PAGE  " + m_.curpagefile;
  // Measured from the file's header, so the main window's picture stays as it is.
  std::int32_t w = 0, h = 0;
  std::string bytes;
  ImageInfo info;
  if (!m_.curpagefile.empty() && files_.readFile(m_.curpagefile, bytes) == plat::err::kSuccess &&
      ReadImageInfo(bytes, info) == ImageStatus::Ok) {
    p.picturePath = m_.curpagefile;
    // As the window shows it: in a fit mode, the size the page is scaled to now.
    std::int32_t pw = info.width, ph = info.height;
    FitPicture(reading_.fit, host_.windowMetrics(), pw, ph);
    w = pw * kTwipsPerPixel;
    h = ph * kTwipsPerPixel;
  }
  p.pictureWidth = w;
  p.pictureHeight = h;
  // With no picture the label keeps its design width.
  p.labelWidth = p.picturePath.empty() ? 3732 : w;
  p.pictureTop = p.labelHeight;
  p.formWidth = p.picturePath.empty() ? 3744 : w;
  p.formHeight = p.labelHeight + h;
  return p;
}

void ViewerApp::run(Command command) {
  // A step sets the direction the reader goes on in; a jump to the first page reads on forwards,
  // one to the last page back; opening a book or a bookmark starts forwards.
  switch (command) {
    case Command::BackPage:
    case Command::GoTab:
    case Command::BackTab: lastStep_ = command; break;
    case Command::EndPage: lastStep_ = Command::BackPage; break;
    case Command::GoPage:
    case Command::FirstPage:
    case Command::New:
    case Command::Open:
    case Command::Bookset:
    case Command::Bookmark:
    case Command::Markset: lastStep_ = Command::GoPage; break;
    default: break;
  }
  switch (command) {
    case Command::New:
    case Command::Bookset: {
      m_.editmode = command == Command::New ? "new" : "set";
      BookDataDialog dialog(*this);
      dialog.load();
      host_.runBookDataDialog(dialog);
      host_.setStatusPanel(1, m_.book.booktitle);
      m_.curpage = 1;
      m_.curpagefile = m_.book.bookcover;
      showPage();
      break;
    }
    case Command::Open: {
      const bool opened = openBook();
      m_.curpage = 1;
      m_.curpagefile = m_.book.bookcover;
      if (opened) resumeBook();
      showPage();
      break;
    }
    case Command::Print: {
      // A missing or unreadable page prints the header above an empty picture.
      PrintLayout layout = buildPrintLayout();
      host_.printPage(layout, kPrintDialogFlags);
      break;
    }
    case Command::Exit:
      host_.closeMainWindow();
      break;
    case Command::Viewset: {
      OptionsDialog dialog(*this);
      dialog.load();
      host_.runOptionsDialog(dialog);
      break;
    }
    case Command::GoPage: turnedPage(NextPage(m_)); break;
    case Command::BackPage: turnedPage(PreviousPage(m_)); break;
    case Command::GoTab: turnedPage(ForwardTab(m_)); break;
    case Command::BackTab: turnedPage(BackTab(m_)); break;
    case Command::FirstPage: turnedPage(FirstPage(m_)); break;
    case Command::EndPage: turnedPage(LastPage(m_)); break;
    case Command::Auto:
      autoViewOn_ = AutoViewInterval(m_.options.autoview) > 0;
      host_.setTimerInterval(AutoViewInterval(m_.options.autoview));
      break;
    case Command::AutoStop:
      autoViewOn_ = false;
      host_.setTimerInterval(0);
      break;
    case Command::Bookmark:
    case Command::Markset: {
      m_.editmode = command == Command::Bookmark ? "new" : "set";
      BookmarkDialog dialog(*this);
      dialog.load();
      host_.runBookmarkDialog(dialog);
      MakePageFile(m_);
      showPage();
      break;
    }
    case Command::Help:
      shell_.execute("", programFolder() + "\\help.htm", "", "c:\\");
      break;
    case Command::Version: {
      VersionDialog dialog(*this);
      dialog.load();
      host_.runVersionDialog(dialog);
      break;
    }
    case Command::Homepage:
      shell_.execute("", kHomePageAddress, "", "c:\\");
      break;
    case Command::FitNatural:
    case Command::FitWholePage:
    case Command::FitPageWidth:
      reading_.fit = command == Command::FitNatural     ? FitMode::Natural
                     : command == Command::FitWholePage ? FitMode::WholePage
                                                        : FitMode::PageWidth;
      host_.showReadingSettings(reading_);
      showPage();
      break;
    case Command::FullScreen:
      setFullScreen(!fullScreen_);
      break;
    case Command::Resume:
      reading_.resume = !reading_.resume;
      reading_.lastPages.clear();
      if (reading_.resume) reading_.rememberPage(m_.bookdatafile, m_.curpage);
      host_.showReadingSettings(reading_);
      break;
    case Command::None:
      break;
  }
}

void ViewerApp::setFullScreen(bool on) {
  if (fullScreen_ == on) return;
  fullScreen_ = on;
  host_.setFullScreen(on);
}

bool ViewerApp::keyDown(int key) {
  namespace k = ui::key;
  switch (key) {
    case k::kPageDown:
    case k::kSpace: run(Command::GoPage); return true;
    case k::kPageUp:
    case k::kBack: run(Command::BackPage); return true;
    case k::kHome: run(Command::FirstPage); return true;
    case k::kEnd: run(Command::EndPage); return true;
    case k::kLeft: host_.scrollPage(-kScrollLineTwips, 0); return true;
    case k::kRight: host_.scrollPage(kScrollLineTwips, 0); return true;
    case k::kUp: host_.scrollPage(0, -kScrollLineTwips); return true;
    case k::kDown: host_.scrollPage(0, kScrollLineTwips); return true;
    case k::kF11: setFullScreen(!fullScreen_); return true;
    case k::kEscape:
      if (!fullScreen_) return false;
      setFullScreen(false);
      return true;
    default: return false;
  }
}

void ViewerApp::mouseWheel(int delta) {
  namespace k = ui::key;
  wheelRest_ += delta;
  const int lines = host_.wheelScrollLines();
  while (wheelRest_ >= k::kWheelNotch || wheelRest_ <= -k::kWheelNotch) {
    const bool down = wheelRest_ < 0;
    wheelRest_ += down ? k::kWheelNotch : -k::kWheelNotch;
    if (lines == 0) continue;  // the reader set the wheel to scroll nothing
    const std::int32_t step = lines == k::kWheelScrollsPages ? std::max<std::int32_t>(layout_.frameHeight, kScrollLineTwips)
                                                             : lines * kScrollLineTwips;
    // At the edge the notch turns the page, and what is left of the wheel's movement goes with it.
    if (!host_.scrollPage(0, down ? step : -step)) {
      wheelRest_ = 0;
      run(down ? Command::GoPage : Command::BackPage);
      return;
    }
  }
}

void ViewerApp::timerTick() {
  // A box about a missing page runs its own message loop, which still delivers ticks: until the
  // reader has closed it they neither turn nor ask again, so only one box is ever open.
  if (tickRunning_) return;
  tickRunning_ = true;
  turnedPage(AutoViewTick(m_));
  tickRunning_ = false;
}

}  // namespace viewer
