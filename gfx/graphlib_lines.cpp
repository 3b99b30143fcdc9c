#include "gfx/graphlib_lines.h"

#include <cstdint>
#include <utility>

#include "gfx/graphlib.h"
#include "gfx/graphlib_clip.h"
#include "gfx/graphlib_state.h"

namespace graphlib {
namespace {

long long magnitude(long long v) { return v < 0 ? -v : v; }

// Walks a line whose longer axis runs from `major_start` over
// `major_length` >= 0 steps while the other axis moves by `minor_delta`,
// with |minor_delta| <= major_length. Only the steps whose major coordinate
// lies in [0, major_extent) are visited, so at most one screen's width of
// work is done however long the line. `plot_at(major, minor)` draws a pixel.
//
// The minor offset at step i is i * |minor_delta| / major_length rounded
// half up. Coordinates are ints, so major_length and |minor_delta| are below
// 2^32, their product below 2^64: unsigned 64-bit arithmetic is exact. The
// first visited step's offset is divided out once; from there the quotient
// and remainder are carried step by step, which gives the same offsets
// since the offset never grows by more than one a step.
template <typename PlotAt>
void walk(long long major_start, long long major_length, long long minor_start,
          long long minor_delta, long long major_extent, PlotAt plot_at) {
  long long first = major_start < 0 ? -major_start : 0;
  long long last = major_extent - 1 - major_start;
  if (last > major_length) last = major_length;
  if (first > last) return;

  const uint64_t rise = static_cast<uint64_t>(magnitude(minor_delta));
  const uint64_t run = static_cast<uint64_t>(major_length);
  const long long minor_sign = minor_delta < 0 ? -1 : 1;
  uint64_t offset = 0;
  uint64_t remainder = 0;
  if (run != 0) {
    const uint64_t scaled = static_cast<uint64_t>(first) * rise + run / 2;
    offset = scaled / run;
    remainder = scaled % run;
  }
  for (long long i = first; i <= last; ++i) {
    plot_at(major_start + i, minor_start + minor_sign * static_cast<long long>(offset));
    remainder += rise;
    if (remainder >= run) {
      remainder -= run;
      ++offset;
    }
  }
}

// A row of pixels from x1 to x2 inclusive (x1 <= x2), clipped.
void draw_row(long long x1, long long x2, long long y, int colour) {
  if (y < 0 || y >= kScreenHeight) return;
  if (x1 < 0) x1 = 0;
  if (x2 > kScreenWidth - 1) x2 = kScreenWidth - 1;
  if (x1 > x2) return;
  pc::machine().video.fill_span(static_cast<int>(x1), static_cast<int>(y),
                                static_cast<int>(x2 - x1 + 1), static_cast<uint8_t>(colour));
}

// Every pixel of the line, walked from the end with the smaller coordinate
// on the longer axis; `plot(x, y)` draws one, and clips across that axis.
template <typename Plot>
void walk_line(int x1, int y1, int x2, int y2, Plot plot) {
  const long long dx = static_cast<long long>(x2) - x1;
  const long long dy = static_cast<long long>(y2) - y1;
  if (magnitude(dx) >= magnitude(dy)) {
    if (dx < 0) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    walk(x1, magnitude(dx), y1, static_cast<long long>(y2) - y1, kScreenWidth,
         [&plot](long long x, long long y) { plot(x, y); });
  } else {
    if (dy < 0) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    walk(y1, magnitude(dy), x1, static_cast<long long>(x2) - x1, kScreenHeight,
         [&plot](long long y, long long x) { plot(x, y); });
  }
}

}  // namespace

void draw_line(int x1, int y1, int x2, int y2, int colour) {
  if (y1 == y2) {
    draw_row(x2 < x1 ? x2 : x1, x2 < x1 ? x1 : x2, y1, colour);
    return;
  }
  pc::VideoMemory& video = pc::machine().video;
  walk_line(x1, y1, x2, y2,
            [&video, colour](long long x, long long y) { plot(video, x, y, colour); });
}

void line_pixels(int x1, int y1, int x2, int y2, std::vector<LinePixel>& pixels) {
  walk_line(x1, y1, x2, y2, [&pixels](long long x, long long y) {
    if (on_screen(x, y)) pixels.push_back(LinePixel{static_cast<int>(x), static_cast<int>(y)});
  });
}

}  // namespace graphlib

void line(int x1, int y1, int x2, int y2) {
  if (!graphlib::require_graphics()) return;
  graphlib::draw_line(x1, y1, x2, y2, graphlib::state().colour);
}

void rectangle(int left, int top, int right, int bottom) {
  if (!graphlib::require_graphics()) return;
  const int colour = graphlib::state().colour;
  graphlib::draw_line(left, top, right, top, colour);
  graphlib::draw_line(right, top, right, bottom, colour);
  graphlib::draw_line(right, bottom, left, bottom, colour);
  graphlib::draw_line(left, bottom, left, top, colour);
}
