// Scaling a page to the size the window shows it at, by area averaging: every pixel of the result
// is the mean of the source area it covers, each source pixel weighed by the part of it inside.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/picture_data.h"

namespace viewer {

// A w × h copy of `source`; null when w or h is not positive or there is no room for it.
std::shared_ptr<ui::PixelPicture> ScaleByArea(const ui::PixelPicture& source, std::int32_t w, std::int32_t h);

}  // namespace viewer
