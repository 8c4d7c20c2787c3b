// The message-box script.
#include "tests/support/message_boxes.h"

namespace testsupport {

int MessageBoxScript::show(const std::string& text, const std::string& caption, std::uint32_t flags) {
  shown_.push_back({text, caption, flags});
  if (answers_.empty()) return plat::mb::kIdOk;
  const int answer = answers_.front();
  answers_.pop_front();
  return answer;
}

std::vector<std::string> MessageBoxScript::captions() const {
  std::vector<std::string> out;
  for (const Box& b : shown_) out.push_back(b.caption);
  return out;
}

std::vector<std::string> MessageBoxScript::texts() const {
  std::vector<std::string> out;
  for (const Box& b : shown_) out.push_back(b.text);
  return out;
}

}  // namespace testsupport
