// Pictures decoded by the system's loader on a worker thread, as the viewer's page cache does,
// then drawn on this one: the right size and pixels, and nothing for bytes that are no picture.
// A self-sizing picture box takes a picture decoded ahead only in the form it can draw.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <thread>

#include "platform/ui/application.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/win32/picture_decode.h"
#include "platform/ui/win32/win32_backend.h"

namespace {

std::string Le32(std::uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// 2 × 2 pixels, 24 bits, bottom row first: top row red, green; bottom row blue, white.
std::string SmallBitmap() {
  const std::string rows = std::string("\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 8) +  // blue, white, pad
                           std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8);    // red, green, pad
  return "BM" + Le32(54 + 16) + Le32(0) + Le32(54) + Le32(40) + Le32(2) + Le32(2) + std::string("\x01\x00\x18\x00", 4) +
         Le32(0) + Le32(16) + Le32(2835) + Le32(2835) + Le32(0) + Le32(0) + rows;
}

std::shared_ptr<const ui::PictureData> DecodeOnWorker(const std::string& bytes) {
  std::shared_ptr<const ui::PictureData> out;
  std::thread worker([&] { out = ui::win32::DecodeSystemPicture(bytes); });
  worker.join();
  return out;
}

TEST(SystemPicture, DecodedOnAWorkerAndDrawnHere) {
  auto picture = DecodeOnWorker(SmallBitmap());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 2);
  EXPECT_EQ(picture->height, 2);
  auto* bitmap = dynamic_cast<const ui::win32::SystemPicture*>(picture.get());
  ASSERT_NE(bitmap, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap->bitmap());
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));
  SelectObject(dc, old);
  DeleteDC(dc);
}

TEST(SystemPicture, BytesThatAreNoPictureGiveNothing) {
  const std::string bitmap = SmallBitmap();
  for (const std::string& bytes : {std::string(), std::string("not a picture at all"), bitmap.substr(0, 20)})
    EXPECT_FALSE(DecodeOnWorker(bytes)) << bytes.size();
}

// What a headless build decodes: pixels, which these windows cannot draw.
struct Pixels : ui::PictureData {};

TEST(SystemPicture, PictureBoxTakesOnlyPicturesItCanDraw) {
  ui::Application app{ui::win32::CreateBackend()};
  ui::Form form{app, "form"};
  ui::PictureBox frame{&form, "frame"};
  ui::PictureBox page{&frame, "page"};
  page.setAutoSize(true);
  frame.setBounds(0, 0, 100, 100);
  app.createForm(form);
  form.show();

  EXPECT_TRUE(page.showPicture("D:\\p001.bmp", DecodeOnWorker(SmallBitmap())));
  EXPECT_EQ(page.picturePath(), "D:\\p001.bmp");
  EXPECT_EQ(page.width(), 2);
  EXPECT_EQ(page.height(), 2);

  auto pixels = std::make_shared<Pixels>();
  pixels->width = 7;
  pixels->height = 7;
  EXPECT_FALSE(page.showPicture("D:\\p002.bmp", pixels));
  EXPECT_EQ(page.picturePath(), "");
  EXPECT_EQ(page.width(), 0);
  EXPECT_FALSE(page.showPicture("D:\\p003.bmp", nullptr));
  form.close();
}

}  // namespace
