// Pictures in the one form every backend draws (24-bit rows, top first): the Win32 picture box
// draws them pixel for pixel, unscaled on its window and scaled for a printer; files it loads go
// through the program's decoder; a picture in any other form is refused.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/win32/picture_box_win32.h"
#include "platform/ui/win32/win32_backend.h"

namespace {

// 3 × 2 pixels: top row red, green, blue; bottom row white, black, grey (a row of 9 bytes and 3
// of padding).
std::shared_ptr<ui::PixelPicture> SmallPicture() {
  const COLORREF colours[2][3] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
                                  {RGB(255, 255, 255), RGB(0, 0, 0), RGB(128, 128, 128)}};
  auto p = std::make_shared<ui::PixelPicture>();
  p->allocate(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      std::uint8_t* px = p->row(y) + 3 * x;
      px[0] = GetBValue(colours[y][x]);
      px[1] = GetGValue(colours[y][x]);
      px[2] = GetRValue(colours[y][x]);
    }
  return p;
}

struct PictureForm {
  explicit PictureForm(ui::Application& app) : form(app, "form") {
    frame.setBounds(0, 0, 100, 100);
    page.setAutoSize(true);
    app.createForm(form);
    form.show();
  }
  ui::Form form;
  ui::PictureBox frame{&form, "frame"};
  ui::PictureBox page{&frame, "page"};
};

TEST(PixelPictures, DrawnPixelForPixelUnscaledAndScaled) {
  ui::Application app{ui::win32::CreateBackend()};
  PictureForm f(app);
  ASSERT_TRUE(f.page.showPicture("D:\\p001.bmp", SmallPicture()));
  EXPECT_EQ(f.page.width(), 3);
  EXPECT_EQ(f.page.height(), 2);

  // Drawn as the printer draws it, into a bitmap of its own, once unscaled and once doubled.
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP target = CreateCompatibleBitmap(screen, 20, 20);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, target);
  ASSERT_TRUE(ui::win32::DrawPicture(dc, f.page, 1, 1, 3, 2));
  ASSERT_TRUE(ui::win32::DrawPicture(dc, f.page, 10, 10, 6, 4));
  const COLORREF want[2][3] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
                               {RGB(255, 255, 255), RGB(0, 0, 0), RGB(128, 128, 128)}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(GetPixel(dc, 1 + x, 1 + y), want[y][x]) << x << "," << y;
      EXPECT_EQ(GetPixel(dc, 10 + 2 * x, 10 + 2 * y), want[y][x]) << "doubled " << x << "," << y;
    }
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
  f.form.close();
}

TEST(PixelPictures, FilesLoadThroughTheProgramsDecoderAndOtherFormsAreRefused) {
  ui::Application app{ui::win32::CreateBackend()};
  PictureForm f(app);
  std::string asked;
  ui::win32::DecodePictureFilesWith([&](const std::string& path) -> std::shared_ptr<const ui::PictureData> {
    asked = path;
    return path == "D:\\cover.jpg" ? SmallPicture() : nullptr;
  });
  EXPECT_TRUE(f.page.loadPicture("D:\\cover.jpg"));
  EXPECT_EQ(asked, "D:\\cover.jpg");
  EXPECT_EQ(f.page.width(), 3);
  EXPECT_FALSE(f.page.loadPicture("D:\\text.jpg"));
  EXPECT_EQ(f.page.picturePath(), "");
  EXPECT_EQ(f.page.width(), 0);

  // A picture of another form (what no decoder of this program makes) is not drawn.
  struct Other : ui::PictureData {};
  auto other = std::make_shared<Other>();
  other->width = 7;
  other->height = 7;
  EXPECT_FALSE(f.page.showPicture("D:\\p002.bmp", other));
  EXPECT_EQ(f.page.picturePath(), "");
  EXPECT_FALSE(f.page.showPicture("D:\\p003.bmp", nullptr));
  ui::win32::DecodePictureFilesWith(nullptr);
  f.form.close();
}

}  // namespace
