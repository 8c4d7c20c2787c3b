// The headless backend as tests use it: answered questions, hooks on letting messages run,
// virtual time with timers, the folder browser and placement of shown forms.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/headless/headless_backend.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/toolbar.h"
#include "tests/support/headless_app.h"

namespace {

using ui::headless::HeadlessBackend;

using Fixture = testsupport::HeadlessApp;

// A form with nothing on it, for placement.
class Plain : public ui::Form {
 public:
  using ui::Form::Form;
};

// Answers are queued No, then Yes. A yes/no box takes the next answer. A box with only an icon
// gets kIdOk and leaves the queue alone. When the queue is empty, a question gets 0 and is also
// listed as unanswered.
TEST(MessageBoxes, QuestionsTakeQueuedAnswersInOrderAndOkBoxesNeverUseThem) {
  Fixture f;
  f.ui->answerMessageBoxes({ui::mb::kIdNo, ui::mb::kIdYes});
  EXPECT_EQ(f.app.messageBox("q1", "c", ui::mb::kYesNo | ui::mb::kIconQuestion), ui::mb::kIdNo);
  EXPECT_EQ(f.app.messageBox("info", "c", ui::mb::kIconExclamation), ui::mb::kIdOk);
  EXPECT_EQ(f.app.messageBox("q2", "c", ui::mb::kYesNo), ui::mb::kIdYes);
  EXPECT_EQ(f.app.messageBox("q3", "c", ui::mb::kYesNo), 0) << "no answer left";
  const auto& t = f.ui->transcript();
  ASSERT_EQ(t.messageBoxes.size(), 4u);
  // The transcript keeps the flags each box was asked with, combined as passed, for the question
  // and for the exclamation box alike.
  EXPECT_EQ(t.messageBoxes[0].flags, 0x24u);
  EXPECT_EQ(t.messageBoxes[1].text, "info");
  EXPECT_EQ(t.messageBoxes[1].flags, 0x30u);
  ASSERT_EQ(t.unanswered.size(), 1u);
  EXPECT_EQ(t.unanswered[0].text, "q3");
}

// The first hook waits for step 3, the third call. The second hook has no condition, so it runs at
// the first call, which is why "next" comes first. Each hook runs only once, though
// processMessages is called five times.
TEST(ProcessMessages, HooksRunOnceAtTheFirstCallWhereTheirConditionHolds) {
  Fixture f;
  int step = 0;
  std::vector<std::string> ran;
  f.ui->whenProcessMessages([&] { ran.push_back("at step 3"); }, [&] { return step == 3; });
  f.ui->whenProcessMessages([&] { ran.push_back("next"); });
  for (step = 1; step <= 5; ++step) f.app.processMessages();
  EXPECT_EQ(ran, (std::vector<std::string>{"next", "at step 3"}));
  EXPECT_EQ(f.ui->transcript().processMessagesCalls, 5);
}

// The timer is due every 300 ms. Sleeping moves the clock to 400 without firing it.
// processMessages then fires it once, and the callback sees the clock at the due time, 300, not
// 400.
TEST(Time, SleepIsVirtualAndTimersFireOnlyWhenTheClockMovesOrMessagesRun) {
  Fixture f;
  std::vector<std::uint64_t> fired;
  int id = f.app.startTimer(300, [&] { fired.push_back(f.app.tickCount()); });
  f.app.sleep(400);
  EXPECT_EQ(f.app.tickCount(), 400u);
  EXPECT_TRUE(fired.empty()) << "sleeping lets no messages run";
  f.app.processMessages();
  EXPECT_EQ(fired, (std::vector<std::uint64_t>{300}));
  // Advancing from 400 to 1050 passes the due times 600 and 900; the next one, 1200, is still
  // ahead.
  f.ui->advance(650);  // to 1050: due at 600 and 900
  EXPECT_EQ(fired, (std::vector<std::uint64_t>{300, 600, 900}));
  f.app.stopTimer(id);
  f.ui->advance(1000);
  EXPECT_EQ(fired.size(), 3u);
  EXPECT_EQ(f.ui->transcript().sleptMilliseconds, 400u);
}

// a is due every 100 ms and b every 150 ms. They fire in order of due time: a@100, b@150, a@200.
// At that point order has three letters, so a stops itself and only b@300 remains.
TEST(Time, ATimerMayStopItselfAndTimersInterleaveByDueTime) {
  Fixture f;
  std::string order;
  int a = 0;
  a = f.app.startTimer(100, [&] {
    order += "a";
    if (order.size() >= 3) f.app.stopTimer(a);
  });
  f.app.startTimer(150, [&] { order += "b"; });
  f.ui->advance(400);  // a@100 b@150 a@200 (a stops) b@300
  EXPECT_EQ(order, "abab");
}

// One path is queued, then one cancel. A third browse with nothing queued also cancels. All three
// browses are still recorded.
TEST(FolderBrowser, AnswersInOrderAndCancelWhenNoneIsQueued) {
  Fixture f;
  f.ui->answerFolderBrowser(std::string("C:\\"));
  f.ui->answerFolderBrowser(std::nullopt);
  ui::FolderBrowse r;
  r.title = "choose";
  EXPECT_TRUE(f.app.backend().browseForFolder(r));
  EXPECT_EQ(r.path, "C:\\");
  ui::FolderBrowse r2;
  EXPECT_FALSE(f.app.backend().browseForFolder(r2));
  EXPECT_FALSE(f.app.backend().browseForFolder(r2));
  EXPECT_EQ(f.ui->transcript().folderBrowses.size(), 3u);
}

// On a 1000 x 700 screen, the centred form sits at ((1000-489)/2, (700-313)/2), which is (255.5,
// 193.5) and is truncated to (255, 193). The maximised form fills the screen, and since it is
// shown last it is the active one.
TEST(Placement, ShownFormsAreCentredOrMaximisedOnTheScreen) {
  Fixture f(std::make_unique<HeadlessBackend>(ui::Size{1000, 700}));
  Plain centred(f.app, "c"), maxed(f.app, "m");
  centred.setClientSize(489, 313);
  centred.setPosition(ui::Position::ScreenCentre);
  maxed.setWindowState(ui::WindowState::Maximised);
  f.app.createForm(centred);
  f.app.createForm(maxed);
  centred.show();
  maxed.show();
  EXPECT_EQ(centred.bounds(), (ui::Rect{255, 193, 489, 313}));
  EXPECT_EQ(maxed.bounds(), (ui::Rect{0, 0, 1000, 700}));
  EXPECT_TRUE(maxed.active());
  EXPECT_FALSE(centred.active());
}

// With the main form hidden, the dialog centres on the screen at ((1000-100)/2, (700-50)/2) =
// (450, 325).
TEST(Placement, DialogsAreCentredOnTheMainFormWhileItIsShown) {
  Fixture f(std::make_unique<HeadlessBackend>(ui::Size{1000, 700}));
  Plain main(f.app, "main"), dialog(f.app, "dialog");
  main.setClientSize(400, 300);
  dialog.setClientSize(100, 50);
  dialog.setPosition(ui::Position::OwnerCentre);
  f.app.createForm(main);
  f.app.createForm(dialog);
  dialog.show();
  EXPECT_EQ(dialog.bounds(), (ui::Rect{450, 325, 100, 50})) << "on the screen while the main form is hidden";
  dialog.hide();
  main.show();
  // Once the main form is at (100, 60, 400 x 300), the dialog centres on it at (100+(400-100)/2,
  // 60+(300-50)/2) = (250, 185).
  main.resized(ui::Rect{100, 60, 400, 300});
  dialog.show();
  EXPECT_EQ(dialog.bounds(), (ui::Rect{250, 185, 100, 50}));
}

TEST(Placement, DockedBarsFollowTheClientArea) {
  Fixture f;
  class Window : public ui::Form {
   public:
    using ui::Form::Form;
    ui::Toolbar toolbar{this, "toolbar"};
    ui::StatusBar status{this, "status"};
    ui::Label label{this, "label"};
  } w(f.app, "w");
  w.setClientSize(300, 200);
  w.toolbar.setHeight(26);
  w.status.setHeight(20);
  w.label.setBounds(5, 40, 50, 20);
  f.app.createForm(w);
  int resizes = 0;
  w.onResize = [&] {
    ++resizes;
    EXPECT_EQ(w.status.top(), 380) << "the bars are placed before the resize event runs";
  };
  // The outer size is 508 x 446 and the client size is 500 x 400. The toolbar takes the top 26
  // pixels. The status bar takes the bottom 20, so its top is 400-20 = 380, and it is already
  // there when onResize runs.
  w.resized(ui::Rect{0, 0, 508, 446}, ui::Size{500, 400});
  EXPECT_EQ(resizes, 1);
  EXPECT_EQ(w.clientSize(), (ui::Size{500, 400}));
  EXPECT_EQ(w.toolbar.bounds(), (ui::Rect{0, 0, 500, 26}));
  EXPECT_EQ(w.status.bounds(), (ui::Rect{0, 380, 500, 20}));
  EXPECT_EQ(w.label.bounds(), (ui::Rect{5, 40, 50, 20})) << "an undocked control stays";
}

}  // namespace
