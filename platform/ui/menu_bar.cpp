// Menu bar: a new item rebuilds the bar's peer.
#include "platform/ui/menu_bar.h"

namespace ui {

MenuItem& MenuBar::add(MenuItem& item) {
  notify(prop::kMenuItems);
  return item;
}

}  // namespace ui
