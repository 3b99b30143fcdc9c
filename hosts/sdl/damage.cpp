/*
 * Collects the rectangles to redraw since the last take, from the video memory's changed span and
 * the pointer's old and new places. Each take records the pointer as shown, so its result should
 * really be drawn. The video memory is only read, so its change marks are not cleared here.
 */
#include "hosts/sdl/damage.h"

#include <algorithm>

#include "hosts/pointer.h"

namespace hosts::sdl {

namespace {

constexpr int kWidth = pc::VideoMemory::kWidth;
constexpr int kHeight = pc::VideoMemory::kHeight;

bool is_empty(const Rect& rect) { return rect.width <= 0 || rect.height <= 0; }

}  // namespace

Rect pointer_area(pc::PointerPlace pointer) {
  if (!pointer.visible) return Rect{};
  const int right = std::min(kWidth, pointer.x + PointerShape::kWidth);
  const int bottom = std::min(kHeight, pointer.y + PointerShape::kHeight);
  const int left = std::max(0, pointer.x);
  const int top = std::max(0, pointer.y);
  // A pointer wholly off the screen would give a negative or zero size.
  if (right <= left || bottom <= top) return Rect{};
  return Rect{left, top, right - left, bottom - top};
}

const std::vector<Rect>& PictureDamage::take(const pc::VideoMemory& video,
                                             pc::PointerPlace pointer, bool everything) {
  damage_.clear();
  if (everything || !shown_once_) {
    damage_.push_back(Rect{0, 0, kWidth, kHeight});
  } else {
    if (video.changed()) {
      const pc::VideoMemory::Span columns = video.changed_columns();
      damage_.push_back(Rect{columns.first, video.changed_top(), columns.end - columns.first,
                            video.changed_bottom() - video.changed_top()});
    }
    if (pointer != shown_pointer_) {
      // The old place is needed too, or the pointer's former image would stay on the screen.
      damage_.push_back(pointer_area(shown_pointer_));
      damage_.push_back(pointer_area(pointer));
    }
    damage_.erase(std::remove_if(damage_.begin(), damage_.end(), is_empty), damage_.end());
  }
  shown_once_ = true;
  shown_pointer_ = pointer;
  return damage_;
}

}  // namespace hosts::sdl
