// Win32 peer of the picture box. Pictures are the program's own decoded pixels (a file a box
// loads goes through the decoder given to DecodePictureFilesWith; a page cache hands over pages
// decoded ahead), drawn as device-independent bitmaps straight from their rows. A box on the form
// gets a window that draws its own picture and those of the picture boxes inside it (so the outer
// box clips them), an inner box has no window.
#include "platform/ui/win32/picture_box_win32.h"

#include <memory>
#include <string>

#include "platform/ui/win32/child_window_win32.h"
#include "platform/ui/win32/peer_kinds.h"
#include "platform/ui/win32/win32_backend.h"

namespace ui::win32 {

namespace {

PictureFileDecoder& FileDecoder() {
  static PictureFileDecoder decoder;
  return decoder;
}

// Draws the pixels at x, y scaled to w × h, or unscaled (w and h ignored) only where the device
// context's clipping lets them show: a page is far larger than the frame that shows it.
bool DrawPixels(HDC dc, const PixelPicture& p, int x, int y, int w, int h, bool stretch) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = p.width;
  info.bmiHeader.biHeight = -p.height;  // rows top first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  if (stretch) {
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    return StretchDIBits(dc, x, y, w, h, 0, 0, p.width, p.height, p.pixels.get(), &info, DIB_RGB_COLORS, SRCCOPY) != 0;
  }
  RECT clip{};
  if (GetClipBox(dc, &clip) == ERROR) clip = RECT{x, y, x + p.width, y + p.height};
  const RECT whole{x, y, x + p.width, y + p.height};
  RECT part{};
  if (!IntersectRect(&part, &clip, &whole)) return true;
  return StretchDIBits(dc, part.left, part.top, part.right - part.left, part.bottom - part.top, part.left - x,
                       part.top - y, part.right - part.left, part.bottom - part.top, p.pixels.get(), &info,
                       DIB_RGB_COLORS, SRCCOPY) != 0;
}

// Picture boxes that hold other picture boxes (the frame) get a window; the others draw into
// their parent frame's window, or into their own when they stand alone.
class PictureWindowPeer;

class PicturePeerImpl : public PicturePeer {
 public:
  explicit PicturePeerImpl(PictureBox& box) : box_(box) {}
  bool loadPicture(const std::string& path, Size& size) override {
    // The same file, unchanged in size and write time, is not decoded again (a resize redraws
    // the page it already shows).
    WIN32_FILE_ATTRIBUTE_DATA stamp{};
    const bool stamped = !path.empty() && GetFileAttributesExW(wide(path).c_str(), GetFileExInfoStandard, &stamp);
    if (picture_ && stamped && path == path_ && SameStamp(stamp, stamp_)) {
      size = Size{picture_->width, picture_->height};
      repaintHost();
      return true;
    }
    picture_.reset();
    path_.clear();
    if (!path.empty()) {
      auto p = FileDecoder() ? std::dynamic_pointer_cast<const PixelPicture>(FileDecoder()(path)) : nullptr;
      if (!p) {
        repaintHost();
        return false;
      }
      size = Size{p->width, p->height};
      picture_ = std::move(p);
      path_ = path;
      stamp_ = stamp;
    }
    repaintHost();
    return true;
  }
  // A page decoded ahead by a page cache, which checked its file at the turn.
  bool showPicture(std::shared_ptr<const PictureData> picture) override {
    auto p = std::dynamic_pointer_cast<const PixelPicture>(picture);
    if (!p) return false;
    picture_ = std::move(p);
    path_.clear();
    repaintHost();
    return true;
  }
  static bool SameStamp(const WIN32_FILE_ATTRIBUTE_DATA& a, const WIN32_FILE_ATTRIBUTE_DATA& b) {
    return a.nFileSizeLow == b.nFileSizeLow && a.nFileSizeHigh == b.nFileSizeHigh &&
           a.ftLastWriteTime.dwLowDateTime == b.ftLastWriteTime.dwLowDateTime &&
           a.ftLastWriteTime.dwHighDateTime == b.ftLastWriteTime.dwHighDateTime;
  }
  void update(int) override { repaintHost(); }
  // The rectangle paint(dc, x, y, w, h) covers with the picture; false when it draws nothing.
  bool covers(int x, int y, int w, int h, RECT& out) const {
    if (!picture_) return false;
    out = box_.stretch() ? RECT{x, y, x + w, y + h} : RECT{x, y, x + picture_->width, y + picture_->height};
    return true;
  }
  void paint(HDC dc, int x, int y, int w, int h) const {
    if (picture_) DrawPixels(dc, *picture_, x, y, w, h, box_.stretch());
  }
  const PixelPicture* picture() const { return picture_.get(); }
  void setHost(HWND hwnd) { host_ = hwnd; }
  void repaintHost();

 protected:
  PictureBox& box_;
  std::shared_ptr<const PixelPicture> picture_;
  std::string path_;
  WIN32_FILE_ATTRIBUTE_DATA stamp_{};
  HWND host_ = nullptr;
};

constexpr WindowClass kPictureClass{L"UiPictureBox", 0, false, true};

// A picture box with a window: it draws its own picture and those of its inner picture boxes.
class PictureWindowPeer : public ChildPeer {
 public:
  explicit PictureWindowPeer(PictureBox& box)
      : ChildPeer(box, Registered(kPictureClass), WS_CHILD | WS_CLIPSIBLINGS,
                  box.border() ? WS_EX_STATICEDGE : 0),
        own_(box), box_(box) {
    own_.setHost(hwnd());
  }
  bool load(const std::string& path, Size& size) { return own_.loadPicture(path, size); }
  bool show(std::shared_ptr<const PictureData> picture) { return own_.showPicture(std::move(picture)); }
  void update(int property) override {
    ChildPeer::update(property);
    InvalidateRect(hwnd(), nullptr, FALSE);
  }
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd(), &ps);
      paint(dc);
      EndPaint(hwnd(), &ps);
      return 0;
    }
    // The picture and the background are painted together.
    if (message == WM_ERASEBKGND) return 1;
    return ChildPeer::handle(message, wParam, lParam);
  }
  void paint(HDC dc) {
    RECT rc{};
    GetClientRect(hwnd(), &rc);
    // The background only where no picture covers it: a page fills the frame, and filling under
    // it first costs nearly as much as drawing the page.
    const int saved = SaveDC(dc);
    RECT cover{};
    if (own_.covers(0, 0, rc.right, rc.bottom, cover))
      ExcludeClipRect(dc, cover.left, cover.top, cover.right, cover.bottom);
    for (Control* child : box_.children())
      if (auto* inner = dynamic_cast<PictureBox*>(child); inner && inner->visible() && innerCovers(*inner, cover))
        ExcludeClipRect(dc, cover.left, cover.top, cover.right, cover.bottom);
    HBRUSH brush = CreateSolidBrush(SystemColour(box_.colour()));
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
    RestoreDC(dc, saved);
    own_.paint(dc, 0, 0, rc.right, rc.bottom);
    for (Control* child : box_.children())
      if (auto* inner = dynamic_cast<PictureBox*>(child); inner && inner->visible())
        paintInner(dc, *inner);
  }
  static void paintInner(HDC dc, PictureBox& inner);
  static bool innerCovers(PictureBox& inner, RECT& out);
  PicturePeerImpl& own() { return own_; }
  const PicturePeerImpl& own() const { return own_; }

 private:
  PicturePeerImpl own_;
  PictureBox& box_;
};

// The peer of every picture box: a window for boxes on the form, none for inner boxes.
class PictureBoxPeer : public PicturePeer {
 public:
  explicit PictureBoxPeer(PictureBox& box) : box_(box) {
    if (!dynamic_cast<PictureBox*>(box.parent())) window_ = std::make_unique<PictureWindowPeer>(box);
    else inner_ = std::make_unique<PicturePeerImpl>(box);
  }
  bool loadPicture(const std::string& path, Size& size) override {
    return window_ ? window_->load(path, size) : inner_->loadPicture(path, size);
  }
  bool showPicture(std::shared_ptr<const PictureData> picture) override {
    return window_ ? window_->show(std::move(picture)) : inner_->showPicture(std::move(picture));
  }
  void update(int property) override {
    if (window_) window_->update(property);
    else inner_->update(property);
  }
  PicturePeerImpl* inner() { return inner_.get(); }
  // The picture of the box, with a window or without.
  const PicturePeerImpl* picture() const { return window_ ? &window_->own() : inner_.get(); }

 private:
  PictureBox& box_;
  std::unique_ptr<PictureWindowPeer> window_;
  std::unique_ptr<PicturePeerImpl> inner_;
};

void PictureWindowPeer::paintInner(HDC dc, PictureBox& inner) {
  if (auto* p = dynamic_cast<PictureBoxPeer*>(inner.peer()))
    if (PicturePeerImpl* impl = p->inner()) impl->paint(dc, inner.left(), inner.top(), inner.width(), inner.height());
}

bool PictureWindowPeer::innerCovers(PictureBox& inner, RECT& out) {
  auto* p = dynamic_cast<PictureBoxPeer*>(inner.peer());
  const PicturePeerImpl* impl = p ? p->inner() : nullptr;
  return impl && impl->covers(inner.left(), inner.top(), inner.width(), inner.height(), out);
}

void PicturePeerImpl::repaintHost() {
  if (host_) {
    InvalidateRect(host_, nullptr, FALSE);
    return;
  }
  // An inner picture repaints its frame.
  if (auto* frame = dynamic_cast<PictureBox*>(box_.parent()))
    if (auto* p = dynamic_cast<PictureBoxPeer*>(frame->peer())) p->update(prop::kPicture);
}

}  // namespace

bool DrawPicture(HDC dc, const PictureBox& box, int x, int y, int w, int h) {
  auto* peer = dynamic_cast<PictureBoxPeer*>(box.peer());
  const PicturePeerImpl* impl = peer ? peer->picture() : nullptr;
  const PixelPicture* picture = impl ? impl->picture() : nullptr;
  return picture && DrawPixels(dc, *picture, x, y, w, h, true);
}

void DecodePictureFilesWith(PictureFileDecoder decoder) { FileDecoder() = std::move(decoder); }

std::unique_ptr<ControlPeer> MakePictureBoxPeer(PictureBox& box) { return std::make_unique<PictureBoxPeer>(box); }

}  // namespace ui::win32
