// Status bar panels.
#include "platform/ui/status_bar.h"

namespace ui {

void StatusBar::setPanels(std::vector<int> widths) {
  widths_ = std::move(widths);
  // Resizing keeps the texts of the remaining panels, drops the extra ones and leaves new panels
  // empty.
  texts_.resize(widths_.size());
  notify(prop::kPanels);
}

void StatusBar::setPanelText(int panel, const std::string& text) {
  // Panel numbers outside 1..panelCount are ignored, without a notification.
  if (panel < 1 || panel > panelCount()) return;
  texts_[panel - 1] = text;
  notify(prop::kPanels);
}

std::string StatusBar::panelText(int panel) const {
  if (panel < 1 || panel > panelCount()) return "";
  return texts_[panel - 1];
}

}  // namespace ui
