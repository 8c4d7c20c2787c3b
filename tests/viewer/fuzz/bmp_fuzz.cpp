// Fuzz target: any bytes as a picture file: the header reader and the bitmap reader must stay
// inside the bytes and inside the size limit, and a picture read has the header's size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "viewer/imageinfo.h"
#include "viewer/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  viewer::ImageInfo info;
  if (viewer::ReadImageInfo(bytes, info) == viewer::ImageStatus::Ok &&
      (info.width <= 0 || info.height <= 0 || std::int64_t{info.width} * info.height > viewer::kMaxPixels))
    std::abort();
  viewer::Picture picture;
  if (viewer::DecodeBmp(bytes, picture) == viewer::ImageStatus::Ok) {
    if (!picture.pixels || picture.width != info.width || picture.height != info.height) std::abort();
    // Every row lies inside the pixels (the address sanitizer sees a read past them).
    unsigned sum = 0;
    for (std::int32_t y = 0; y < picture.height; ++y)
      for (std::size_t i = 0; i < static_cast<std::size_t>(picture.width) * 3; ++i) sum += picture.row(y)[i];
    if (sum == 0xFFFFFFFFu) std::abort();
  }
  return 0;
}
