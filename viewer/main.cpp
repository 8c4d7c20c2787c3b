// Entry of PaginaV1.exe: the running system's services, the Win32 windows and the viewer.
#include "platform/sys/win32/win32_services.h"
#include "platform/ui/application.h"
#include "platform/ui/win32/win32_backend.h"
#include "viewer/forms.h"
#include "viewer/jpeg_decode.h"
#include "viewer/viewer_app.h"

int main() {
  plat::Services services = plat::hostServices().services();
  ui::Application app(ui::win32::CreateBackend());
  app.setTitle("Pagina Viewer");
  std::string folder = services.system.programPath();
  folder = folder.substr(0, folder.rfind('\\'));
  viewer::Form1 form(app, {folder + "\\toolbar.bmp"});
  viewer::UiViewerHost host(app, form);
  // Pages and every other picture the windows load, decoded by our own decoders.
  const viewer::PictureDecoder decoder = viewer::PixelDecoder(viewer::DecodePicture);
  ui::win32::DecodePictureFilesWith([&services, decoder](const std::string& path) -> std::shared_ptr<const ui::PictureData> {
    std::string bytes;
    if (services.files.readFile(path, bytes) != plat::err::kSuccess) return nullptr;
    viewer::ImageStatus status;
    return decoder(bytes, status);
  });
  host.decodePagesWith(services.files, decoder);
  viewer::ViewerApp viewer(services.files, services.shell, services.system, host);
  host.attach(viewer);
  app.createForm(form);
  viewer.load(ui::win32::CommandLineTail());
  app.run();
  return 0;
}
