// Toolbar of image buttons with tooltips, docked at the top of its form.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/control.h"

namespace ui {

namespace prop {
constexpr int kToolButtons = kCustom + 101;
}

struct ToolButton {
  std::string tooltip;
  int image = 0;  // 1-based index into the image list; 0 for a separator
  bool separator = false;
};

class Toolbar : public Control {
 public:
  explicit Toolbar(Control* parent, std::string name) : Control(parent, std::move(name)) { setDock(Dock::Top); }
  std::type_index kind() const override { return typeid(Toolbar); }
  // The image list: picture files of equal size, in order; a file may hold a strip of several
  // pictures side by side. Magenta (255, 0, 255) is transparent.
  void setImages(std::vector<std::string> files, int width, int height);
  const std::vector<std::string>& images() const { return images_; }
  int imageWidth() const { return imageWidth_; }
  int imageHeight() const { return imageHeight_; }
  void setButtons(std::vector<ToolButton> buttons);
  const std::vector<ToolButton>& buttons() const { return buttons_; }
  // A click on button `index` (1-based); separators raise nothing.
  void clickButton(int index);
  std::function<void(int index)> onButtonClick;

 private:
  std::vector<std::string> images_;
  int imageWidth_ = 0, imageHeight_ = 0;
  std::vector<ToolButton> buttons_;
};

}  // namespace ui
