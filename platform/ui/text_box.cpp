// Text box: a key offered to the program before it becomes text.
#include "platform/ui/text_box.h"

namespace ui {

bool TextBox::pressKey(char key) {
  if (onKeyPress && onKeyPress(key)) return true;
  if (key != '\r') setText(text() + key);
  return false;
}

}  // namespace ui
