#include "hosts/sdl/damage.h"

#include <algorithm>
#include <cstring>

#include "hosts/pointer.h"

namespace hosts::sdl {

namespace {

constexpr int kWidth = pc::VideoMemory::kWidth;
constexpr int kHeight = pc::VideoMemory::kHeight;

bool is_empty(const Rect& rect) { return rect.width <= 0 || rect.height <= 0; }

}  // namespace

Rect pointer_area(PointerPlace pointer) {
  if (!pointer.visible) return Rect{};
  const int right = std::min(kWidth, pointer.x + PointerShape::kWidth);
  const int bottom = std::min(kHeight, pointer.y + PointerShape::kHeight);
  const int left = std::max(0, pointer.x);
  const int top = std::max(0, pointer.y);
  if (right <= left || bottom <= top) return Rect{};
  return Rect{left, top, right - left, bottom - top};
}

Rect PictureDamage::changed_pixels(const pc::VideoMemory& video) {
  int top = kHeight;
  int bottom = -1;
  int left = kWidth;
  int right = -1;
  for (int y = 0; y < kHeight; ++y) {
    uint8_t* shown = &shown_[static_cast<std::size_t>(y) * kWidth];
    const uint8_t* now = video.row(y);
    if (std::memcmp(shown, now, kWidth) == 0) continue;
    top = std::min(top, y);
    bottom = y;
    int first = 0;
    while (shown[first] == now[first]) ++first;
    int last = kWidth - 1;
    while (shown[last] == now[last]) --last;
    left = std::min(left, first);
    right = std::max(right, last);
    std::memcpy(shown, now, kWidth);
  }
  if (bottom < 0) return Rect{};
  return Rect{left, top, right - left + 1, bottom - top + 1};
}

std::vector<Rect> PictureDamage::take(const pc::VideoMemory& video, bool video_changed,
                                      PointerPlace pointer, bool everything) {
  std::vector<Rect> damage;
  if (everything || shown_.empty()) {
    shown_.resize(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
      std::memcpy(&shown_[static_cast<std::size_t>(y) * kWidth], video.row(y), kWidth);
    }
    damage.push_back(Rect{0, 0, kWidth, kHeight});
  } else {
    if (video_changed) damage.push_back(changed_pixels(video));
    if (pointer != shown_pointer_) {
      damage.push_back(pointer_area(shown_pointer_));
      damage.push_back(pointer_area(pointer));
    }
    damage.erase(std::remove_if(damage.begin(), damage.end(), is_empty), damage.end());
  }
  shown_pointer_ = pointer;
  return damage;
}

}  // namespace hosts::sdl
