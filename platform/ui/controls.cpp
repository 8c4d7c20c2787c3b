// The standard controls: their own properties and click behaviour.
#include "platform/ui/controls.h"

#include <algorithm>

#include "platform/ui/application.h"
#include "platform/ui/form.h"

namespace ui {

// Implements the standard controls' own properties. Each setter stores its value and calls notify
// with the property's id. Some setters skip an equal value, while others, such as default, cancel
// and read-only, always notify. The click overrides do nothing unless the control and every parent
// are enabled and visible. A button then runs onClick and hands a non-zero modal result to its
// form, and a check box toggles itself before onClick. An auto-sized label measures itself through
// the backend from its changed() hook. A memo keeps its lines as one text, and a progress bar
// keeps its position inside its range.
void Button::setDefault(bool on) {
  default_ = on;
  notify(prop::kDefault);
}

// Cancel shares the kDefault property id with the default flag, so the peer re-reads both.
void Button::setCancel(bool on) {
  cancel_ = on;
  notify(prop::kDefault);
}

// The modal result is read after onClick, so a handler can still change it. The form acts on it
// only in showModal's loop.
void Button::click() {
  if (!effectivelyEnabled() || !effectivelyVisible()) return;
  if (onClick) onClick();
  if (modalResult_ != 0) {
    if (Form* f = form()) f->setModalResult(modalResult_);
  }
}

Label::Label(Control* parent, std::string name) : Control(parent, std::move(name)) {}

void Label::setAutoSize(bool on) {
  autoSize_ = on;
  notify(prop::kAutoSize);
  // Switching auto-size off keeps the current size.
  if (on) adjustSize();
}

void Label::setWordWrap(bool on) {
  wordWrap_ = on;
  notify(prop::kWordWrap);
}

void Label::setTransparent(bool on) {
  transparent_ = on;
  notify(prop::kTransparent);
}

void Label::setBorder(bool on) {
  border_ = on;
  notify(prop::kBorder);
}

void Label::setAlignment(Alignment a) {
  alignment_ = a;
  notify(prop::kAlignment);
}

void Label::setCentredVertically(bool on) {
  layoutCentre_ = on;
  notify(prop::kAlignment);
}

// The current width is passed as a wrap limit only when wrapping, and 0 otherwise. With wrapping
// the width stays and only the height follows the text.
void Label::adjustSize() {
  if (!autoSize_) return;
  Form* f = form();
  if (!f) return;
  Size s = f->application().backend().measureText(font(), caption(), wordWrap_ ? width() : 0);
  if (wordWrap_) s.width = width();
  setBounds(left(), top(), s.width, s.height);
}

// The setBounds call in adjustSize comes back here as kBounds, which is ignored, so there is no
// loop.
void Label::changed(int property) {
  if (autoSize_ && (property == prop::kCaption || property == prop::kFont)) adjustSize();
}

void Label::repaint() { notify(prop::kRepaint); }

void TextControl::setText(const std::string& t) {
  if (t == text_) return;
  text_ = t;
  notify(prop::kText);
}

void TextControl::setReadOnly(bool on) {
  readOnly_ = on;
  notify(prop::kReadOnly);
}

void Memo::setScrollBars(ScrollBars s) {
  if (s == scrollBars_) return;
  scrollBars_ = s;
  notify(prop::kScrollBars);
}

void Memo::setWordWrap(bool on) {
  wordWrap_ = on;
  notify(prop::kWordWrap);
}

// {"a","b"} gives "a\r\nb"; an empty vector gives "".
void Memo::setLines(const std::vector<std::string>& lines) {
  std::string t;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) t += "\r\n";
    t += lines[i];
  }
  setText(t);
}

// Empty text gives no lines, so setLines({""}) reads back as {}. "a\r\n" gives {"a",""}.
std::vector<std::string> Memo::lines() const {
  std::vector<std::string> out;
  const std::string& t = text();
  if (t.empty()) return out;
  size_t start = 0;
  for (;;) {
    size_t p = t.find("\r\n", start);
    if (p == std::string::npos) {
      out.push_back(t.substr(start));
      break;
    }
    out.push_back(t.substr(start, p - start));
    start = p + 2;
  }
  return out;
}

void CheckBox::setChecked(bool on) {
  if (on == checked_) return;
  checked_ = on;
  notify(prop::kChecked);
}

// The peer hears of the new state before onClick, so the handler sees it.
void CheckBox::click() {
  if (!effectivelyEnabled() || !effectivelyVisible()) return;
  setChecked(!checked_);
  if (onClick) onClick();
}

// max(min_, max_) keeps clamp's bounds ordered: with lo 50 and hi 10 the position becomes 50. It
// always notifies, since the range changed.
void ProgressBar::setRange(int lo, int hi) {
  min_ = lo;
  max_ = hi;
  position_ = std::clamp(position_, min_, std::max(min_, max_));
  notify(prop::kPosition);
}

// In the range 0..100, 150 becomes 100. A position equal after clamping is not sent again.
void ProgressBar::setPosition(int p) {
  p = std::clamp(p, min_, std::max(min_, max_));
  if (p == position_) return;
  position_ = p;
  notify(prop::kPosition);
}

}  // namespace ui
