// A decoded picture in the form its backend draws it (pixels headless, a system bitmap on
// Windows). Decoders may make one on any thread; a picture box shows it on the window's thread.
#pragma once

#include <cstdint>

namespace ui {

class PictureData {
 public:
  virtual ~PictureData() = default;

  std::int32_t width = 0, height = 0;  // pixels
};

}  // namespace ui
