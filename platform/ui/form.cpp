// Forms: showing, the modal loop with its close query, closing and the form events.
#include "platform/ui/form.h"

#include "platform/sys/cp932_chars.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"

namespace ui {

// Runs top-level windows: a form is a root control tied to an Application. It starts hidden, with
// bounds of its default client size. showModal registers the form with the application and
// backend, shows it, then waits on backend events until a modal result is set and endModal accepts
// it. A refused close clears the result and the loop goes on waiting. close() on a modal form only
// sets kCancel for that loop. Keyboard helpers search the tree depth-first for the first control
// that can take input. Backends report creation, activation and resizing, and resizing lays out
// docked children again.
Form::Form(Application& app, std::string name) : Control(nullptr, std::move(name)), app_(app) {
  visible_ = false;
  bounds_ = Rect{0, 0, client_.width, client_.height};
}

// The application hears of the form before Control's destructor drops the peer and detaches the
// children.
Form::~Form() { app_.formDestroyed(*this); }

void Form::setClientSize(int width, int height) {
  client_ = Size{width, height};
  bounds_.width = width;
  bounds_.height = height;
  // Docked children are placed before the form's peer hears of the new size.
  layoutDocked();
  notify(prop::kBounds);
}

void Form::setWindowState(WindowState s) {
  windowState_ = s;
  notify(prop::kWindowState);
}

void Form::setFullScreen(bool on) {
  if (fullScreen_ == on) return;
  fullScreen_ = on;
  notify(prop::kFullScreen);
}

void Form::setBorderIcons(bool systemMenu, bool minimise, bool maximise) {
  systemMenu_ = systemMenu;
  minimiseBox_ = minimise;
  maximiseBox_ = maximise;
  notify(prop::kSystemMenu);
}

void Form::disableSystemClose() {
  systemCloseEnabled_ = false;
  notify(prop::kSystemMenu);
}

void Form::show() {
  bool wasVisible = visible();
  setVisible(true);
  // The backend hears of a showing only when the form goes from hidden to visible.
  if (!wasVisible) app_.backend().formShown(*this);
}

void Form::hide() {
  setVisible(false);
  active_ = false;
}

bool Form::closeQuery() {
  bool canClose = true;
  if (onCloseQuery) onCloseQuery(canClose);
  return canClose;
}

bool Form::endModal() {
  // A refused close query, or onClose choosing None, clears the result, so showModal waits again.
  // Hide and Free both let the loop end.
  if (!closeQuery()) {
    modalResult_ = mr::kNone;
    return false;
  }
  CloseAction action = CloseAction::Hide;
  if (onClose) onClose(action);
  if (action == CloseAction::None) {
    modalResult_ = mr::kNone;
    return false;
  }
  return true;
}

int Form::showModal() {
  Backend& backend = app_.backend();
  modalResult_ = mr::kNone;
  modal_ = true;
  app_.pushModal(*this);
  backend.beginModal(*this);
  show();
  for (;;) {
    // This is checked before waiting, so a result set while the form was being shown ends the loop
    // at once.
    if (modalResult_ != mr::kNone) {
      if (endModal()) break;
      continue;
    }
    // When the backend reports no more events, the loop ends with whatever result is set, possibly
    // kNone.
    if (!backend.waitForEvent(this)) break;
  }
  int result = modalResult_;
  // The owners are enabled again before the dialog goes: hiding the active window makes the
  // system activate another one, and a still disabled owner would be passed over for it.
  modal_ = false;
  backend.endModal(*this);
  hide();
  app_.popModal();
  return result;
}

void Form::close() {
  // The close query for a modal form runs later in showModal, through endModal.
  if (modal_) {
    modalResult_ = mr::kCancel;
    return;
  }
  if (!closeQuery()) return;
  bool isMain = app_.mainForm() == this;
  // The main form offers Free and the others Hide. Either way the form hides here, and the main
  // form then ends the application.
  CloseAction action = isMain ? CloseAction::Free : CloseAction::Hide;
  if (onClose) onClose(action);
  if (action == CloseAction::None) return;
  hide();
  if (isMain) app_.terminate();
}

char AccessKeyOf(const std::string& caption) {
  // Stepping by character length skips a second byte equal to "&". "&&" is a literal ampersand:
  // "Save && E&xit" gives 'X', "&1" gives '1', and a trailing "&" gives 0.
  for (std::size_t i = 0; i < caption.size(); i += plat::cp932::charLength(caption, i)) {
    if (caption[i] == '&' && i + 1 < caption.size()) {
      char next = caption[i + 1];
      if (next == '&') {
        ++i;
        continue;
      }
      return (next >= 'a' && next <= 'z') ? static_cast<char>(next - 'a' + 'A') : next;
    }
  }
  return 0;
}

namespace {

// Depth-first, a control before its children. The first match wins, so of two controls with the
// same key the earlier in tree order is taken.
template <typename Pred>
Control* FindInTree(Control& root, Pred pred) {
  for (Control* c : root.children()) {
    if (pred(*c)) return c;
    if (Control* found = FindInTree(*c, pred)) return found;
  }
  return nullptr;
}

// Labels and group boxes are not windowed, so they never match, even with "&" in their captions.
bool CanTakeInput(const Control& c) { return c.windowed() && c.effectivelyVisible() && c.effectivelyEnabled(); }

}  // namespace

bool Form::pressAccessKey(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  Control* target = FindInTree(*this, [letter](Control& c) {
    return CanTakeInput(c) && AccessKeyOf(c.caption()) == letter;
  });
  if (!target) return false;
  // Focus moves first, so the control is active while its onClick runs.
  target->setFocus();
  target->click();
  return true;
}

bool Form::pressEnter() {
  // A focused button takes Enter itself, as in the system's dialogs; otherwise the default one.
  Control* target = nullptr;
  if (auto* focused = dynamic_cast<Button*>(activeControl_); focused && CanTakeInput(*focused)) target = focused;
  if (!target) {
    target = FindInTree(*this, [](Control& c) {
      auto* b = dynamic_cast<Button*>(&c);
      return b && b->isDefault() && CanTakeInput(c);
    });
  }
  if (!target) return false;
  target->click();
  return true;
}

bool Form::pressEscape() {
  Control* target = FindInTree(*this, [](Control& c) {
    auto* b = dynamic_cast<Button*>(&c);
    return b && b->isCancel() && CanTakeInput(c);
  });
  if (!target) return false;
  target->click();
  return true;
}

void Form::created() {
  if (onCreate) onCreate();
}

// Only one of the application's forms is active at a time.
void Form::activated() {
  for (Form* f : app_.forms())
    if (f != this) f->active_ = false;
  active_ = true;
  if (onActivate) onActivate();
}

// The last known client size is kept for the docked layout.
void Form::resized(const Rect& outer) { resized(outer, client_); }

void Form::resized(const Rect& outer, const Size& client) {
  bounds_ = outer;
  client_ = client;
  layoutDocked();
  if (onResize) onResize();
}

// Top docks stack downward in child order, and bottom docks stack upward in reverse order. With a
// client height of 300 and bottom docks of 20 and then 25 pixels, the second sits at 275 and the
// first at 255.
void Form::layoutDocked() {
  int top = 0, bottom = client_.height;
  for (Control* c : children()) {
    if (c->dock() == Dock::Top) {
      c->setBounds(0, top, client_.width, c->height());
      top += c->height();
    }
  }
  for (auto it = children().rbegin(); it != children().rend(); ++it) {
    Control* c = *it;
    if (c->dock() == Dock::Bottom) {
      bottom -= c->height();
      c->setBounds(0, bottom, client_.width, c->height());
    }
  }
}

}  // namespace ui
