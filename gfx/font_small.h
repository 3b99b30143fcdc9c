// The small font: stroked glyphs for the printable ASCII characters, drawn
// as polylines on a small design grid and scaled by the text size.
#pragma once

#include <vector>

#include "gfx/printable_ascii.h"

namespace graphlib {

// The design grid: x from 0 to a glyph's advance, y from 0 (top of the
// cell) to kStrokeCellBottom. Capitals and ascenders start on row 1, small
// letters on row 3, the baseline is row 7 and descenders end on row 9.
constexpr int kStrokeCellBottom = 9;
// The text size that draws the design grid 1:1; size s scales by s / 4.
constexpr int kStrokeDesignSize = 4;

// One glyph: `advance` design units from its origin to the next glyph's,
// and `strokes`, polylines written as "x,y x,y ..." separated by " | ". A
// polyline of one point is a dot.
struct StrokeGlyph {
  char character;
  int advance;
  const char* strokes;
};

struct DesignPoint {
  int x;
  int y;
};
using Polyline = std::vector<DesignPoint>;

// The glyph for `c`, or null for a character outside 32..126 (such a
// character advances like a space and draws nothing).
const StrokeGlyph* stroke_glyph(unsigned char c);

// The advance of a space, also taken by characters without a glyph.
int stroke_space_advance();

// Reads a glyph's strokes. Returns false, with `paths` holding what was
// read up to the fault, when the text is not a list of polylines.
bool parse_strokes(const char* strokes, std::vector<Polyline>& paths);

// The polylines of `c`'s glyph, read once; empty for characters without one.
const std::vector<Polyline>& stroke_paths(unsigned char c);

}  // namespace graphlib
