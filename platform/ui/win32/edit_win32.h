// The peer of the edits (one-line edit, memo, text box): an edit window whose typed text is
// reported to the model.
#pragma once

#include <windows.h>

#include "platform/ui/controls.h"
#include "platform/ui/win32/child_window_win32.h"

namespace ui::win32 {

class EditPeer : public ChildPeer {
 public:
  EditPeer(TextControl& t, DWORD style, DWORD exStyle = WS_EX_CLIENTEDGE);
  void command(int code) override;
  void update(int property) override;
  HBRUSH colours(HDC dc) override;

 protected:
  void mirror();

 private:
  TextControl& text_;
  bool mirroring_ = false;
};

}  // namespace ui::win32
