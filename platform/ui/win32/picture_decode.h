// Pictures decoded by the system's picture loader (OLE) into bitmaps ready to draw. Callable on
// any thread: each thread that decodes joins a COM apartment of its own.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "platform/ui/picture_data.h"

namespace ui::win32 {

class SystemPicture : public PictureData {
 public:
  SystemPicture(HBITMAP bitmap, std::int32_t w, std::int32_t h) : bitmap_(bitmap) {
    width = w;
    height = h;
  }
  ~SystemPicture() override { DeleteObject(bitmap_); }
  SystemPicture(const SystemPicture&) = delete;
  SystemPicture& operator=(const SystemPicture&) = delete;
  // A screen-compatible bitmap: four bytes per pixel.
  std::size_t memoryBytes() const override { return static_cast<std::size_t>(width) * height * 4; }
  HBITMAP bitmap() const { return bitmap_; }

 private:
  HBITMAP bitmap_;
};

// Null when the file or the bytes are not a picture the loader knows.
std::shared_ptr<const SystemPicture> DecodePictureFile(const std::string& path);
std::shared_ptr<const SystemPicture> DecodePictureBytes(const std::string& bytes);

}  // namespace ui::win32
