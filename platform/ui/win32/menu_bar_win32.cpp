// Win32 peer of the menu bar: a system menu of the form's window, rebuilt when an item changes;
// the form's window procedure hands it the menu commands.
#include <windows.h>

#include <map>

#include "platform/ui/menu_bar.h"
#include "platform/ui/win32/form_win32.h"
#include "platform/ui/win32/peer_kinds.h"

namespace ui::win32 {

namespace {

// Command ids are handed out from here on each build, one per non-separator item, so ids change
// whenever the bar is rebuilt.
constexpr UINT kFirstMenuId = 40000;

class MenuBarPeer : public ControlPeer, public FormPart {
 public:
  // The form peer is looked up once. If the bar has no form yet, the peer never attaches, and
  // build keeps returning before making a menu.
  explicit MenuBarPeer(MenuBar& bar) : bar_(bar), form_(PeerOfForm(bar)) {
    if (form_) form_->attach(*this);
    build();
  }
  ~MenuBarPeer() override {
    if (form_) {
      form_->detach(*this);
      // The menu is taken off the window only while it is still that window's menu, so the window
      // never holds the handle destroyed below.
      if (IsWindow(form_->hwnd()) && GetMenu(form_->hwnd()) == menu_) SetMenu(form_->hwnd(), nullptr);
    }
    if (menu_) DestroyMenu(menu_);
  }
  void update(int property) override {
    if (property == prop::kMenuItems || property == prop::kCaption) build();
    if (property == prop::kVisible && form_ && form_->hwnd()) {
      SetMenu(form_->hwnd(), bar_.visible() ? menu_ : nullptr);
      DrawMenuBar(form_->hwnd());
    }
  }
  bool formMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    // Menu commands come with lParam 0 and notification code 0; accelerator and control commands
    // differ and are left to other parts.
    if (message != WM_COMMAND || lParam != 0 || HIWORD(wParam) != 0) return false;
    auto it = items_.find(LOWORD(wParam));
    if (it == items_.end()) return false;
    it->second->click();
    result = 0;
    return true;
  }
  // The new menu is made and set before the old one is destroyed, so the window never shows a
  // freed menu. items_ is rebuilt to match the new ids.
  void build() {
    if (!form_ || !form_->hwnd()) return;
    HMENU old = menu_;
    menu_ = CreateMenu();
    UINT id = kFirstMenuId;
    items_.clear();
    for (Control* top : bar_.children()) {
      HMENU popup = CreatePopupMenu();
      for (Control* child : top->children()) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (!item) continue;
        if (item->separator()) {
          AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
        } else {
          AppendMenuW(popup, MF_STRING | (item->checked() ? MF_CHECKED : MF_UNCHECKED), id,
                      wide(item->caption()).c_str());
          // Only string items take an id: Open, a separator and Save get 40000 and 40001.
          items_[id++] = item;
        }
      }
      // The popup belongs to menu_ from here on, and DestroyMenu on menu_ frees it too.
      AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), wide(top->caption()).c_str());
    }
    if (bar_.visible()) {
      SetMenu(form_->hwnd(), menu_);
      DrawMenuBar(form_->hwnd());
    }
    if (old) DestroyMenu(old);
  }

 private:
  MenuBar& bar_;
  FormPeer* form_;
  HMENU menu_ = nullptr;
  std::map<UINT, MenuItem*> items_;
};

// Menu items are built by their bar; a caption or check change rebuilds it.
class MenuItemPeer : public ControlPeer {
 public:
  explicit MenuItemPeer(MenuItem& item) : item_(item) {}
  void update(int property) override {
    if (property != prop::kCaption && property != prop::kChecked) return;
    // Walks up to the nearest MenuBar ancestor and rebuilds that whole bar. Without one, or when
    // its peer is another type, nothing happens.
    for (Control* c = item_.parent(); c; c = c->parent())
      if (auto* bar = dynamic_cast<MenuBar*>(c)) {
        if (auto* p = dynamic_cast<MenuBarPeer*>(bar->peer())) p->build();
        return;
      }
  }

 private:
  MenuItem& item_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeMenuBarPeer(MenuBar& bar) { return std::make_unique<MenuBarPeer>(bar); }
std::unique_ptr<ControlPeer> MakeMenuItemPeer(MenuItem& item) { return std::make_unique<MenuItemPeer>(item); }

}  // namespace ui::win32
