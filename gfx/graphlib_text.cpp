// Text style, text drawing in both fonts, and text extents.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/font_8x8.h"
#include "gfx/font_small.h"
#include "gfx/graphlib.h"
#include "gfx/graphlib_clip.h"
#include "gfx/graphlib_lines.h"
#include "gfx/graphlib_state.h"

namespace {

constexpr int kLargestSize = 10;

// Design units of the small font in pixels at `size`, rounded half up.
long long stroke_pixels(long long units, int size) {
  const int design = graphlib::kStrokeDesignSize;
  return (units * size + design / 2) / design;
}

// The pixels from one glyph's origin to the next at `size`. Every glyph
// stays at least one design unit short of its advance, so taking one pixel
// more than that unit's end keeps even the tiniest sizes' glyphs apart.
long long stroke_advance_pixels(unsigned char c, int size) {
  const graphlib::StrokeGlyph* glyph = graphlib::stroke_glyph(c);
  const int advance = glyph != nullptr ? glyph->advance : graphlib::stroke_space_advance();
  return std::max(stroke_pixels(advance, size), stroke_pixels(advance - 1, size) + 1);
}

int stroke_cell_height(int size) {
  return static_cast<int>(stroke_pixels(graphlib::kStrokeCellBottom, size)) + 1;
}

// Every row a glyph cell at `y` covers lies off the screen.
bool rows_off_screen(long long y, int height) {
  return y + height <= 0 || y >= graphlib::kScreenHeight;
}

void draw_bitmap_text(int x, int y, const char* text, int size, int colour) {
  const int cell = graphlib::kBitmapCellSize * size;
  if (rows_off_screen(y, cell)) return;
  pc::VideoMemory& video = pc::machine().video;
  long long origin_x = x;
  for (const char* c = text; *c != '\0' && origin_x < graphlib::kScreenWidth; ++c) {
    const graphlib::BitmapGlyph* glyph = graphlib::bitmap_glyph(static_cast<unsigned char>(*c));
    if (glyph != nullptr && origin_x + cell > 0) {
      for (int row = 0; row < graphlib::kBitmapCellSize; ++row) {
        for (int column = 0; column < graphlib::kBitmapCellSize; ++column) {
          if (glyph->rows[row][column] != 'X') continue;
          for (int dy = 0; dy < size; ++dy) {
            for (int dx = 0; dx < size; ++dx) {
              graphlib::plot(video, origin_x + column * size + dx,
                             static_cast<long long>(y) + row * size + dy, colour);
            }
          }
        }
      }
    }
    origin_x += cell;
  }
}

// The segments of a glyph's strokes at `size`, in pixels from the origin
// (origin_x, y), each handed to `segment(x1, y1, x2, y2)`; a dot is a
// segment of one point.
template <typename Segment>
void for_each_stroke_segment(unsigned char character, int size, long long origin_x, long long y,
                             Segment segment) {
  auto scaled = [&](const graphlib::DesignPoint& from, const graphlib::DesignPoint& to) {
    segment(static_cast<int>(origin_x + stroke_pixels(from.x, size)),
            static_cast<int>(y + stroke_pixels(from.y, size)),
            static_cast<int>(origin_x + stroke_pixels(to.x, size)),
            static_cast<int>(y + stroke_pixels(to.y, size)));
  };
  for (const graphlib::Polyline& path : graphlib::stroke_paths(character)) {
    if (path.size() == 1) scaled(path[0], path[0]);
    for (size_t i = 1; i < path.size(); ++i) scaled(path[i - 1], path[i]);
  }
}

// A glyph's pixels at one size as runs along its rows, from its origin,
// and the rectangle they lie in. A line's pixels move with its ends, so
// wherever the rectangle lies wholly on the screen the runs draw exactly
// the pixels the glyph's segments would.
struct GlyphRun {
  int dx;
  int dy;
  int length;
};
struct GlyphRuns {
  bool made = false;
  std::vector<GlyphRun> runs;
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left
};

// Made on a screen's worth of room: the origin far enough in that no
// pixel of a glyph (at most a few dozen from its origin) is clipped.
constexpr int kRunsOriginX = 100, kRunsOriginY = 100;

GlyphRuns make_glyph_runs(unsigned char character, int size) {
  std::vector<graphlib::LinePixel> pixels;
  for_each_stroke_segment(character, size, kRunsOriginX, kRunsOriginY,
                          [&pixels](int x1, int y1, int x2, int y2) {
                            graphlib::line_pixels(x1, y1, x2, y2, pixels);
                          });
  std::sort(pixels.begin(), pixels.end(),
            [](const graphlib::LinePixel& a, const graphlib::LinePixel& b) {
              return a.y != b.y ? a.y < b.y : a.x < b.x;
            });
  GlyphRuns made;
  made.made = true;
  for (const graphlib::LinePixel& pixel : pixels) {
    const int dx = pixel.x - kRunsOriginX;
    const int dy = pixel.y - kRunsOriginY;
    if (made.runs.empty()) {
      made.left = made.right = dx;
      made.top = dy;
    }
    made.left = std::min(made.left, dx);
    made.right = std::max(made.right, dx);
    made.bottom = dy;
    if (!made.runs.empty()) {
      GlyphRun& last = made.runs.back();
      if (last.dy == dy && last.dx + last.length >= dx) {
        last.length = std::max(last.length, dx - last.dx + 1);
        continue;
      }
    }
    made.runs.push_back(GlyphRun{dx, dy, 1});
  }
  return made;
}

const GlyphRuns& glyph_runs(unsigned char character, int size) {
  static std::vector<GlyphRuns> made(static_cast<std::size_t>(kLargestSize + 1) * 256);
  GlyphRuns& runs = made[static_cast<std::size_t>(size) * 256 + character];
  if (!runs.made) runs = make_glyph_runs(character, size);
  return runs;
}

// Each glyph is drawn at its own origin, so a glyph looks the same wherever
// it stands. A glyph is drawn only when its cell reaches the screen, so
// every coordinate handed to draw_line lies within a cell of the screen.
// A glyph wholly on the screen is drawn from its runs.
void draw_stroke_text(int x, int y, const char* text, int size, int colour) {
  if (rows_off_screen(y, stroke_cell_height(size))) return;
  pc::VideoMemory& video = pc::machine().video;
  long long origin_x = x;
  for (const char* c = text; *c != '\0' && origin_x < graphlib::kScreenWidth; ++c) {
    const unsigned char character = static_cast<unsigned char>(*c);
    const long long advance = stroke_advance_pixels(character, size);
    if (origin_x + advance > 0) {
      const GlyphRuns& runs = glyph_runs(character, size);
      if (origin_x + runs.left >= 0 && origin_x + runs.right < graphlib::kScreenWidth &&
          y + runs.top >= 0 && y + runs.bottom < graphlib::kScreenHeight) {
        for (const GlyphRun& run : runs.runs) {
          video.fill_span(static_cast<int>(origin_x) + run.dx, y + run.dy, run.length,
                          static_cast<uint8_t>(colour));
        }
      } else {
        for_each_stroke_segment(character, size, origin_x, y,
                                [colour](int x1, int y1, int x2, int y2) {
                                  graphlib::draw_line(x1, y1, x2, y2, colour);
                                });
      }
    }
    origin_x += advance;
  }
}

int clamp_to_int(long long value) { return value > INT_MAX ? INT_MAX : static_cast<int>(value); }

}  // namespace

void settextstyle(int font, int direction, int charsize) {
  if (!graphlib::require_graphics()) return;
  graphlib::GraphState& s = graphlib::state();
  if (font != DEFAULT_FONT && font != SMALL_FONT) {
    s.font = DEFAULT_FONT;
    s.char_size = 1;
    s.result = grInvalidFont;
    return;
  }
  if (direction != HORIZ_DIR) s.result = grError;
  s.font = font;
  if (charsize > kLargestSize) charsize = kLargestSize;
  if (charsize < 1) charsize = font == SMALL_FONT ? graphlib::kStrokeDesignSize : 1;
  s.char_size = charsize;
}

void outtextxy(int x, int y, const char* text) {
  if (!graphlib::require_graphics() || text == nullptr) return;
  const graphlib::GraphState& s = graphlib::state();
  if (s.font == SMALL_FONT) {
    draw_stroke_text(x, y, text, s.char_size, s.colour);
  } else {
    draw_bitmap_text(x, y, text, s.char_size, s.colour);
  }
}

int textwidth(const char* text) {
  if (text == nullptr) return 0;
  const graphlib::GraphState& s = graphlib::state();
  long long width = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (s.font == SMALL_FONT) {
      width += stroke_advance_pixels(static_cast<unsigned char>(*c), s.char_size);
    } else {
      width += graphlib::kBitmapCellSize * s.char_size;
    }
  }
  return clamp_to_int(width);
}

int textheight(const char* /*text*/) {
  const graphlib::GraphState& s = graphlib::state();
  if (s.font == SMALL_FONT) return stroke_cell_height(s.char_size);
  return graphlib::kBitmapCellSize * s.char_size;
}
