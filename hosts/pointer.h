// The mouse pointer the host draws over the picture: a white arrow with a
// black outline, its hot spot at the tip (the top-left pixel), in screen
// pixels so that it is scaled with the picture.
#pragma once

#include <cstdint>

namespace hosts {

struct PointerShape {
  static constexpr int kWidth = 12;
  static constexpr int kHeight = 19;
  // One text row per pixel row: 'X' outline, '.' fill, ' ' transparent.
  const char* rows[kHeight];
};

extern const PointerShape kArrowPointer;

// The shape's cell at (x, y) from its hot spot: 'X', '.', or ' ' also
// outside the shape.
char pointer_cell(const PointerShape& shape, int x, int y);

// The shape as 32-bit pixels, row after row: `outline` and `fill` (in the
// caller's pixel format, e.g. from packed_palette), and 0, transparent in
// any format with alpha, where the shape has no pixel.
void pointer_pixels(const PointerShape& shape, uint32_t outline, uint32_t fill, uint32_t* pixels);

}  // namespace hosts
