// Fuzz target: any bytes through the page decoder (JPEG by libjpeg-turbo, bitmaps by our reader,
// chosen by content): no crash, no exit, no read outside the bytes, and a picture decoded has
// the size its header gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "viewer/imageinfo.h"
#include "viewer/jpeg_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  viewer::Picture picture;
  const viewer::ImageStatus status = viewer::DecodePicture(bytes, picture);
  viewer::ImageInfo info;
  if (status == viewer::ImageStatus::Ok) {
    if (viewer::ReadImageInfo(bytes, info) != viewer::ImageStatus::Ok || !picture.pixels ||
        picture.width != info.width || picture.height != info.height)
      std::abort();
    unsigned sum = 0;
    for (std::int32_t y = 0; y < picture.height; ++y) sum += picture.row(y)[static_cast<std::size_t>(picture.width) * 3 - 1];
    if (sum == 0xFFFFFFFFu) std::abort();
  } else if (picture.pixels) {
    std::abort();  // a refused file keeps no pixels
  }
  return 0;
}
