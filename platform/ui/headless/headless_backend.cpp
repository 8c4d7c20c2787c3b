// The headless backend: scripted user, virtual clock, text measured by a fixed rule.
#include "platform/ui/headless/headless_backend.h"

#include <algorithm>

namespace ui::headless {

// The screen size given here is the area that maximised and screen-centred forms are placed in.
HeadlessBackend::HeadlessBackend(Size screen) : screen_(screen) {}

void HeadlessBackend::whenModal(const std::string& formName, FormAction action) {
  // Actions for one form name queue up and are used front first by waitForEvent, one action per
  // wait.
  modalActions_[formName].push_back(std::move(action));
}

void HeadlessBackend::answerMessageBoxes(std::initializer_list<int> answers) {
  // These answers are used in order, only by message boxes that offer more than an OK button.
  for (int a : answers) answers_.push_back(a);
}

void HeadlessBackend::whenProcessMessages(std::function<void()> action, std::function<bool()> condition) {
  // A hook with no condition is ready at the next pump. Each hook runs at most once and is then
  // removed.
  pumpHooks_.push_back(PumpHook{std::move(action), std::move(condition)});
}

std::size_t HeadlessBackend::pendingModalActions() const {
  std::size_t n = 0;
  // This counts the actions still queued for every form name, so a test can check that its script
  // was used up.
  for (const auto& [name, q] : modalActions_) n += q.size();
  return n;
}

int HeadlessBackend::messageBox(Form*, const std::string& text, const std::string& caption, std::uint32_t flags) {
  MessageBoxRecord rec{text, caption, flags, 0};
  // An OK-only box answers kIdOk itself and leaves the scripted answers alone. Any other box takes
  // the next answer, or, with none left, answers 0 and is logged as unanswered.
  if ((flags & mb::kButtonMask) == mb::kOk) {
    rec.answer = mb::kIdOk;
  } else if (!answers_.empty()) {
    rec.answer = answers_.front();
    answers_.pop_front();
  } else {
    transcript_.unanswered.push_back(rec);
  }
  // Every box is logged here, whether it was answered or not.
  transcript_.messageBoxes.push_back(rec);
  return rec.answer;
}

void HeadlessBackend::processMessages() {
  ++transcript_.processMessagesCalls;
  fireDueTimers();
  // A hook may add hooks or pump again; take the first ready one out before running it.
  for (std::size_t i = 0; i < pumpHooks_.size(); ++i) {
    // Only the first ready hook runs per pump; later ready hooks wait for later pumps.
    if (!pumpHooks_[i].condition || pumpHooks_[i].condition()) {
      auto action = std::move(pumpHooks_[i].action);
      // The hook is removed before it runs, so a nested processMessages cannot run it again, and
      // hooks it adds cannot shift a slot still in use.
      pumpHooks_.erase(pumpHooks_.begin() + static_cast<std::ptrdiff_t>(i));
      action();
      break;
    }
  }
}

bool HeadlessBackend::waitForEvent(Form* modal) {
  fireDueTimers();
  // A null modal looks under the empty name; an action found there is taken from the queue but not
  // run.
  std::string key = modal ? modal->name() : std::string();
  auto it = modalActions_.find(key);
  if (it == modalActions_.end() || it->second.empty()) {
    // With no action left, the wait reports false, and a modal form is logged as stuck.
    if (modal) transcript_.stuckModals.push_back(key);
    return false;
  }
  FormAction action = std::move(it->second.front());
  it->second.pop_front();
  if (modal) action(*modal);
  return true;
}

void HeadlessBackend::formShown(Form& form) {
  if (form.isModal()) transcript_.modalShown.push_back(form.name());
  if (form.windowState() == WindowState::Maximised) {
    // A maximised form fills the screen and is not centred.
    form.resized(Rect{0, 0, screen_.width, screen_.height});
  } else if (form.position() == Position::ScreenCentre || form.position() == Position::OwnerCentre) {
    Rect area{0, 0, screen_.width, screen_.height};
    Form* owner = form.application().mainForm();
    // Owner centring uses the main form only when it is another form and is visible; otherwise the
    // form centres on the screen.
    if (form.position() == Position::OwnerCentre && owner && owner != &form && owner->visible())
      area = owner->bounds();
    // The form keeps its width and height; only its left and top move.
    Rect r = form.bounds();
    r.left = area.left + CentreOffset(area.width, r.width);
    r.top = area.top + CentreOffset(area.height, r.height);
    form.resized(r);
  }
  form.activated();
}

void HeadlessBackend::sleep(std::uint32_t milliseconds) {
  // Sleeping moves the clock but fires nothing; timers that came due fire at the next pump, wait
  // or advance.
  clock_ += milliseconds;
  transcript_.sleptMilliseconds += milliseconds;
}

int HeadlessBackend::startTimer(std::uint32_t milliseconds, std::function<void()> callback) {
  int id = nextTimer_++;
  // A zero interval becomes 1 ms, so a repeating timer cannot stay due at one instant and keep
  // advance looping without end.
  std::uint32_t interval = std::max<std::uint32_t>(milliseconds, 1);
  // The first tick falls one interval after now: at clock 1000 with 250 ms, it is due at 1250.
  timers_[id] = Timer{interval, clock_ + interval, std::move(callback)};
  return id;
}

void HeadlessBackend::stopTimer(int id) { timers_.erase(id); }

void HeadlessBackend::advance(std::uint64_t milliseconds) {
  std::uint64_t end = clock_ + milliseconds;
  for (;;) {
    // The earliest due timer within the step fires at its own time.
    int next = 0;
    std::uint64_t nextDue = end + 1;
    for (auto& [id, t] : timers_)
      if (t.due <= end && t.due < nextDue) {
        next = id;
        nextDue = t.due;
      }
    // The loop ends when no timer falls due by `end`. Example: at clock 0, a 100 ms timer and
    // advance(350) fire at 100, 200 and 300, then the clock ends at 350 with the next tick due at
    // 400.
    if (!next) break;
    clock_ = nextDue;
    Timer& t = timers_[next];
    t.due += t.interval;
    // The callback is copied first, so that stopTimer erasing the entry does not destroy the
    // function while it runs.
    auto callback = t.callback;  // the callback may stop its own timer
    callback();
  }
  clock_ = end;
}

// A zero step fires the timers already due at the present clock without moving it.
void HeadlessBackend::fireDueTimers() { advance(0); }

Size HeadlessBackend::measureText(const Font& font, const std::string& text, int wrapWidth) {
  // A fixed rule stands in for the font: every byte is half the pixel height wide.
  int px = font.height ? font.height : (font.size * 96 + 36) / 72;
  // The line height adds about a fifth: 13 px gives 13 + 15 / 5 = 16.
  int lineHeight = px + (px + 2) / 5;
  int charWidth = std::max(1, (px + 1) / 2);
  int widest = 0;
  int lines = 0;
  std::size_t start = 0;
  // `<=` makes empty text measure one empty line, and text ending in a break gets an empty last
  // line.
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    std::size_t len = (end == std::string::npos ? text.size() : end) - start;
    int w = static_cast<int>(len) * charWidth;
    if (wrapWidth > 0 && w > wrapWidth) {
      // Wrapping goes by width alone: 20 bytes at 7 px is 140 px, which over a 60 px wrap gives 3
      // lines and a width of 60.
      lines += (w + wrapWidth - 1) / wrapWidth;
      w = wrapWidth;
    } else {
      ++lines;
    }
    widest = std::max(widest, w);
    if (end == std::string::npos) break;
    // CR LF counts as one break; a lone CR or LF is also one.
    start = end + ((text.compare(end, 2, "\r\n") == 0) ? 2 : 1);
  }
  return Size{widest, lines * lineHeight};
}

bool HeadlessBackend::browseForFolder(FolderBrowse& request) {
  transcript_.folderBrowses.push_back(request.title);
  // A scripted nullopt is a cancel and is used up; an empty script also cancels.
  if (folders_.empty() || !folders_.front()) {
    if (!folders_.empty()) folders_.pop_front();
    return false;
  }
  request.path = *folders_.front();
  folders_.pop_front();
  return true;
}

}  // namespace ui::headless
