// The rows of pictures, with the one set of rows kept for the next picture.
#include "platform/ui/picture_data.h"

#include <mutex>

namespace ui {

namespace {

struct Kept {
  std::mutex mutex;
  std::uint8_t* rows = nullptr;
  std::size_t capacity = 0;
};
Kept& kept() {
  static Kept k;
  return k;
}

}  // namespace

void RecycleRows::operator()(std::uint8_t* rows) const {
  if (!rows) return;
  Kept& k = kept();
  std::lock_guard<std::mutex> lock(k.mutex);
  // The larger set stays: pages come in one size or a few.
  if (capacity >= k.capacity) {
    std::swap(rows, k.rows);
    k.capacity = capacity;
  }
  delete[] rows;
}

bool PixelPicture::allocate(std::int32_t w, std::int32_t h) {
  const std::size_t need = StrideFor(w) * static_cast<std::size_t>(h);
  pixels.reset();
  std::uint8_t* rows = nullptr;
  std::size_t capacity = need;
  {
    Kept& k = kept();
    std::lock_guard<std::mutex> lock(k.mutex);
    // Not for a picture much smaller: the rest of the set would lie idle with it.
    if (k.rows && k.capacity >= need && k.capacity - need <= need / 4) {
      rows = k.rows;
      capacity = k.capacity;
      k.rows = nullptr;
      k.capacity = 0;
    }
  }
  if (!rows) rows = new (std::nothrow) std::uint8_t[need];
  if (!rows) {
    release();
    return false;
  }
  pixels = std::unique_ptr<std::uint8_t[], RecycleRows>(rows, RecycleRows{capacity});
  width = w;
  height = h;
  stride = StrideFor(w);
  return true;
}

}  // namespace ui
