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
// 2^32, their product below 2^64: unsigned 64-bit arithmetic is exact.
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
  for (long long i = first; i <= last; ++i) {
    long long offset = 0;
    if (run != 0) {
      offset = static_cast<long long>((static_cast<uint64_t>(i) * rise + run / 2) / run);
    }
    plot_at(major_start + i, minor_start + minor_sign * offset);
  }
}

}  // namespace

void draw_line(int x1, int y1, int x2, int y2, int colour) {
  const long long dx = static_cast<long long>(x2) - x1;
  const long long dy = static_cast<long long>(y2) - y1;
  if (magnitude(dx) >= magnitude(dy)) {
    if (dx < 0) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    walk(x1, magnitude(dx), y1, static_cast<long long>(y2) - y1, kScreenWidth,
         [colour](long long x, long long y) { plot(x, y, colour); });
  } else {
    if (dy < 0) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    walk(y1, magnitude(dy), x1, static_cast<long long>(x2) - x1, kScreenHeight,
         [colour](long long y, long long x) { plot(x, y, colour); });
  }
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
