/*
 * Holds the arrow as rows of text and reads such shapes cell by cell or as a whole block of
 * pixels.
 */
#include "hosts/pointer.h"

namespace hosts {

const PointerShape kArrowPointer = {{
    "X           ",
    "XX          ",
    "X.X         ",
    "X..X        ",
    "X...X       ",
    "X....X      ",
    "X.....X     ",
    "X......X    ",
    "X.......X   ",
    "X........X  ",
    "X.........X ",
    "X......XXXXX",
    "X...X..X    ",
    "X..XX..X    ",
    "X.X  X..X   ",
    "XX   X..X   ",
    "X     X..X  ",
    "      X..X  ",
    "       XX   ",
}};

char pointer_cell(const PointerShape& shape, int x, int y) {
  // Checked before indexing, since each row holds just kWidth characters and a terminator.
  if (x < 0 || x >= PointerShape::kWidth || y < 0 || y >= PointerShape::kHeight) return ' ';
  return shape.rows[y][x];
}

void pointer_pixels(const PointerShape& shape, uint32_t outline, uint32_t fill, uint32_t* pixels) {
  constexpr uint32_t kTransparent = 0x00000000;
  for (int y = 0; y < PointerShape::kHeight; ++y) {
    for (int x = 0; x < PointerShape::kWidth; ++x) {
      const char cell = shape.rows[y][x];
      // Rows follow each other without padding: cell (2, 1) lands at 1 * 12 + 2 = 14, so `pixels`
      // needs room for 12 * 19 = 228 values.
      pixels[y * PointerShape::kWidth + x] =
          cell == 'X' ? outline : cell == '.' ? fill : kTransparent;
    }
  }
}

}  // namespace hosts
