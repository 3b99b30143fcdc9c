// The line rasteriser the library's outlines and stroked text share.
// Internal to the library.
#pragma once

#include <vector>

namespace graphlib {

// A straight line from (x1, y1) to (x2, y2), both end points drawn, clipped
// to the screen. Along the longer axis every step gets one pixel; across it
// the pixel is the one nearest the exact line, a tie going away from the
// start. The line is always walked from the end with the smaller coordinate
// on the longer axis, so swapping the ends draws the same pixels. Any int
// coordinates are fine: only the part on the screen is walked.
void draw_line(int x1, int y1, int x2, int y2, int colour);

struct LinePixel {
  int x;
  int y;
};

// Appends to `pixels` the pixels draw_line draws for the same line, in the
// order it walks them, without drawing.
void line_pixels(int x1, int y1, int x2, int y2, std::vector<LinePixel>& pixels);

}  // namespace graphlib
