// What other Win32 peers need of a picture box's peer: drawing the picture it holds.
#pragma once

#include <windows.h>

#include "platform/ui/picture_box.h"

namespace ui::win32 {

// Draws the picture the box shows scaled to the rectangle x, y, w × h (a printer draws the box's
// pixels at its own resolution); false when the box holds no picture.
bool DrawPicture(HDC dc, const PictureBox& box, int x, int y, int w, int h);

}  // namespace ui::win32
