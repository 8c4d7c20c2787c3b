// Picture box: loads a JPEG or BMP file; sizes itself to the picture or stretches it over its
// box. Other picture boxes may be placed inside one (the outer box clips them).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/control.h"
#include "platform/ui/picture_data.h"

namespace ui {

namespace prop {
constexpr int kPicture = kCustom + 103;
constexpr int kStretch = kCustom + 105;
}  // namespace prop

// A picture file decoded for a backend that draws the program's own pixels; null when the file
// is not a picture.
using PictureFileDecoder = std::function<std::shared_ptr<const PictureData>(const std::string& path)>;

// The backend's side of a picture: it decodes the file and reports the picture's size in pixels.
class PicturePeer : public ControlPeer {
 public:
  virtual bool loadPicture(const std::string& path, Size& size) = 0;
  // Shows a picture decoded beforehand; false when it is not of this backend's kind.
  virtual bool showPicture(std::shared_ptr<const PictureData> picture) {
    (void)picture;
    return true;
  }
};

class PictureBox : public Control {
 public:
  using Control::Control;
  std::type_index kind() const override { return typeid(PictureBox); }
  bool autoSize() const { return autoSize_; }
  void setAutoSize(bool on) { autoSize_ = on; }
  bool stretch() const { return stretch_; }
  void setStretch(bool on);
  bool border() const { return border_; }
  void setBorder(bool on) { border_ = on; }
  // Loads a picture file; false when it is not a picture that can be shown (then the box is
  // empty). An empty path clears the picture.
  bool loadPicture(const std::string& path);
  // Shows the picture decoded from the file at `path` (by the backend's decoder), as loadPicture
  // would show the file; false (box empty) when there is none or the backend cannot draw it.
  bool showPicture(const std::string& path, std::shared_ptr<const PictureData> picture);
  void clearPicture();
  const std::string& picturePath() const { return path_; }
  Size pictureSize() const { return pictureSize_; }

 private:
  void shown(const std::string& path, Size size);
  bool autoSize_ = false;
  bool stretch_ = false;
  bool border_ = false;
  std::string path_;
  Size pictureSize_;
};

}  // namespace ui
