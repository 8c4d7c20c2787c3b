// The system's picture loader behind two decoders: by path for the picture boxes that load their
// own file, and from bytes for pages that were read (and checked) by the viewer.
#include "platform/ui/win32/picture_decode.h"

#include <ole2.h>

#include <cstring>

#include "platform/ui/win32/win32_backend.h"
#include "platform/ui/win32/win32_peers.h"

namespace ui::win32 {

namespace {

// One apartment per decoding thread, left when the thread ends.
struct Apartment {
  // Records whether joining succeeded, so CoUninitialize runs only to balance a successful
  // CoInitializeEx; a thread already in another mode is not left.
  bool joined = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  ~Apartment() {
    if (joined) CoUninitialize();
  }
};
void JoinApartment() {
  // Made on a thread's first decode and destroyed when that thread ends.
  thread_local Apartment apartment;
  (void)apartment;
}

// Takes over the caller's reference: a SystemPicture releases it later, and otherwise it is
// released here. Only bitmaps of positive width and height are kept; other picture types give
// null.
std::shared_ptr<const SystemPicture> TakeBitmap(IPicture* picture) {
  OLE_HANDLE handle = 0;
  short type = 0;
  if (SUCCEEDED(picture->get_Type(&type)) && type == PICTYPE_BITMAP && SUCCEEDED(picture->get_Handle(&handle))) {
    BITMAP info{};
    // OLE_HANDLE is 32 bits wide, so it is widened through UINT_PTR before becoming a handle.
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
    if (GetObjectW(bitmap, sizeof info, &info) && info.bmWidth > 0 && info.bmHeight > 0)
      return std::make_shared<SystemPicture>(picture, bitmap, info.bmWidth, info.bmHeight);
  }
  picture->Release();
  return nullptr;
}

}  // namespace

std::shared_ptr<const SystemPicture> DecodePictureFile(const std::string& path) {
  JoinApartment();
  IPicture* picture = nullptr;
  std::wstring widePath = wide(path);
  if (FAILED(OleLoadPicturePath(const_cast<LPOLESTR>(widePath.c_str()), nullptr, 0, 0, IID_IPicture,
                                reinterpret_cast<void**>(&picture))) ||
      !picture)
    return nullptr;
  return TakeBitmap(picture);
}

std::shared_ptr<const SystemPicture> DecodePictureBytes(const std::string& bytes) {
  JoinApartment();
  // Empty input is refused before any allocation.
  if (bytes.empty()) return nullptr;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!memory) return nullptr;
  void* at = GlobalLock(memory);
  if (!at) {
    GlobalFree(memory);
    return nullptr;
  }
  std::memcpy(at, bytes.data(), bytes.size());
  GlobalUnlock(memory);
  IStream* stream = nullptr;
  // With TRUE the stream owns the memory and frees it on its last release. Only when the stream
  // was not made is the memory still ours to free.
  if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream)) || !stream) {
    GlobalFree(memory);
    return nullptr;
  }
  IPicture* picture = nullptr;
  const HRESULT loaded = OleLoadPicture(stream, static_cast<LONG>(bytes.size()), FALSE, IID_IPicture,
                                        reinterpret_cast<void**>(&picture));
  // Releasing the stream here frees the copied bytes once loading has returned.
  stream->Release();
  if (FAILED(loaded) || !picture) return nullptr;
  return TakeBitmap(picture);
}

// Hands the bytes decoder out under the PictureData base type.
std::shared_ptr<const PictureData> DecodeSystemPicture(const std::string& bytes) { return DecodePictureBytes(bytes); }

}  // namespace ui::win32
