// libjpeg-turbo behind a decoder that never exits the process: library errors jump back here.
// Pixels go straight into the picture's rows in its drawing form (blue, green, red).
#include "viewer/jpeg_decode.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include <jpeglib.h>

namespace viewer {

namespace {

struct ErrorJump {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1); }
void OnMessage(j_common_ptr, int) {}  // warnings (a truncated file, corrupt data) are not fatal

// Four-channel pictures as red, green, blue. Adobe's applications store the channels inverted and
// mark the file with their APP14 segment; other writers store them plainly.
void CmykToBgr(const std::uint8_t* cmyk, std::uint8_t* bgr, std::int32_t width, bool inverted) {
  for (std::int32_t x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
    unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    bgr[0] = static_cast<std::uint8_t>((y * k + 127) / 255);
    bgr[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
    bgr[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
  }
}

// Rows that were never decoded (the library gave up part way) are grey, as libjpeg shows the
// missing part of a file that ends early.
void FillGrey(Picture& out, std::int32_t fromRow) {
  for (std::int32_t y = std::max(fromRow, 0); y < out.height; ++y) std::memset(out.row(y), 0x80, out.stride);
}

// Only plain objects live in this frame (the row buffer is the picture's or released by the
// caller), so jumping back into it skips no destructor. False when nothing could be decoded.
bool Decode(const std::string& bytes, Picture& out, std::unique_ptr<std::uint8_t[]>& cmykRow) {
  jpeg_decompress_struct info;
  ErrorJump error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = OnError;
  error.manager.emit_message = OnMessage;
  if (setjmp(error.jump)) {
    const bool started = out.pixels != nullptr;
    if (started) FillGrey(out, static_cast<std::int32_t>(info.output_scanline));
    jpeg_destroy_decompress(&info);
    return started;
  }
  jpeg_create_decompress(&info);
  // Progressive files keep coefficients for the whole picture; bound that too.
  info.mem->max_memory_to_use = 256L * 1024 * 1024;
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  const bool fourChannels = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = fourChannels ? JCS_CMYK : JCS_EXT_BGR;
  jpeg_start_decompress(&info);
  if (static_cast<std::int32_t>(info.output_width) != out.width ||
      static_cast<std::int32_t>(info.output_height) != out.height ||
      info.output_components != (fourChannels ? 4 : 3)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  const std::int32_t width = out.width;
  if (!out.allocate(out.width, out.height)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  if (fourChannels) {
    cmykRow.reset(new std::uint8_t[static_cast<std::size_t>(width) * 4]);
    JSAMPROW row = cmykRow.get();
    while (info.output_scanline < info.output_height) {
      const std::int32_t y = static_cast<std::int32_t>(info.output_scanline);
      if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
      CmykToBgr(cmykRow.get(), out.row(y), width, info.saw_Adobe_marker);
    }
  } else {
    JSAMPROW rows[16];
    while (info.output_scanline < info.output_height) {
      const std::int32_t y = static_cast<std::int32_t>(info.output_scanline);
      const int count = static_cast<int>(std::min<JDIMENSION>(16, info.output_height - info.output_scanline));
      for (int i = 0; i < count; ++i) rows[i] = out.row(y + i);
      if (jpeg_read_scanlines(&info, rows, static_cast<JDIMENSION>(count)) == 0) break;
    }
  }
  FillGrey(out, static_cast<std::int32_t>(info.output_scanline));
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

ImageStatus DecodeJpeg(const std::string& bytes, Picture& out) {
  out.release();
  ImageInfo header;
  // The header's size is checked before libjpeg allocates anything for the pixels.
  ImageStatus status = ReadImageInfo(bytes, header);
  if (status != ImageStatus::Ok) return status;
  if (header.kind != ImageKind::Jpeg) return ImageStatus::NotAPicture;
  out.width = header.width;
  out.height = header.height;
  std::unique_ptr<std::uint8_t[]> cmykRow;
  if (!Decode(bytes, out, cmykRow)) {
    out.release();
    return ImageStatus::NotAPicture;
  }
  return ImageStatus::Ok;
}

ImageStatus DecodePicture(const std::string& bytes, Picture& out) {
  ImageInfo header;
  ImageStatus status = ReadImageInfo(bytes, header);
  if (status != ImageStatus::Ok) {
    out.release();
    return status;
  }
  return header.kind == ImageKind::Jpeg ? DecodeJpeg(bytes, out) : DecodeBmp(bytes, out);
}

}  // namespace viewer
