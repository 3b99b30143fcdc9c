// Fill style and flood fill.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/graphlib.h"
#include "gfx/graphlib_clip.h"
#include "gfx/graphlib_state.h"

namespace {

constexpr int kWidth = graphlib::kScreenWidth;
constexpr int kHeight = graphlib::kScreenHeight;

// Which pixels the fill in progress has taken, one bit a pixel. A fill
// starts by clearing the rows the one before it marked, so a small fill
// costs only its own rows and the map is never cleared whole.
class FillMarks {
 public:
  bool taken(int x, int y) const { return (words_[y][x / kWordBits] >> (x % kWordBits)) & 1; }

  void take_run(int left, int right, int y) {
    uint64_t* row = words_[y];
    const int first = left / kWordBits;
    const int last = right / kWordBits;
    const uint64_t from_left = ~uint64_t{0} << (left % kWordBits);
    const uint64_t to_right = ~uint64_t{0} >> (kWordBits - 1 - right % kWordBits);
    if (first == last) {
      row[first] |= from_left & to_right;
    } else {
      row[first] |= from_left;
      std::fill(row + first + 1, row + last, ~uint64_t{0});
      row[last] |= to_right;
    }
    top_ = std::min(top_, y);
    bottom_ = std::max(bottom_, y);
  }

  void clear_taken() {
    if (top_ > bottom_) return;
    std::memset(words_[top_], 0, sizeof(words_[0]) * static_cast<std::size_t>(bottom_ - top_ + 1));
    top_ = kHeight;
    bottom_ = -1;
  }

 private:
  static constexpr int kWordBits = 64;
  static constexpr int kWordsPerRow = (kWidth + kWordBits - 1) / kWordBits;

  uint64_t words_[kHeight][kWordsPerRow] = {};
  int top_ = kHeight;  // the rows marked since the last clear, none when top_ > bottom_
  int bottom_ = -1;
};

FillMarks fill_marks;

// The run a seed was found from, seen from the seed's row: `dy` is -1
// when it lies in the row above, +1 in the row below, and 0 for the fill's
// first pixel, which has none.
struct Parent {
  int dy;
  int left;
  int right;
};

// A pixel still to fill from.
struct Seed {
  int x;
  int y;
  Parent parent;
};

// The first column from `x` on, up to `end`, that holds `border`; `end`
// when none does.
int next_border(const uint8_t* row, int x, int end, uint8_t border) {
  const void* found = std::memchr(row + x, border, static_cast<std::size_t>(end - x));
  return found == nullptr ? end : static_cast<int>(static_cast<const uint8_t*>(found) - row);
}

// Adds a seed for each run of `row`, row `y`, that overlaps columns
// [from, to] and is not yet taken, found from `parent`.
void push_runs(std::vector<Seed>& work, const uint8_t* row, int y, int from, int to,
               uint8_t border, const Parent& parent) {
  int x = from;
  while (x <= to) {
    while (x <= to && row[x] == border) ++x;
    if (x > to) break;
    if (!fill_marks.taken(x, y)) work.push_back({x, y, parent});
    x = next_border(row, x, to + 1, border) + 1;
  }
}

// Scanline flood fill over the 4-connected pixels that do not hold the
// border colour. Every run it fills reaches from border to border (or the
// screen's edge): a run could only stop short at a pixel already taken,
// and that pixel's run would then have reached the seed already. So a run
// is found by looking for the border colour alone, and whether a run of
// the rows above and below is still to be filled shows at any one of its
// pixels.
//
// A seed lies within the columns of the run it was found from, its parent,
// so the run it starts overlaps the parent's columns; and every pixel of
// the parent is taken, since a run is marked as it is filled. So in the
// parent's row only the new run's columns beyond the parent's ends need
// looking at: a run found there is where the fill turns back round a
// corner. The parent ends at a border pixel or the screen's edge on both
// sides, so no run of that row lies both left and right of it. The row on
// the other side is scanned in full.
//
// The work list lives on the heap, and each run filled adds at most one
// entry per run of its neighbouring rows, so a fill of the whole screen
// needs no deep recursion.
void fill_from(int seed_x, int seed_y, uint8_t border, uint8_t fill) {
  pc::VideoMemory& video = pc::machine().video;
  fill_marks.clear_taken();

  std::vector<Seed> work{{seed_x, seed_y, {0, 0, -1}}};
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

    for (int dy : {-1, 1}) {
      const int y = seed.y + dy;
      if (y < 0 || y >= kHeight) continue;
      const uint8_t* neighbour = video.row(y);
      const Parent here{-dy, left, right};
      if (dy != seed.parent.dy) {
        push_runs(work, neighbour, y, left, right, border, here);
        continue;
      }
      if (left < seed.parent.left) {
        push_runs(work, neighbour, y, left, seed.parent.left - 1, border, here);
      }
      if (right > seed.parent.right) {
        push_runs(work, neighbour, y, seed.parent.right + 1, right, border, here);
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
