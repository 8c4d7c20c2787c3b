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

std::vector<Box> MessageBoxScript::captioned(const std::string& caption) const {
  std::vector<Box> out;
  for (const Box& b : shown_)
    if (b.caption == caption) out.push_back(b);
  return out;
}

}  // namespace testsupport
