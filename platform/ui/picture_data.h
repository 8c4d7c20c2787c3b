// A decoded picture in the form its backend draws it (pixels headless, a system bitmap on
// Windows). Decoders may make one on any thread; a picture box shows it on the window's thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ui {

class PictureData {
 public:
  virtual ~PictureData() = default;
  // Memory the decoded pixels hold, for caches that bound what they keep.
  virtual std::size_t memoryBytes() const = 0;

  std::int32_t width = 0, height = 0;  // pixels
};

}  // namespace ui
