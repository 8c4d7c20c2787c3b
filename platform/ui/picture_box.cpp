// Picture box: the picture is decoded by the peer; the model keeps its path and size.
#include "platform/ui/picture_box.h"

namespace ui {

void PictureBox::setStretch(bool on) {
  stretch_ = on;
  notify(prop::kStretch);
}

bool PictureBox::loadPicture(const std::string& path) {
  if (path.empty()) {
    clearPicture();
    return true;
  }
  Size size;
  auto* p = dynamic_cast<PicturePeer*>(peer());
  if (!p || !p->loadPicture(path, size)) {
    clearPicture();
    return false;
  }
  path_ = path;
  pictureSize_ = size;
  if (autoSize_) setBounds(left(), top(), size.width, size.height);
  notify(prop::kPicture);
  return true;
}

void PictureBox::clearPicture() {
  path_.clear();
  pictureSize_ = Size{};
  if (autoSize_) setBounds(left(), top(), 0, 0);
  if (auto* p = dynamic_cast<PicturePeer*>(peer())) {
    Size ignored;
    p->loadPicture("", ignored);
  }
  notify(prop::kPicture);
}

}  // namespace ui
