// Win32 peers of the viewer's controls, declared without <windows.h> for the program's main().
#pragma once

#include <memory>
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/picture_data.h"

namespace ui::win32 {

// Registers the peers of menus, toolbar, status bar, picture boxes, scroll bars, the window
// placement and the common dialogs with a backend made by CreateBackend().
void RegisterViewerPeers(Backend& backend);

// A picture file's bytes decoded by the system's picture loader, in the form the picture boxes
// draw; null when they are not a picture. Callable on any thread.
std::shared_ptr<const PictureData> DecodeSystemPicture(const std::string& bytes);

}  // namespace ui::win32
