// Fill style and flood fill.
#include <cstdint>
#include <vector>

#include "gfx/graphlib.h"
#include "gfx/graphlib_clip.h"
#include "gfx/graphlib_state.h"

namespace {

struct Seed {
  int x;
  int y;
};

// Scanline flood fill. `reached` marks the pixels already filled, so pixels
// that held the fill colour before are still crossed, and none is taken
// twice. The work list lives on the heap and holds at most a few entries per
// filled run, so a fill of the whole screen needs no deep recursion.
void fill_from(int seed_x, int seed_y, uint8_t border, uint8_t fill) {
  pc::VideoMemory& video = pc::machine().video;
  const int width = graphlib::kScreenWidth;
  const int height = graphlib::kScreenHeight;
  std::vector<uint8_t> reached(static_cast<size_t>(width) * height, 0);
  auto open = [&](int x, int y) {
    return !reached[static_cast<size_t>(y) * width + x] && video.pixel(x, y) != border;
  };

  std::vector<Seed> work{{seed_x, seed_y}};
  while (!work.empty()) {
    const Seed seed = work.back();
    work.pop_back();
    if (!open(seed.x, seed.y)) continue;

    int left = seed.x;
    while (left > 0 && open(left - 1, seed.y)) --left;
    int right = seed.x;
    while (right < width - 1 && open(right + 1, seed.y)) ++right;
    for (int x = left; x <= right; ++x) {
      reached[static_cast<size_t>(seed.y) * width + x] = 1;
      video.set_pixel(x, seed.y, fill);
    }

    for (int y : {seed.y - 1, seed.y + 1}) {
      if (y < 0 || y >= height) continue;
      for (int x = left; x <= right; ++x) {
        if (open(x, y) && (x == left || !open(x - 1, y))) work.push_back({x, y});
      }
    }
  }
}

}  // namespace

void setfillstyle(int pattern, int colour) {
  if (!graphlib::require_graphics()) return;
  graphlib::GraphState& s = graphlib::state();
  if (pattern != EMPTY_FILL && pattern != SOLID_FILL) {
    s.result = grError;
    return;
  }
  s.fill_pattern = pattern;
  s.fill_colour = graphlib::palette_index(colour);
}

void floodfill(int x, int y, int border) {
  if (!graphlib::require_graphics()) return;
  const uint8_t border_colour = static_cast<uint8_t>(graphlib::palette_index(border));
  if (!graphlib::on_screen(x, y) || pc::machine().video.pixel(x, y) == border_colour) return;
  const graphlib::GraphState& s = graphlib::state();
  const int fill = s.fill_pattern == EMPTY_FILL ? 0 : s.fill_colour;
  fill_from(x, y, border_colour, static_cast<uint8_t>(fill));
}
