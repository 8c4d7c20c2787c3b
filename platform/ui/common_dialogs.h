// The common dialogs: open, save, the printer dialog and printing a form's image.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/control.h"
#include "platform/ui/form.h"

namespace ui {

struct FileDialogOptions {
  bool save = false;
  std::string filter;    // "description|pattern|description|pattern"
  std::string fileName;  // preset, and the chosen path on return
  std::string title;
};

// The backend's side of the common dialogs.
class CommonDialogPeer : public ControlPeer {
 public:
  virtual bool showFile(FileDialogOptions& options) = 0;
  // The printer dialog with the system's flags, then the form's image printed as one page.
  virtual bool printForm(Form& form, std::uint32_t flags) = 0;
};

class CommonDialog : public Control {
 public:
  using Control::Control;
  std::type_index kind() const override { return typeid(CommonDialog); }
  bool windowed() const override { return false; }
  // False when cancelled, failed or no backend can show it.
  bool showFile(FileDialogOptions& options);
  bool printForm(Form& form, std::uint32_t flags);
};

}  // namespace ui
