// What the 8×8 font draws for a character, taken from the graphics library
// itself, so that tests can check a cell of the screen pixel by pixel.
#pragma once

#include <array>

namespace testing_support {

// ink[row * 8 + column] is true where the character has a pixel. Draws in a
// scratch corner of the video memory and leaves it as it was.
std::array<bool, 64> glyph_ink(char c);

// True when the 8×8 cell at (x, y) shows `c` in `ink_colour` on
// `background`, pixel for pixel, according to `read(x, y)`.
template <typename Reader>
bool cell_shows(const Reader& read, int x, int y, char c, int ink_colour, int background) {
  const std::array<bool, 64> ink = glyph_ink(c);
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      const int expected = ink[row * 8 + column] ? ink_colour : background;
      if (static_cast<int>(read(x + column, y + row)) != expected) return false;
    }
  }
  return true;
}

}  // namespace testing_support
