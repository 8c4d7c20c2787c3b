// The user at the programs' message boxes: answers from a script, and the transcript of every box
// shown (text, caption, flags) for the test to check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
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
  // Answers for the next boxes, in order; once they are used up every box is answered OK.
  void answer(std::initializer_list<int> answers) { answers_.insert(answers_.end(), answers); }
  std::size_t pendingAnswers() const { return answers_.size(); }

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
  std::vector<Box>::const_iterator begin() const { return shown_.begin(); }
  std::vector<Box>::const_iterator end() const { return shown_.end(); }
  // The boxes shown with this caption, in order.
  std::vector<Box> captioned(const std::string& caption) const;
  // Forgets the boxes shown so far (the answers still queued stay).
  void clear() { shown_.clear(); }

 private:
  std::deque<int> answers_;
  std::vector<Box> shown_;
};

}  // namespace testsupport
