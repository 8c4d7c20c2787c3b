// Status bar with text panels, docked at the bottom of its form.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/control.h"

namespace ui {

namespace prop {
constexpr int kPanels = kCustom + 102;
}

class StatusBar : public Control {
 public:
  explicit StatusBar(Control* parent, std::string name) : Control(parent, std::move(name)) { setDock(Dock::Bottom); }
  std::type_index kind() const override { return typeid(StatusBar); }
  // Panel widths in pixels; the last one takes the rest of the bar.
  void setPanels(std::vector<int> widths);
  const std::vector<int>& panelWidths() const { return widths_; }
  // 1-based, as the panels are numbered.
  void setPanelText(int panel, const std::string& text);
  std::string panelText(int panel) const;
  int panelCount() const { return static_cast<int>(texts_.size()); }

 private:
  std::vector<int> widths_;
  std::vector<std::string> texts_;
};

}  // namespace ui
