// Common dialogs: handed to the peer; without one they report cancel.
#include "platform/ui/common_dialogs.h"

namespace ui {

bool CommonDialog::showFile(FileDialogOptions& options) {
  auto* p = dynamic_cast<CommonDialogPeer*>(peer());
  return p && p->showFile(options);
}

bool CommonDialog::printForm(Form& form, std::uint32_t flags) {
  auto* p = dynamic_cast<CommonDialogPeer*>(peer());
  return p && p->printForm(form, flags);
}

}  // namespace ui
