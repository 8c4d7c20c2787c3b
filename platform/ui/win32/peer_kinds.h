// The typed factories of the Win32 peers, one per control kind, each defined in its kind's file;
// the backend registers them all.
#pragma once

#include <memory>

#include "platform/ui/control.h"

namespace ui {
// Declared only: the factories take their models by reference, so this header needs no model
// headers.
class Button;
class CheckBox;
class CommonDialog;
class Edit;
class Form;
class GroupBox;
class Label;
class Memo;
class MenuBar;
class MenuItem;
class PictureBox;
class ProgressBar;
class ScrollBar;
class StatusBar;
class TextBox;
class Toolbar;
class WindowPlacement;
}  // namespace ui

namespace ui::win32 {

// Each factory returns a new peer in a unique_ptr owned by the caller. The peers shown keep a
// reference to their model, so the model must outlive its peer.
std::unique_ptr<ControlPeer> MakeFormPeer(Form& form);
std::unique_ptr<ControlPeer> MakeButtonPeer(Button& button);
std::unique_ptr<ControlPeer> MakeCheckBoxPeer(CheckBox& box);
std::unique_ptr<ControlPeer> MakeEditPeer(Edit& edit);
std::unique_ptr<ControlPeer> MakeMemoPeer(Memo& memo);
std::unique_ptr<ControlPeer> MakeProgressBarPeer(ProgressBar& bar);
std::unique_ptr<ControlPeer> MakeLabelPeer(Label& label);
std::unique_ptr<ControlPeer> MakeGroupBoxPeer(GroupBox& box);
// The menu bar peer attaches itself to its form's peer when it is made. Item peers only ask their
// bar to rebuild.
std::unique_ptr<ControlPeer> MakeMenuBarPeer(MenuBar& bar);
std::unique_ptr<ControlPeer> MakeMenuItemPeer(MenuItem& item);
std::unique_ptr<ControlPeer> MakeToolbarPeer(Toolbar& bar);
std::unique_ptr<ControlPeer> MakeStatusBarPeer(StatusBar& bar);
// Whether the box gets a window is settled once, from its parent at construction.
std::unique_ptr<ControlPeer> MakePictureBoxPeer(PictureBox& box);
std::unique_ptr<ControlPeer> MakeScrollBarPeer(ScrollBar& bar);
std::unique_ptr<ControlPeer> MakeTextBoxPeer(TextBox& box);
std::unique_ptr<ControlPeer> MakeWindowPlacementPeer(WindowPlacement& placement);
std::unique_ptr<ControlPeer> MakeCommonDialogPeer(CommonDialog& dialog);

}  // namespace ui::win32
