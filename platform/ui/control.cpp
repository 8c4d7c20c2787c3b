// The control model: tree, properties and change notification to the peer.
#include "platform/ui/control.h"

#include <algorithm>

#include "platform/ui/application.h"
#include "platform/ui/form.h"

namespace ui {

// Keeps the control tree and each control's state. Most setters skip a value equal to the current
// one, then call notify, which runs the control's own changed() hook before the peer's update. A
// child joins its parent's children and copies the parent's font at construction. Peers are built
// only by realize, and only for controls whose root is a Form, since the factory is reached
// through that form's application. A font set on a control flows down to every descendant that
// still inherits its font.
Control::Control(Control* parent, std::string name) : name_(std::move(name)), parent_(parent) {
  if (parent_) {
    parent_->children_.push_back(this);
    font_ = parent_->font_;
  }
}

// The peer goes first, while the control is still whole. Children are only detached, not deleted.
Control::~Control() {
  peer_.reset();
  for (Control* c : children_) c->parent_ = nullptr;
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // form() is found while parent_ still links to the root, so the form can forget this control
    // as its active control.
    Form* f = form();
    if (f && f->activeControl() == this) f->setActiveControl(nullptr);
  }
}

// Null when the root of the tree is not a Form, for example a control built before its parent
// joined a form.
Form* Control::form() {
  Control* c = this;
  while (c->parent_) c = c->parent_;
  return dynamic_cast<Form*>(c);
}

const Form* Control::form() const { return const_cast<Control*>(this)->form(); }

// Precondition: the control lies in a form's tree.
Application& Control::app() const { return form()->application(); }

void Control::setCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  notify(prop::kCaption);
}

void Control::setBounds(const Rect& r) {
  if (r == bounds_) return;
  bounds_ = r;
  notify(prop::kBounds);
}

// The loop stops before the root, so the form's own outer position is not added. A button at (5,5)
// in a group box at (10,20) on the form gives (15,25).
Rect Control::boundsInForm() const {
  Rect r = bounds_;
  for (const Control* p = parent_; p && p->parent_; p = p->parent_) {
    r.left += p->bounds_.left;
    r.top += p->bounds_.top;
  }
  return r;
}

void Control::setDock(Dock d) {
  if (d == dock_) return;
  dock_ = d;
  notify(prop::kDock);
}

void Control::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  notify(prop::kEnabled);
}

void Control::setVisible(bool on) {
  if (on == visible_) return;
  visible_ = on;
  notify(prop::kVisible);
}

bool Control::effectivelyVisible() const {
  for (const Control* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

bool Control::effectivelyEnabled() const {
  for (const Control* c = this; c; c = c->parent_)
    if (!c->enabled_) return false;
  return true;
}

// The font counts as the control's own even when it is equal, so later parent fonts stop here.
void Control::setFont(const Font& f) {
  parentFont_ = false;
  if (f == font_) return;
  font_ = f;
  notify(prop::kFont);
  for (Control* c : children_) c->adoptFont(f);
}

// Only inheriting children take the font and pass it on. It notifies without comparing.
void Control::adoptFont(const Font& f) {
  if (!parentFont_) return;
  font_ = f;
  notify(prop::kFont);
  for (Control* c : children_) c->adoptFont(f);
}

void Control::setColour(std::uint32_t c) {
  if (c == colour_) return;
  colour_ = c;
  notify(prop::kColour);
}

// Notifies even when the order is unchanged.
void Control::setTabOrder(int order) {
  tabOrder_ = order;
  notify(prop::kTabOrder);
}

// The active control is set even without a peer, so focused() also holds headless.
void Control::setFocus() {
  Form* f = form();
  if (f) f->setActiveControl(this);
  if (peer_) peer_->setFocus();
}

bool Control::focused() const {
  const Form* f = form();
  return f && f->activeControl() == this;
}

// A control with a peer keeps it, so calling this again builds only the missing peers.
void Control::realize() {
  Form* f = form();
  if (f && !peer_) peer_ = f->application().backend().createPeer(*this);
  for (Control* c : children_) c->realize();
}

// changed() runs first so a control's own reaction happens before the peer mirrors the state. A
// label's resize notifies its peer on its own.
void Control::notify(int property) {
  changed(property);
  if (peer_) peer_->update(property);
}

void Control::click() {
  if (!effectivelyEnabled() || !effectivelyVisible()) return;
  if (onClick) onClick();
}

}  // namespace ui
