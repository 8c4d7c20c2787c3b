// The page cache with its read-ahead worker.
#include "viewer/picture.h"

#include "viewer/scale.h"

namespace viewer {

PictureDecoder PixelDecoder(ImageStatus (*decode)(const std::string& bytes, Picture& out)) {
  return [decode](const std::string& bytes, ImageStatus& status) -> std::shared_ptr<const ui::PictureData> {
    auto picture = std::make_shared<Picture>();
    status = decode(bytes, *picture);
    if (status != ImageStatus::Ok) return nullptr;
    return picture;
  };
}

PageCache::PageCache(plat::FileSystem& files, PictureDecoder decoder, std::size_t capacity, std::size_t aheadBytes)
    : files_(files), decoder_(std::move(decoder)), capacity_(capacity < 1 ? 1 : capacity), aheadBytes_(aheadBytes) {}

namespace {
std::uint64_t PictureBytes(std::int32_t width, std::int32_t height) {
  return std::uint64_t{ui::PixelPicture::StrideFor(width)} * static_cast<std::uint64_t>(height);
}
}  // namespace

PageCache::~PageCache() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
    queued_.reset();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

std::list<PageCache::Entry>::iterator PageCache::find(const std::string& path) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (it->path == path) return it;
  return entries_.end();
}

bool PageCache::pending(const std::string& path, const plat::FileStamp& stamp) const {
  return running_ && running_->path == path && running_->stamp == stamp;
}

void PageCache::setFit(Fit fit) {
  std::lock_guard<std::mutex> lock(mutex_);
  fit_ = std::move(fit);
}

std::shared_ptr<const ui::PictureData> PageCache::Fitted(const Fit& fit, const std::shared_ptr<const ui::PictureData>& picture,
                                                         const std::shared_ptr<const ui::PictureData>& made) {
  if (!fit || !picture) return picture;
  std::int32_t w = picture->width, h = picture->height;
  fit(w, h);
  if (w == picture->width && h == picture->height) return picture;
  if (made && made->width == w && made->height == h) return made;
  const auto* pixels = dynamic_cast<const ui::PixelPicture*>(picture.get());
  if (!pixels) return picture;  // a form this cache cannot scale is shown as it is
  std::shared_ptr<const ui::PictureData> scaled = ScaleByArea(*pixels, w, h);
  return scaled ? scaled : picture;
}

std::shared_ptr<const ui::PictureData> PageCache::load(const std::string& path, ImageStatus& status) {
  status = ImageStatus::NotAPicture;
  plat::FileStamp stamp;
  if (files_.stamp(path, stamp) != plat::err::kSuccess) return nullptr;
  std::string bytes;
  bool haveBytes = false;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return !pending(path, stamp); });
    auto it = find(path);
    if (it != entries_.end()) {
      if (it->stamp == stamp) {
        entries_.splice(entries_.begin(), entries_, it);
        status = ImageStatus::Ok;
        const Fit fit = fit_;
        const auto picture = it->picture, made = it->shown;
        lock.unlock();
        // Scaled outside the lock: a resize in a fit mode makes a new copy of the kept page.
        auto shown = Fitted(fit, picture, made);
        lock.lock();
        if (shown != made && shown != picture)
          if (auto again = find(path); again != entries_.end() && again->picture == picture) again->shown = shown;
        return shown;
      }
      entries_.erase(it);
    }
    // A read-ahead of this very file that has not started is taken over here with its bytes.
    if (queued_ && queued_->path == path && queued_->stamp == stamp) {
      bytes = std::move(queued_->bytes);
      queued_.reset();
      haveBytes = true;
      done_.notify_all();
    }
    // Room for the page about to be decoded; the page on the screen stays until it is replaced.
    while (entries_.size() > 1 && entries_.size() + 1 + (running_ ? 1 : 0) > capacity_) entries_.pop_back();
  }
  if (!haveBytes && files_.readFile(path, bytes) != plat::err::kSuccess) return nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++decodes_;
  }
  auto picture = decoder_(bytes, status);
  if (!picture) return nullptr;
  Fit fit;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    fit = fit_;
  }
  auto shown = Fitted(fit, picture, nullptr);
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.push_front({path, stamp, picture, shown != picture ? shown : nullptr});
  while (entries_.size() > 1 && entries_.size() + (running_ ? 1 : 0) > capacity_) entries_.pop_back();
  return shown;
}

void PageCache::readAhead(const std::string& path) {
  // A turn may decode its own page while one is decoded ahead: with the page on the screen that
  // makes three, and less room would break the bound.
  if (capacity_ < 3) return;
  plat::FileStamp stamp;
  if (files_.stamp(path, stamp) != plat::err::kSuccess) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = find(path);
    if ((it != entries_.end() && it->stamp == stamp) || pending(path, stamp)) return;
    if (queued_ && queued_->path == path && queued_->stamp == stamp) return;
  }
  // Bytes are read on the caller's thread: the file services are not shared with the worker.
  auto job = std::make_unique<Job>();
  plat::FileStamp after;
  if (files_.readFile(path, job->bytes) != plat::err::kSuccess || files_.stamp(path, after) != plat::err::kSuccess ||
      after != stamp)
    return;
  job->path = path;
  job->stamp = stamp;
  ImageInfo info;
  const bool measured = ReadImageInfo(job->bytes, info) == ImageStatus::Ok;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::uint64_t shown =
        entries_.empty() ? 0 : PictureBytes(entries_.front().picture->width, entries_.front().picture->height);
    if (measured && shown + PictureBytes(info.width, info.height) > aheadBytes_) return;
    queued_ = std::move(job);
    if (!worker_.joinable()) worker_ = std::thread(&PageCache::workerLoop, this);
  }
  wake_.notify_one();
}

void PageCache::workerLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return closing_ || queued_; });
    if (closing_) return;
    running_ = std::move(queued_);
    std::string bytes = std::move(running_->bytes);
    // The page being decoded counts against the bound from now on; the page last loaded stays.
    if (auto it = find(running_->path); it != entries_.end() && it != entries_.begin()) entries_.erase(it);
    while (entries_.size() > 1 && entries_.size() + 1 > capacity_) entries_.pop_back();
    ++decodes_;
    lock.unlock();
    ImageStatus status;
    auto picture = decoder_(bytes, status);
    bytes = std::string();
    lock.lock();
    const Fit fit = fit_;
    lock.unlock();
    auto shown = Fitted(fit, picture, nullptr);
    lock.lock();
    // Behind the page on the screen, which stays the most recent. A copy of the same file that a
    // turn decoded meanwhile (the file had changed) is newer and stays instead.
    if (picture && !closing_ && find(running_->path) == entries_.end()) {
      entries_.insert(entries_.empty() ? entries_.end() : std::next(entries_.begin()),
                      {running_->path, running_->stamp, picture, shown != picture ? shown : nullptr});
      while (entries_.size() > capacity_) entries_.pop_back();
    }
    running_.reset();
    done_.notify_all();
  }
}

int PageCache::decodes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return decodes_;
}

void PageCache::waitIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [&] { return !queued_ && !running_; });
}

void PageCache::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.clear();
  queued_.reset();
}

}  // namespace viewer
