// Toolbar: images, buttons and the click of one button.
#include "platform/ui/toolbar.h"

namespace ui {

void Toolbar::setImages(std::vector<std::string> files, int width, int height) {
  images_ = std::move(files);
  imageWidth_ = width;
  imageHeight_ = height;
  notify(prop::kToolButtons);
}

void Toolbar::setButtons(std::vector<ToolButton> buttons) {
  buttons_ = std::move(buttons);
  notify(prop::kToolButtons);
}

void Toolbar::clickButton(int index) {
  // A click is ignored when the index is out of range or the bar is not effectively enabled.
  if (index < 1 || index > static_cast<int>(buttons_.size()) || !effectivelyEnabled()) return;
  // The separator test comes after the range test, so the index into `buttons_` is valid.
  if (buttons_[index - 1].separator) return;
  if (onButtonClick) onButtonClick(index);
}

}  // namespace ui
