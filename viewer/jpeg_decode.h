// JPEG decoding through libjpeg-turbo, and the page decoder of every build: JPEG or bitmap by content.
#pragma once

#include <string>

#include "viewer/picture.h"

namespace viewer {

ImageStatus DecodeJpeg(const std::string& bytes, Picture& out);
// JPEG or bitmap, by the file's first bytes whatever its name says.
ImageStatus DecodePicture(const std::string& bytes, Picture& out);

}  // namespace viewer
