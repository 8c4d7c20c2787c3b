// What a real window shows after its model changed, read back from the screen after the posted
// messages ran and without asking for a repaint: only the paint that the change itself queued can
// have put it there. Scroll bars whose range, page and value change after they are shown, status
// panels whose texts or widths change, and a frame that paints its background only around the
// picture inside it. Each is compared with the same control made with the final state.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/win32/child_window_win32.h"
#include "platform/ui/win32/form_win32.h"
#include "platform/ui/win32/win32_backend.h"

namespace {

HWND Handle(ui::Control& c) { return dynamic_cast<ui::win32::ChildPeer&>(*c.peer()).hwnd(); }
// A picture box's window is its peer's own; the form has only the one.
HWND PictureWindow(ui::Form& f) {
  return FindWindowExW(dynamic_cast<ui::win32::FormPeer&>(*f.peer()).hwnd(), nullptr, L"UiPictureBox", nullptr);
}

void Pump(ui::Application& app) {
  for (int i = 0; i < 5; ++i) {
    app.processMessages();
    Sleep(10);
  }
}

// The client area's pixels as the screen holds them now, row by row.
std::vector<COLORREF> Shot(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  HDC dc = GetDC(hwnd);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < r.bottom; ++y)
    for (int x = 0; x < r.right; ++x) pixels.push_back(GetPixel(dc, x, y));
  ReleaseDC(hwnd, dc);
  return pixels;
}

struct BarState {
  int min, max, smallChange, largeChange, value;
};

void Apply(ui::ScrollBar& bar, const BarState& s) {
  bar.setRange(s.min, s.max);
  bar.setChanges(s.smallChange, s.largeChange);
  bar.setValue(s.value);
}

TEST(Win32Redraw, ScrollBarShowsANewRangeAndValueAsABarMadeWithThem) {
  // As a page turn or a resize changes them: range, page, value, one at a time or together.
  const struct {
    BarState before, after;
  } cases[] = {
      {{0, 100, 10, 40, 0}, {0, 500, 10, 40, 0}},     // a longer page
      {{0, 100, 10, 40, 60}, {0, 100, 10, 40, 0}},    // scrolled, then back to the top by a turn
      {{0, 100, 10, 40, 0}, {0, 100, 10, 150, 0}},    // a taller frame
      {{0, 500, 10, 40, 250}, {0, 20, 10, 180, 20}},  // everything at once
      {{0, 100, 10, 40, 30}, {0, 0, 10, 200, 0}},     // nothing left to scroll: the bar greys
      {{0, 0, 10, 200, 0}, {0, 100, 10, 40, 0}},      // and back
  };
  for (const auto& c : cases) {
    ui::Application app(ui::win32::CreateBackend());
    ui::Form form(app, "bars");
    form.setClientSize(100, 240);
    ui::ScrollBar changed(&form, "changed", true), fresh(&form, "fresh", true);
    changed.setBounds(10, 10, 17, 200);
    fresh.setBounds(50, 10, 17, 200);
    Apply(changed, c.before);
    Apply(fresh, c.after);
    app.createForm(form);
    form.show();
    Pump(app);
    const std::vector<COLORREF> before = Shot(Handle(changed));
    Apply(changed, c.after);
    Pump(app);
    const std::vector<COLORREF> after = Shot(Handle(changed));
    EXPECT_NE(after, before) << "the change shows at all (max " << c.after.max << ")";
    EXPECT_EQ(after, Shot(Handle(fresh))) << "max " << c.after.max << " page " << c.after.largeChange;
    form.close();
  }
}

std::wstring PanelText(HWND status, int index) {
  wchar_t text[128] = {};
  SendMessageW(status, SB_GETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  return text;
}

TEST(Win32Redraw, StatusPanelsShowTheirTextsAfterTextAndWidthChanges) {
  struct Step {
    std::vector<int> widths;
    std::string first, second;
  };
  const std::vector<Step> steps = {
      {{200, -1}, "本の題", "1page"},
      {{200, -1}, "本の題", "2page"},    // a page turn: one panel
      {{200, -1}, "本の題", "2page"},    // nothing new
      {{120, -1}, "本の題", "2page"},    // new widths, same texts
      {{120, -1}, "別の本", "12page"},
      {{120, 80, -1}, "別の本", "12page"},  // a third panel, empty
  };
  ui::Application app(ui::win32::CreateBackend());
  ui::Form form(app, "changed");
  form.setClientSize(400, 60);
  ui::StatusBar changed(&form, "status");
  changed.setPanels(steps[0].widths);
  app.createForm(form);
  form.show();
  for (const Step& step : steps) {
    if (step.widths != changed.panelWidths()) changed.setPanels(step.widths);
    changed.setPanelText(1, step.first);
    changed.setPanelText(2, step.second);
    Pump(app);
    ui::Form freshForm(app, "fresh");
    freshForm.setClientSize(400, 60);
    ui::StatusBar fresh(&freshForm, "status");
    fresh.setPanels(step.widths);
    fresh.setPanelText(1, step.first);
    fresh.setPanelText(2, step.second);
    app.createForm(freshForm);
    freshForm.show();
    Pump(app);
    const HWND h = Handle(changed);
    EXPECT_EQ(PanelText(h, 0), ui::win32::wide(step.first));
    EXPECT_EQ(PanelText(h, 1), ui::win32::wide(step.second));
    EXPECT_EQ(SendMessageW(h, SB_GETPARTS, 0, 0), static_cast<LRESULT>(step.widths.size()));
    EXPECT_EQ(Shot(h), Shot(Handle(fresh))) << step.second << " in " << step.widths.size() << " panels";
    freshForm.close();
  }
  form.close();
}

// A w × h picture of one colour, in the form the picture boxes draw.
std::shared_ptr<const ui::PixelPicture> SolidPicture(int w, int h, COLORREF c) {
  auto p = std::make_shared<ui::PixelPicture>();
  p->allocate(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* px = p->row(y) + 3 * x;
      px[0] = GetBValue(c);
      px[1] = GetGValue(c);
      px[2] = GetRValue(c);
    }
  return p;
}

// The frame and its self-sizing picture as the viewer's main window has them.
struct Framed {
  explicit Framed(ui::Application& app) : form(app, "framed") {
    form.setClientSize(120, 100);
    frame.setColour(ui::colour::kWhite);
    frame.setBounds(10, 10, 80, 60);
    page.setAutoSize(true);
    app.createForm(form);
  }
  void show(const std::shared_ptr<const ui::PixelPicture>& picture, int left, int top) {
    page.showPicture("D:\\p.bmp", picture);
    page.setLeft(left);
    page.setTop(top);
  }
  ui::Form form;
  ui::PictureBox frame{&form, "frame"};
  ui::PictureBox page{&frame, "page"};
};

TEST(Win32Redraw, TheFrameFillsAroundItsPictureOnlyAndAgainWhereThePictureLeaves) {
  const COLORREF blue = RGB(0, 0, 200), red = RGB(200, 0, 0);
  const auto wide = SolidPicture(100, 30, blue), small = SolidPicture(20, 10, red);
  // From a picture that covers part of the frame to another place or a smaller picture: the
  // frame's white comes back wherever the new picture does not reach.
  const struct {
    const std::shared_ptr<const ui::PixelPicture>* picture;
    int left, top;
  } steps[] = {{&wide, 0, 0}, {&wide, -30, -5}, {&small, 0, 0}, {&wide, 0, 0}};
  ui::Application app(ui::win32::CreateBackend());
  Framed changed(app);
  changed.form.show();
  for (const auto& step : steps) {
    changed.show(*step.picture, step.left, step.top);
    Pump(app);
    Framed fresh(app);
    fresh.show(*step.picture, step.left, step.top);
    fresh.form.show();
    Pump(app);
    const std::vector<COLORREF> shot = Shot(PictureWindow(changed.form));
    EXPECT_EQ(shot, Shot(PictureWindow(fresh.form))) << (*step.picture)->width << " at " << step.left;
    // Pixel by pixel: the picture where it lies, white elsewhere.
    const int w = step.picture == &wide ? 100 : 20, h = step.picture == &wide ? 30 : 10;
    const COLORREF colour = step.picture == &wide ? blue : red;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 80; ++x) {
        const bool inside = x >= step.left && x < step.left + w && y >= step.top && y < step.top + h;
        ASSERT_EQ(shot[static_cast<size_t>(y * 80 + x)], inside ? colour : RGB(255, 255, 255)) << x << "," << y;
      }
    fresh.form.close();
  }
  changed.form.close();
}

}  // namespace
