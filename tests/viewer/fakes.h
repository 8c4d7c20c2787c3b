// Stand-ins for the viewer's tests: the in-memory disk, a shell and system that record their
// calls, and a scripted main window that keeps what the viewer shows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/sys/services.h"
#include "tests/support/memory_files.h"
#include "tests/support/message_boxes.h"
#include "viewer/dialogs.h"
#include "viewer/host.h"
#include "viewer/imageinfo.h"
#include "viewer/viewer_app.h"

namespace viewer::testing {

using testsupport::MemoryFiles;

// One recorded Shell::execute call, with its four strings kept in the order they were passed.
struct ExecuteCall {
  std::string verb, file, parameters, directory;
};

// Only execute succeeds and leaves a trace; both shell-link calls fail with kAccessDenied,
// specialFolder gives an empty string, and restartDialog always returns a fixed 7.
class RecordingShell : public plat::Shell {
 public:
  std::vector<ExecuteCall> executed;
  std::string specialFolder(int) override { return ""; }
  plat::ErrorCode createShellLink(const std::string&, const plat::ShellLinkData&) override { return plat::err::kAccessDenied; }
  plat::ErrorCode readShellLink(const std::string&, plat::ShellLinkData&) override { return plat::err::kAccessDenied; }
  plat::ErrorCode execute(const std::string& verb, const std::string& file, const std::string& parameters,
                          const std::string& directory) override {
    executed.push_back({verb, file, parameters, directory});
    return 0;
  }
  void changeNotify(std::int32_t, std::uint32_t, const std::string&) override {}
  int restartDialog() override { return 7; }
};

// Answers every system query with fixed values: the named mutex is always granted, mapString hands
// back its text unchanged whatever the flags, and callExport always reports LoadFailed.
class FixedSystem : public plat::SystemInfo {
 public:
  std::string program = "C:\\Program Files\\Pagina\\PaginaV1.exe";
  std::vector<std::string> sounds;
  std::int32_t platformId() override { return 2; }
  std::string programPath() override { return program; }
  std::string windowsDirectory() override { return "C:\\WINDOWS"; }
  std::string systemDirectory() override { return "C:\\WINDOWS\\SYSTEM32"; }
  std::string tempDirectory() override { return "C:\\WINDOWS\\TEMP"; }
  bool acquireNamedMutex(const std::string&) override { return true; }
  void releaseNamedMutex() override {}
  bool mapString(const std::string& t, std::uint32_t, std::string& out) override {
    out = t;
    return true;
  }
  // Bytes 0x81–0x9F and 0xE0–0xFC are reported as lead bytes of two-byte characters; a trail byte
  // after one of them is not a character on its own.
  std::vector<std::pair<std::uint8_t, std::uint8_t>> leadByteRanges() override { return {{0x81, 0x9F}, {0xE0, 0xFC}}; }
  std::string errorMessage(std::int32_t) override { return ""; }
  std::string fileVersion(const std::string&) override { return ""; }
  plat::LibraryCallStatus callExport(const std::string&, const std::string&, std::int32_t&) override {
    return plat::LibraryCallStatus::LoadFailed;
  }
  // The path is recorded but false is returned, so a test sees the sound was asked for while the
  // viewer is told it did not play.
  bool playSound(const std::string& path) override {
    sounds.push_back(path);
    return false;
  }
};

// The main window as a model: what is shown, and scripts for the modal dialogs.
class ScriptedHost : public ViewerHost {
 public:
  // Only a reference is kept, so the MemoryFiles must outlive the host; loadPage reads pictures
  // from it.
  explicit ScriptedHost(MemoryFiles& files) : files_(files) {}

  // Null by default; setOuterGeometry and closeMainWindow call back into the app only when a test
  // has set this, making those calls re-enter the viewer.
  ViewerApp* app = nullptr;  // for resizes caused by geometry changes
  testsupport::MessageBoxScript boxes;  // the boxes shown, and answers to the next ones
  std::vector<std::string> events;  // order of dialogs and the main window's first showing
  std::string panel1, panel2;
  std::string picture;  // the file shown by Picture2
  std::int32_t pictureW = 0, pictureH = 0;
  PageLayout layout;
  int layouts = 0;
  // 4244 plus the toolbar (384) and status bar (372) heights that windowMetrics reports, 5000 in
  // all.
  std::int32_t innerW = 6000, innerH = 4244 + 384 + 372;
  WindowGeometry geometry{5628 + 600, 6204 + 120, 1000, 1000};
  std::int32_t timer = 0;
  bool closed = false;
  // Taken from the front, one per fileDialog call.
  std::vector<std::string> fileAnswers;  // chosen paths; "" cancels; cancels when none are left
  std::vector<FileDialogRequest> fileRequests;
  std::vector<PrintLayout> printed;
  std::vector<std::uint32_t> printFlags;
  bool printerAnswer = true;

  std::function<void(BookDataDialog&)> onBookData;
  std::function<void(BookmarkDialog&)> onBookmark;
  std::function<void(OptionsDialog&)> onOptions;
  std::function<void(VersionDialog&)> onVersion;

  int messageBox(const std::string& text, const std::string& caption, std::uint32_t flags) override {
    events.push_back("box:" + text);
    return boxes.show(text, caption, flags);
  }
  void setStatusPanel(int panel, const std::string& text) override { (panel == 1 ? panel1 : panel2) = text; }
  std::vector<std::string> loaded;  // every path handed to the decoder
  // The previous picture is cleared before anything else, so a failed read leaves nothing shown.
  // An empty path succeeds with zero size. Sizes are in twips: a 100-pixel-wide image gives 100 *
  // kTwipsPerPixel.
  bool loadPage(const std::string& path, std::int32_t& w, std::int32_t& h) override {
    loaded.push_back(path);
    picture.clear();
    pictureW = pictureH = 0;
    w = h = 0;
    if (path.empty()) return true;
    std::string bytes;
    ImageInfo info;
    if (files_.readFile(path, bytes) != 0 || ReadImageInfo(bytes, info) != ImageStatus::Ok) return false;
    picture = path;
    w = pictureW = info.width * kTwipsPerPixel;
    h = pictureH = info.height * kTwipsPerPixel;
    return true;
  }
  std::vector<std::string> readAheads;  // every page offered for decoding ahead
  void readAhead(const std::string& path) override { readAheads.push_back(path); }
  void applyLayout(const PageLayout& l) override {
    layout = l;
    ++layouts;
    // A new layout puts both bars back at zero.
    hscroll = vscroll = 0;
  }
  LayoutInput windowMetrics() override {
    LayoutInput in;
    in.innerWidth = innerW;
    in.innerHeight = innerH;
    in.toolbarHeight = 384;
    in.statusHeight = 372;
    in.vbarWidth = 252;
    in.hbarHeight = 252;
    return in;
  }
  WindowGeometry outerGeometry() override { return geometry; }
  void setOuterGeometry(const WindowGeometry& g) override {
    geometry = g;
    events.push_back("geometry");
    if (app) app->resize();
  }
  void setTimerInterval(std::int32_t ms) override { timer = ms; }
  // The bars as the layout set them up, moved by the keys and the wheel.
  bool scrollPage(std::int32_t dx, std::int32_t dy) override {
    // Each position is clamped to 0..max of its bar, or pinned to 0 when the bar is hidden. With
    // hbar.max 500 and hscroll 450, dx 100 gives 500 and true; repeating it gives 500 and false.
    const std::int32_t h = std::clamp(hscroll + dx, 0, layout.hbar.visible ? std::int32_t{layout.hbar.max} : 0);
    const std::int32_t v = std::clamp(vscroll + dy, 0, layout.vbar.visible ? std::int32_t{layout.vbar.max} : 0);
    const bool moved = h != hscroll || v != vscroll;
    hscroll = h;
    vscroll = v;
    return moved;
  }
  int wheelLines = 3;
  int wheelScrollLines() override { return wheelLines; }
  bool maximised = false;
  bool windowMaximised() override { return maximised; }
  void setWindowMaximised(bool on) override {
    maximised = on;
    events.push_back(on ? "maximised" : "normal");
  }
  std::vector<bool> fullScreens;  // each change asked for
  void setFullScreen(bool on) override { fullScreens.push_back(on); }
  ReadingSettings shownReading;
  void showReadingSettings(const ReadingSettings& r) override { shownReading = r; }
  void closeMainWindow() override {
    closed = true;
    // closed is set first, so it is already true while queryUnload runs.
    if (app) app->queryUnload();
  }
  bool fileDialog(FileDialogRequest& r) override {
    // The request is recorded as the viewer filled it, before any answer is written. An empty
    // queue or an empty answer returns false and leaves fileName untouched.
    fileRequests.push_back(r);
    if (fileAnswers.empty()) return false;
    std::string a = fileAnswers.front();
    fileAnswers.erase(fileAnswers.begin());
    if (a.empty()) return false;
    r.fileName = a;
    return true;
  }
  bool printPage(const PrintLayout& l, std::uint32_t flags) override {
    // Flags are recorded even when printing is refused; a layout is kept only when printerAnswer
    // is true.
    printFlags.push_back(flags);
    if (!printerAnswer) return false;
    printed.push_back(l);
    return true;
  }
  void runBookDataDialog(BookDataDialog& d) override {
    // The event is logged before the script runs, so events shows the dialog's place among boxes
    // and geometry changes. Without a script the dialog keeps what the viewer put in it.
    events.push_back("Frmbookdata");
    if (onBookData) onBookData(d);
  }
  void runBookmarkDialog(BookmarkDialog& d) override {
    events.push_back("Frmbookmark");
    if (onBookmark) onBookmark(d);
  }
  void runOptionsDialog(OptionsDialog& d) override {
    events.push_back("Frmini");
    if (onOptions) onOptions(d);
  }
  void runVersionDialog(VersionDialog& d) override {
    // The caption and version text are logged as the viewer filled them before the script can
    // change them.
    events.push_back("Frmver:" + d.caption + "|" + d.lblversion);
    if (onVersion) onVersion(d);
  }

  // Scroll values, as the scroll bars' Change events see them.
  std::int32_t hscroll = 0, vscroll = 0;

 private:
  MemoryFiles& files_;
};

}  // namespace viewer::testing
