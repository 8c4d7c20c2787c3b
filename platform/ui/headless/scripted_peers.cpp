// Headless peers for pictures and common dialogs.
#include "platform/ui/headless/scripted_peers.h"

namespace ui::headless {

namespace {

class HeadlessPicture : public PicturePeer {
 public:
  explicit HeadlessPicture(PeerScript& script) : script_(script) {}
  bool loadPicture(const std::string& path, Size& size) override {
    // The empty path is how clearPicture tells the peer to drop its picture; it succeeds without
    // the loader.
    if (path.empty()) return true;
    // Without a loader, every non-empty path fails.
    return script_.pictureLoader && script_.pictureLoader(path, size);
  }

 private:
  PeerScript& script_;
};

void Collect(Control& c, std::vector<PrintedControl>& out) {
  // Children come before their own children, depth first; the form itself is not listed.
  for (Control* child : c.children()) {
    PrintedControl p{child->name(), child->caption(), "", child->bounds()};
    // Only picture boxes fill in `picture`; other controls keep it empty.
    if (auto* pic = dynamic_cast<PictureBox*>(child)) p.picture = pic->picturePath();
    out.push_back(p);
    Collect(*child, out);
  }
}

class HeadlessDialogs : public CommonDialogPeer {
 public:
  explicit HeadlessDialogs(PeerScript& script) : script_(script) {}
  bool showFile(FileDialogOptions& options) override {
    // Every request is logged before it is answered, so cancelled ones show too.
    script_.fileRequests.push_back(options);
    if (script_.fileAnswers.empty()) return false;
    std::optional<std::string> answer = script_.fileAnswers.front();
    script_.fileAnswers.pop_front();
    // On a cancel, `fileName` keeps its preset value.
    if (!answer) return false;
    options.fileName = *answer;
    return true;
  }
  bool printForm(Form& form, std::uint32_t flags) override {
    script_.printerRequests.push_back(flags);
    // The form prints when no printer answers are scripted.
    bool print = true;
    if (!script_.printerAnswers.empty()) {
      print = script_.printerAnswers.front();
      script_.printerAnswers.pop_front();
    }
    if (!print) return false;
    PrintedForm printed{form.name(), form.clientSize(), flags, {}};
    Collect(form, printed.controls);
    script_.printed.push_back(printed);
    return true;
  }

 private:
  PeerScript& script_;
};

}  // namespace

void RegisterScriptedPeers(HeadlessBackend& backend, PeerScript& script) {
  // The peers keep a reference to `script`, so the script must live as long as they do.
  backend.registerPeer<PictureBox>([&script](PictureBox&) { return std::make_unique<HeadlessPicture>(script); });
  backend.registerPeer<CommonDialog>([&script](CommonDialog&) { return std::make_unique<HeadlessDialogs>(script); });
}

}  // namespace ui::headless
