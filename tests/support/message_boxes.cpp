// The message-box script.
#include "tests/support/message_boxes.h"

namespace testsupport {

int MessageBoxScript::show(const std::string& text, const std::string& caption, std::uint32_t flags) {
  // The box is recorded before it is answered, so whenShown sees it in the transcript, and boxes
  // past kRunaway are recorded too.
  shown_.push_back({text, caption, flags});
  if (whenShown_) whenShown_(shown_.back());
  const bool question = (flags & plat::mb::kButtonMask) == plat::mb::kYesNo;
  // The runaway limit comes before every scripted answer: box 501 is refused even when answers are
  // still queued.
  if (shown_.size() > kRunaway) return question ? plat::mb::kIdNo : plat::mb::kIdCancel;
  const auto byCaption = byCaption_.find(caption);
  // A caption answer does not use up a queued answer.
  if (byCaption != byCaption_.end()) return byCaption->second;
  if (!answers_.empty()) {
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  // Any box that is not a question gets OK. A question also gets OK when answerQuestions() was
  // never called.
  return question && questionAnswer_ ? *questionAnswer_ : plat::mb::kIdOk;
}

std::vector<Box> MessageBoxScript::captioned(const std::string& caption) const {
  std::vector<Box> out;
  for (const Box& b : shown_)
    if (b.caption == caption) out.push_back(b);
  return out;
}

std::vector<std::string> MessageBoxScript::captions() const {
  std::vector<std::string> out;
  for (const Box& b : shown_) out.push_back(b.caption);
  return out;
}

}  // namespace testsupport
