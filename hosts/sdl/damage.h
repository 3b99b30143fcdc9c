// What part of the picture must be drawn again. A window shows the screen
// as it was when last shown; the parts that differ now are the pixels the
// machine marked written since then and the squares the pointer left and
// entered. Drawing only those keeps a blinking cursor from costing a whole
// frame. Plain arithmetic on screen pixels, no SDL.
#pragma once

#include <vector>

#include "hosts/picture_layout.h"
#include "pc/host.h"
#include "pc/video_memory.h"

namespace hosts::sdl {

// The screen pixels the pointer covers, clipped to the screen; empty when
// it is hidden.
Rect pointer_area(pc::PointerPlace pointer);

class PictureDamage {
 public:
  // Rectangles of screen pixels, clipped to the screen, that differ from
  // what was last shown: the video memory's changed rows, and the pointer's
  // squares when it moved; remembers the pointer as shown now. With
  // `everything`, or before anything was shown, the whole screen. The
  // list is the object's own, kept for the next take.
  const std::vector<Rect>& take(const pc::VideoMemory& video, pc::PointerPlace pointer,
                                bool everything);

 private:
  std::vector<Rect> damage_;
  bool shown_once_ = false;
  pc::PointerPlace shown_pointer_;
};

}  // namespace hosts::sdl
