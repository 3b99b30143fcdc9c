// The picture scaled sharply, by the CPU, into 32-bit pixels: the
// framebuffer's and the renderer's way between whole scales. It works on a
// rectangle at a time, so that a change to a few screen pixels costs a few
// drawable ones, and draws the pointer over the screen pixels before they
// are scaled, so that the arrow is scaled with the picture. No SDL.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "hosts/picture_layout.h"
#include "pc/host.h"
#include "pc/video_memory.h"

namespace hosts::sdl {

class SharpScaler {
 public:
  // The pixels' format: the 16 colours, and the pointer's outline and
  // fill. Each of its channels must be a byte of the 32 bits, since pixels
  // are mixed byte by byte.
  void set_colours(const std::array<uint32_t, 16>& palette, uint32_t outline, uint32_t fill);

  // The drawable pixels, relative to the picture's top-left corner, that
  // show any of the screen rectangle `screen_rect`: its squares and the
  // mixed pixels along its edges. The layout must not be at a whole scale.
  static Rect area(const PictureLayout& layout, const Rect& screen_rect);

  // Draws `area` of the picture (relative to its top-left corner, within
  // it) with the pointer over it; `pixels` is where the area's top-left
  // pixel goes, and `pitch_bytes` the distance from one row to the next.
  void draw(const pc::VideoMemory& video, const PictureLayout& layout, const Rect& area,
            pc::PointerPlace pointer, uint32_t* pixels, int pitch_bytes);

 private:
  // The drawable columns of `area` in screen row `screen_y`, mixed across.
  // Scaling it may take the place of an earlier row, never of row `keep`
  // (the upper of the pair being mixed down, or `screen_y` itself).
  const uint32_t* scaled_row(const pc::VideoMemory& video, const PictureLayout& layout,
                             const Rect& area, pc::PointerPlace pointer, int screen_y,
                             int keep);

  std::array<uint32_t, 16> palette_{};
  uint32_t outline_ = 0;
  uint32_t fill_ = 0;
  std::vector<uint32_t> screen_row_;  // the screen columns the area takes, pointer drawn
  // The last two screen rows scaled across, as the area's rows ask for
  // pairs of neighbours from the top down.
  std::array<std::vector<uint32_t>, 2> scaled_rows_;
  std::array<int, 2> scaled_row_y_{-1, -1};
};

}  // namespace hosts::sdl
