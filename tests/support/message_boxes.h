// The user at the programs' message boxes: answers from a script, and the transcript of every box
// shown (text, caption, flags) for the test to check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sys/message_box.h"

namespace testsupport {

struct Box {
  std::string text;
  std::string caption;
  std::uint32_t flags = 0;
};

using MessageBoxHandler = std::function<int(const std::string& text, const std::string& caption, std::uint32_t flags)>;

class MessageBoxScript {
 public:
  // A program that keeps asking is at fault; after this many boxes every box is refused (No to a
  // question, Cancel to any other box) so that the test ends.
  static constexpr std::size_t kRunaway = 500;

  // Answers for the next boxes, in order; once they are used up every box is answered OK.
  void answer(std::initializer_list<int> answers) { answers_.insert(answers_.end(), answers); }
  std::size_t pendingAnswers() const { return answers_.size(); }
  // Every box with this caption gets this answer, ahead of the queued ones.
  void answerCaption(const std::string& caption, int answer) { byCaption_[caption] = answer; }
  // Once the queued answers are used up, questions (Yes/No boxes) get this answer instead of OK.
  void answerQuestions(int answer) { questionAnswer_ = answer; }
  // Called with each box as it is shown, before it is answered: the user acting meanwhile.
  void whenShown(std::function<void(const Box&)> action) { whenShown_ = std::move(action); }

  // Records the box and gives the next answer.
  int show(const std::string& text, const std::string& caption, std::uint32_t flags);
  // show() as the function a program calls (setup's globals, a viewer host); the script must
  // outlive it.
  MessageBoxHandler handler() {
    return [this](const std::string& text, const std::string& caption, std::uint32_t flags) {
      return show(text, caption, flags);
    };
  }

  // The transcript.
  const std::vector<Box>& shown() const { return shown_; }
  bool empty() const { return shown_.empty(); }
  std::size_t size() const { return shown_.size(); }
  const Box& operator[](std::size_t i) const { return shown_.at(i); }
  const Box& back() const { return shown_.back(); }
  std::vector<Box>::const_iterator begin() const { return shown_.begin(); }
  std::vector<Box>::const_iterator end() const { return shown_.end(); }
  // The boxes shown with this caption, in order.
  std::vector<Box> captioned(const std::string& caption) const;
  // The captions of the boxes shown, in order.
  std::vector<std::string> captions() const;
  // Forgets the boxes shown so far (the answers still queued stay).
  void clear() { shown_.clear(); }

 private:
  std::deque<int> answers_;
  std::map<std::string, int> byCaption_;
  std::optional<int> questionAnswer_;
  std::function<void(const Box&)> whenShown_;
  std::vector<Box> shown_;
};

}  // namespace testsupport
