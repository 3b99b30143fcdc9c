// What part of the picture must be drawn again. A window shows the screen
// as it was when last shown; the parts that differ now are the pixels of
// video memory that changed and the squares the pointer left and entered.
// Drawing only those keeps a blinking cursor from costing a whole frame.
// Plain arithmetic on screen pixels, no SDL.
#pragma once

#include <cstdint>
#include <vector>

#include "hosts/sdl/layout.h"
#include "pc/video_memory.h"

namespace hosts::sdl {

// Where the host draws the mouse pointer, in screen pixels.
struct PointerPlace {
  bool visible = false;
  int x = 0;
  int y = 0;
  bool operator==(const PointerPlace& other) const {
    return visible == other.visible && (!visible || (x == other.x && y == other.y));
  }
  bool operator!=(const PointerPlace& other) const { return !(*this == other); }
};

// The screen pixels the pointer covers, clipped to the screen; empty when
// it is hidden.
Rect pointer_area(PointerPlace pointer);

class PictureDamage {
 public:
  // Rectangles of screen pixels, clipped to the screen, that differ from
  // what was last shown, and remembers the screen and the pointer as shown
  // now. `video_changed` is video memory's own changed flag (nothing can
  // differ without it). With `everything`, or before anything was shown,
  // the whole screen.
  std::vector<Rect> take(const pc::VideoMemory& video, bool video_changed, PointerPlace pointer,
                         bool everything);

 private:
  // The bounding box of the pixels that differ from the copy, which is
  // brought up to date; empty when none does.
  Rect changed_pixels(const pc::VideoMemory& video);

  std::vector<uint8_t> shown_;  // video memory as last shown
  PointerPlace shown_pointer_;
};

}  // namespace hosts::sdl
