// Pictures decoded by the system's picture loader (OLE) into bitmaps ready to draw. Callable on
// any thread: each thread that decodes joins a COM apartment of its own.
#pragma once

#include <windows.h>
#include <olectl.h>

#include <memory>
#include <string>

#include "platform/ui/picture_data.h"

namespace ui::win32 {

// The loader's picture object is kept, and with it its bitmap: copying a page-sized bitmap would
// double the memory a decode needs and cost time. The picture objects of the system's loader may
// be used and released on any thread.
class SystemPicture : public PictureData {
 public:
  SystemPicture(IPicture* picture, HBITMAP bitmap, std::int32_t w, std::int32_t h) : picture_(picture), bitmap_(bitmap) {
    width = w;
    height = h;
  }
  ~SystemPicture() override { picture_->Release(); }
  SystemPicture(const SystemPicture&) = delete;
  SystemPicture& operator=(const SystemPicture&) = delete;
  HBITMAP bitmap() const { return bitmap_; }

 private:
  IPicture* picture_;
  HBITMAP bitmap_;  // owned by picture_
};

// Null when the file or the bytes are not a picture the loader knows.
std::shared_ptr<const SystemPicture> DecodePictureFile(const std::string& path);
std::shared_ptr<const SystemPicture> DecodePictureBytes(const std::string& bytes);

}  // namespace ui::win32
