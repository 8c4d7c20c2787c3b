// Decoded pictures and the page cache that keeps the last ones by path, size and write time, and
// decodes the page the reader will most likely ask for next on a worker thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/services.h"
#include "platform/ui/picture_data.h"
#include "viewer/imageinfo.h"

namespace viewer {

// A decoded page in the one form every backend draws and prints (see ui::PixelPicture).
struct Picture : ui::PixelPicture {};

// Turns a file's bytes into a picture as the window layer draws it; null with a status when it is
// not one. It checks the header with ReadImageInfo before anything is allocated (PixelDecoder
// makes such a decoder). Called on the cache's worker thread as well as on the caller's.
using PictureDecoder =
    std::function<std::shared_ptr<const ui::PictureData>(const std::string& bytes, ImageStatus& status)>;

// A decoder to pixels as a PictureDecoder; the size limits of ReadImageInfo apply before any allocation.
PictureDecoder PixelDecoder(ImageStatus (*decode)(const std::string& bytes, Picture& out));

// Bitmaps: core, info and V2 to V5 headers; 1, 4, 8, 16, 24 and 32 bits per pixel; run-length
// (4 and 8 bits) and bit-field masks. A file cut short shows the rows it holds, the rest grey.
ImageStatus DecodeBmp(const std::string& bytes, Picture& out);

// At most `capacity` decoded pages are alive at once, counting those being decoded (a cache of
// fewer than three pages does not read ahead); the page last loaded is never dropped for a read-ahead.
class PageCache {
 public:
  // A page is read ahead only when it and the page on the screen take at most `aheadBytes` as
  // pictures: two A4 pages scanned at 300 dpi (26 MB each) do; pages twice as fine are decoded
  // only when turned to, so that a 32-bit process never holds three of them.
  static constexpr std::size_t kAheadBytes = 64u << 20;
  PageCache(plat::FileSystem& files, PictureDecoder decoder, std::size_t capacity = 3,
            std::size_t aheadBytes = kAheadBytes);
  ~PageCache();
  PageCache(const PageCache&) = delete;
  PageCache& operator=(const PageCache&) = delete;

  // The picture of a file. The file is read and decoded again only when its size or write time
  // changed since the kept copy was made, so redrawing or resizing costs no decoding. A read-ahead
  // of the same file in its present state is waited for rather than repeated.
  std::shared_ptr<const ui::PictureData> load(const std::string& path, ImageStatus& status);

  // The size a picture of the given size is to be shown at; pictures of another size are scaled
  // (by area) to it when loaded or read ahead, and the scaled copy is kept beside the decoded one,
  // so a turn in a fit mode costs what a turn at natural size costs. No function: natural size.
  using Fit = std::function<void(std::int32_t& width, std::int32_t& height)>;
  void setFit(Fit fit);

  // Reads the file now and decodes it on the worker thread, so that a later load finds it ready.
  // A newer request replaces one that has not started; a missing file is ignored.
  void readAhead(const std::string& path);

  // Decodes done so far, by load and by read-ahead.
  int decodes() const;
  // Blocks until no read-ahead is queued or running.
  void waitIdle();
  void clear();

 private:
  struct Entry {
    std::string path;
    plat::FileStamp stamp;
    std::shared_ptr<const ui::PictureData> picture;
    std::shared_ptr<const ui::PictureData> shown;  // `picture` as the fit wants it, when scaled
  };
  // The picture as `fit` wants it: the decoded one, a copy made before, or a new copy.
  static std::shared_ptr<const ui::PictureData> Fitted(const Fit& fit, const std::shared_ptr<const ui::PictureData>& picture,
                                                       const std::shared_ptr<const ui::PictureData>& made);
  struct Job {
    std::string path;
    plat::FileStamp stamp;
    std::string bytes;
  };
  // Both under mutex_.
  std::list<Entry>::iterator find(const std::string& path);
  bool pending(const std::string& path, const plat::FileStamp& stamp) const;
  void workerLoop();

  plat::FileSystem& files_;
  PictureDecoder decoder_;
  std::size_t capacity_;
  std::size_t aheadBytes_;
  Fit fit_;  // under mutex_

  mutable std::mutex mutex_;
  std::condition_variable wake_;  // the worker: a job came or the cache closes
  std::condition_variable done_;  // loaders waiting for a read-ahead
  std::list<Entry> entries_;      // most recently loaded first
  std::unique_ptr<Job> queued_;
  std::unique_ptr<Job> running_;  // path and stamp only, while its bytes are decoded
  bool closing_ = false;
  int decodes_ = 0;
  std::thread worker_;
};

}  // namespace viewer
