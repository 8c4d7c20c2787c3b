// Factories of the Win32 peers of the control kinds beyond the standard ones, one file each;
// the backend registers them all.
#pragma once

#include <memory>

#include "platform/ui/control.h"

namespace ui::win32 {

std::unique_ptr<ControlPeer> MakeMenuBarPeer(Control& c);
std::unique_ptr<ControlPeer> MakeMenuItemPeer(Control& c);
std::unique_ptr<ControlPeer> MakeToolbarPeer(Control& c);
std::unique_ptr<ControlPeer> MakeStatusBarPeer(Control& c);
std::unique_ptr<ControlPeer> MakePictureBoxPeer(Control& c);
std::unique_ptr<ControlPeer> MakeScrollBarPeer(Control& c);
std::unique_ptr<ControlPeer> MakeTextBoxPeer(Control& c);
std::unique_ptr<ControlPeer> MakeWindowPlacementPeer(Control& c);
std::unique_ptr<ControlPeer> MakeCommonDialogPeer(Control& c);

}  // namespace ui::win32
