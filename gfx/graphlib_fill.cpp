// Fill style and flood fill.
#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/graphlib.h"
#include "gfx/graphlib_clip.h"
#include "gfx/graphlib_state.h"

namespace {

constexpr int kWidth = graphlib::kScreenWidth;
constexpr int kHeight = graphlib::kScreenHeight;

struct Seed {
  int x;
  int y;
};

// Which pixels the fill in progress has taken: a pixel is taken when its
// mark equals the fill's number. Each fill takes the next number, so the
// map is kept from fill to fill and cleared only when the numbers run out,
// instead of being made and cleared for every fill.
class FillMarks {
 public:
  void start_fill() {
    if (marks_.empty()) marks_.assign(static_cast<std::size_t>(kWidth) * kHeight, 0);
    if (++current_ == 0) {
      std::memset(marks_.data(), 0, marks_.size());
      current_ = 1;
    }
  }
  bool taken(int x, int y) const { return marks_[index(x, y)] == current_; }
  void take_run(int left, int right, int y) {
    std::memset(&marks_[index(left, y)], current_, static_cast<std::size_t>(right - left + 1));
  }

 private:
  static std::size_t index(int x, int y) { return static_cast<std::size_t>(y) * kWidth + x; }

  std::vector<uint8_t> marks_;
  uint8_t current_ = 0;
};

FillMarks fill_marks;

// The first column from `x` on, up to `end`, that holds `border`; `end`
// when none does.
int next_border(const uint8_t* row, int x, int end, uint8_t border) {
  const void* found = std::memchr(row + x, border, static_cast<std::size_t>(end - x));
  return found == nullptr ? end : static_cast<int>(static_cast<const uint8_t*>(found) - row);
}

// Scanline flood fill over the 4-connected pixels that do not hold the
// border colour. Every run it fills reaches from border to border (or the
// screen's edge): a run could only stop short at a pixel already taken,
// and that pixel's run would then have reached the seed already. So a run
// is found by looking for the border colour alone, and whether a run of
// the rows above and below is still to be filled shows at any one of its
// pixels. The work list lives on the heap and holds at most one entry per
// run of the neighbouring rows, so a fill of the whole screen needs no
// deep recursion.
void fill_from(int seed_x, int seed_y, uint8_t border, uint8_t fill) {
  pc::VideoMemory& video = pc::machine().video;
  fill_marks.start_fill();

  std::vector<Seed> work{{seed_x, seed_y}};
  while (!work.empty()) {
    const Seed seed = work.back();
    work.pop_back();
    if (fill_marks.taken(seed.x, seed.y)) continue;

    const uint8_t* row = video.row(seed.y);
    int left = seed.x;
    while (left > 0 && row[left - 1] != border) --left;
    const int right = next_border(row, seed.x, kWidth, border) - 1;
    fill_marks.take_run(left, right, seed.y);
    video.fill_span(left, seed.y, right - left + 1, fill);

    for (int y : {seed.y - 1, seed.y + 1}) {
      if (y < 0 || y >= kHeight) continue;
      const uint8_t* neighbour = video.row(y);
      int x = left;
      while (x <= right) {
        while (x <= right && neighbour[x] == border) ++x;
        if (x > right) break;
        if (!fill_marks.taken(x, y)) work.push_back({x, y});
        x = next_border(neighbour, x, right + 1, border) + 1;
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
