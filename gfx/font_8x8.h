// The default font: an 8×8 bitmap for the printable ASCII characters.
#pragma once

#include "gfx/printable_ascii.h"

namespace graphlib {

constexpr int kBitmapCellSize = 8;  // pixels per side of a cell at size 1

// One glyph, top row first; in each row an 'X' is a drawn pixel and a '.'
// is left alone.
struct BitmapGlyph {
  char character;
  const char* rows[kBitmapCellSize];
};

// The glyph for `c`, or null for a character outside 32..126 (such a
// character takes a cell and draws nothing).
const BitmapGlyph* bitmap_glyph(unsigned char c);

}  // namespace graphlib
