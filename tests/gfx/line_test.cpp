// Lines, rectangles and single pixels, with clipping at the screen's edges.
#include <climits>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "tests/gfx/graphics_fixture.h"

namespace {

// Draws lines, rectangles and single pixels, and compares the result with pixel sets, rules over
// the whole screen or an exact integer test of the line. Small lines have their pixels listed, and
// a sweep over many slopes goes through follows_the_exact_line. The clipping tests then rely on
// the same rule: a line cut by an edge must keep the pixels of the full line. Several tests draw
// more than once, and they clear the screen wherever earlier pixels could hide a missing one or
// count as stray.
class LineTest : public GraphicsTest {};

struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
  PixelSet pixels;
};

TEST_F(LineTest, DrawsExactlyTheExpectedPixels) {
  // Some cases fix what happens at an exact half. In "knight's move" x is 0.5 at y = 1 and the
  // pixel goes to x = 1. In "shallow falling left" y is 2.5 at x = 1 and the pixel goes to y = 2.
  // In both, the tie goes towards the end with the larger coordinate on the longer axis.
  const std::vector<LineCase> cases = {
      {"single point", 7, 9, 7, 9, {{7, 9}}},
      {"horizontal", 3, 5, 8, 5, {{3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}}},
      {"vertical", 4, 2, 4, 6, {{4, 2}, {4, 3}, {4, 4}, {4, 5}, {4, 6}}},
      {"diagonal", 1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
      {"rising diagonal", 1, 4, 4, 1, {{1, 4}, {2, 3}, {3, 2}, {4, 1}}},
      {"shallow", 0, 0, 6, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}}},
      {"steep", 0, 0, 2, 6, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}, {2, 6}}},
      {"shallow falling left",
       6,
       0,
       0,
       3,
       {{0, 3}, {1, 2}, {2, 2}, {3, 1}, {4, 1}, {5, 0}, {6, 0}}},
      {"one step across", 0, 0, 1, 1, {{0, 0}, {1, 1}}},
      {"knight's move", 0, 0, 1, 2, {{0, 0}, {1, 1}, {1, 2}}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    clear_screen(0);
    setcolor(12);
    // Moving the case by 100 keeps it away from the edges, so a stray pixel on any side lands on
    // the screen and is seen.
    line(c.x1 + 100, c.y1 + 100, c.x2 + 100, c.y2 + 100);
    PixelSet moved;
    for (const Pixel& p : c.pixels) moved.insert({p.first + 100, p.second + 100});
    EXPECT_TRUE(screen_shows(moved, 12, 0));
  }
}

// For any line: both end points drawn, one pixel for every step along the
// longer axis, each within half a pixel of the exact line, and nothing else.
::testing::AssertionResult follows_the_exact_line(int x1, int y1, int x2, int y2,
                                                  const PixelSet& drawn) {
  // Equal lengths count as x-major. A diagonal has one pixel per step on either axis, so the
  // choice doesn't matter there.
  const bool x_major = std::abs(x2 - x1) >= std::abs(y2 - y1);
  const long long major_delta = x_major ? x2 - x1 : y2 - y1;
  const long long minor_delta = x_major ? y2 - y1 : x2 - x1;
  const long long steps = std::llabs(major_delta);
  if (!drawn.count({x1, y1}) || !drawn.count({x2, y2})) {
    return ::testing::AssertionFailure() << "an end point is missing";
  }
  std::set<long long> steps_seen;
  for (const Pixel& p : drawn) {
    const long long along = x_major ? p.first - x1 : p.second - y1;
    const long long across = x_major ? p.second - y1 : p.first - x1;
    // Steps are counted from the first end point whichever way the line runs. For a line from x =
    // 6 to x = 0, the pixel at x = 4 has along = -2 and so is step 2.
    const long long step = major_delta < 0 ? -along : along;
    if (step < 0 || step > steps) {
      return ::testing::AssertionFailure()
             << "pixel (" << p.first << ", " << p.second << ") lies beyond the ends";
    }
    // |across - along * minor / major| <= 1/2, in integers.
    if (steps > 0 && 2 * std::llabs(across * major_delta - along * minor_delta) > steps) {
      // For a line with offset (4, 1), the pixel at offset (1, 1) gives 2 * |1 * 4 - 1 * 1| = 6,
      // which is more than 4 steps, so it fails. An exact half gives a value equal to steps and
      // passes, so this check accepts either neighbour.
      return ::testing::AssertionFailure()
             << "pixel (" << p.first << ", " << p.second << ") is over half a pixel off the line";
    }
    steps_seen.insert(step);
  }
  // Both counts are needed. Two pixels on one step can make up for a gap in the pixel count, but
  // then fewer distinct steps are seen. When both equal steps + 1, each step has exactly one
  // pixel.
  if (static_cast<long long>(drawn.size()) != steps + 1 ||
      static_cast<long long>(steps_seen.size()) != steps + 1) {
    return ::testing::AssertionFailure() << drawn.size() << " pixels for " << steps + 1 << " steps";
  }
  return ::testing::AssertionSuccess();
}

TEST_F(LineTest, EverySlopeFollowsTheExactLineAndReversingDrawsTheSame) {
  // Lines from the centre of a window to every point of it; the whole
  // window is checked, so a stray pixel anywhere in it fails.
  const int cx = 320;
  const int cy = 240;
  // Offsets from -13 to 13 on both axes make 27 * 27 = 729 lines, among them the single point at
  // offset (0, 0).
  const int reach = 13;
  auto drawn = [&] {
    // The window reaches two pixels past the farthest end points, so a line that runs on too far
    // is caught.
    return pixels_of(10, cx - reach - 2, cy - reach - 2, cx + reach + 2, cy + reach + 2);
  };
  setcolor(10);
  for (int ex = -reach; ex <= reach; ++ex) {
    for (int ey = -reach; ey <= reach; ++ey) {
      clear_screen(0);
      line(cx, cy, cx + ex, cy + ey);
      const PixelSet forward = drawn();
      ASSERT_TRUE(follows_the_exact_line(cx, cy, cx + ex, cy + ey, forward))
          << "to offset (" << ex << ", " << ey << ")";
      // Without this clear the forward line would still be there and hide pixels that the reversed
      // line leaves out.
      clear_screen(0);
      line(cx + ex, cy + ey, cx, cy);
      ASSERT_EQ(drawn(), forward) << "reversed, to offset (" << ex << ", " << ey << ")";
    }
  }
}

TEST_F(LineTest, DrawsInTheCurrentColourMaskedToTheSixteen) {
  // 21 is 10101 in binary, and its low four bits are 5.
  setcolor(16 + 5);
  EXPECT_EQ(getcolor(), 5);
  line(0, 0, 3, 0);
  EXPECT_EQ(pixel(2, 0), 5);
}

TEST_F(LineTest, RectangleDrawsTheOutlineWithItsCornersInEitherCornerOrder) {
  // The same rectangle is given from its top left, its bottom right and its top right corner.
  const int corners[][4] = {{10, 20, 15, 24}, {15, 24, 10, 20}, {15, 20, 10, 24}};
  for (const auto& c : corners) {
    // A background other than 0 shows that the inside is left as it was, not cleared to black.
    clear_screen(1);
    setcolor(14);
    rectangle(c[0], c[1], c[2], c[3]);
    EXPECT_TRUE(screen_is([](int x, int y) {
      const bool on_x = x == 10 || x == 15;
      const bool on_y = y == 20 || y == 24;
      const bool inside_x = x >= 10 && x <= 15;
      const bool inside_y = y >= 20 && y <= 24;
      return (on_x && inside_y) || (on_y && inside_x) ? 14 : 1;
    }));
  }
}

// When corners share a coordinate the sides fall on each other, and the shared pixels must still
// have the plain colour.
TEST_F(LineTest, DegenerateRectanglesAreALineOrAPoint) {
  setcolor(2);
  rectangle(50, 60, 50, 60);
  EXPECT_TRUE(screen_shows({{50, 60}}, 2, 0));
  clear_screen(0);
  rectangle(50, 60, 53, 60);
  EXPECT_TRUE(screen_shows({{50, 60}, {51, 60}, {52, 60}, {53, 60}}, 2, 0));
}

TEST_F(LineTest, PutpixelAndGetpixel) {
  putpixel(639, 479, 7);
  // 19 is masked to 3, as setcolor does with its argument.
  putpixel(0, 0, 16 + 3);
  EXPECT_EQ(getpixel(639, 479), 7u);
  EXPECT_EQ(getpixel(0, 0), 3u);
  EXPECT_TRUE(screen_is([](int x, int y) {
    if (x == 639 && y == 479) return 7;
    return x == 0 && y == 0 ? 3 : 0;
  }));
}

TEST_F(LineTest, PixelsOffTheScreenAreNeitherWrittenNorRead) {
  const Pixel outside[] = {{-1, 0},
                           {640, 0},
                           {0, -1},
                           {0, 480},
                           {-1, -1},
                           {640, 480},
                           {INT_MIN, INT_MIN},
                           {INT_MAX, INT_MAX},
                           {INT_MIN, 5},
                           {5, INT_MAX}};
  for (const Pixel& p : outside) {
    putpixel(p.first, p.second, 9);
    EXPECT_EQ(getpixel(p.first, p.second), 0u);
  }
  // The check covers the whole screen because a bad store need not land near its target. With rows
  // stored one after another, x = 640 in row 0 would be column 0 of row 1.
  EXPECT_TRUE(screen_is([](int, int) { return 0; }));
}

// Lines that reach past the screen: their part on the screen is drawn and
// nothing else, so no store wraps round into a neighbouring row.
struct ClipCase {
  const char* name;
  int x1, y1, x2, y2;
  ScreenRule expected;  // colour 4 on the line, 0 elsewhere
};

TEST_F(LineTest, LinesAreClippedAtEveryEdge) {
  const std::vector<ClipCase> cases = {
      {"across the left edge", -20, 7, 5, 7, [](int x, int y) { return y == 7 && x <= 5 ? 4 : 0; }},
      {"across the right edge", 630, 7, 700, 7,
       [](int x, int y) { return y == 7 && x >= 630 ? 4 : 0; }},
      {"across the top edge", 9, -30, 9, 3, [](int x, int y) { return x == 9 && y <= 3 ? 4 : 0; }},
      {"across the bottom edge", 9, 470, 9, 999,
       [](int x, int y) { return x == 9 && y >= 470 ? 4 : 0; }},
      {"diagonal through a corner", -10, -10, 10, 10,
       [](int x, int y) { return x == y && x <= 10 ? 4 : 0; }},
      {"diagonal out at the bottom right", 630, 470, 650, 490,
       [](int x, int y) { return x - y == 160 && x >= 630 ? 4 : 0; }},
      {"wholly left", -50, 0, -1, 479, [](int, int) { return 0; }},
      {"wholly right", 640, 0, 900, 479, [](int, int) { return 0; }},
      {"wholly above", 0, -1, 639, -1, [](int, int) { return 0; }},
      {"wholly below", 0, 480, 639, 480, [](int, int) { return 0; }},
      {"along row 0 from far away", INT_MIN, 0, INT_MAX, 0,
       [](int, int y) { return y == 0 ? 4 : 0; }},
      {"along column 639 from far away", 639, INT_MIN, 639, INT_MAX,
       [](int x, int) { return x == 639 ? 4 : 0; }},
      {"16-bit extremes along row 479", -32768, 479, 32767, 479,
       [](int, int y) { return y == 479 ? 4 : 0; }},
      {"corner to corner of the int range", INT_MIN, INT_MIN, INT_MAX, INT_MAX,
       [](int x, int y) { return x == y ? 4 : 0; }},
      {"corner to corner, reversed", INT_MAX, INT_MAX, INT_MIN, INT_MIN,
       [](int x, int y) { return x == y ? 4 : 0; }},
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    clear_screen(0);
    setcolor(4);
    // With INT_MIN and INT_MAX as ends, the difference is 2 to the 32nd minus 1, so the line's
    // length doesn't fit in an int. Walking such a line pixel by pixel from its far end would also
    // take billions of steps.
    line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_TRUE(screen_is(c.expected));
  }
}

// A line across an edge draws the on-screen part of the same line moved
// wholly onto the screen and back: clipping moves no pixel.
struct CrossingCase {
  const char* name;
  int x1, y1, x2, y2;
  int dx, dy;  // moves the line wholly onto the screen
};

TEST_F(LineTest, AClippedLineKeepsThePixelsOfTheWholeLine) {
  const CrossingCase cases[] = {
      {"steep across the left edge", -3, 10, 4, 100, 10, 0},
      {"steep across the right edge", 636, 10, 643, 100, -10, 0},
      {"shallow across the top edge", 10, -4, 200, 5, 0, 10},
      {"shallow across the bottom edge", 10, 475, 200, 484, 0, -10},
      {"steep across the top edge", 50, -37, 61, 40, 0, 40},
      {"shallow across the left edge", -57, 30, 20, 41, 60, 0},
      {"across two edges at a corner", -7, 470, 9, 486, 10, -10},
  };
  setcolor(13);
  for (const CrossingCase& c : cases) {
    SCOPED_TRACE(c.name);
    clear_screen(0);
    // The moved line gives the expected pixels. In the first case x runs from 7 to 14 instead of
    // -3 to 4, so the line is drawn without clipping.
    line(c.x1 + c.dx, c.y1 + c.dy, c.x2 + c.dx, c.y2 + c.dy);
    PixelSet expected;
    for (const Pixel& p : pixels_of(13)) {
      const int x = p.first - c.dx;
      const int y = p.second - c.dy;
      // Moving back by (dx, dy) puts some pixels off the screen again, and those are the ones
      // clipping must drop.
      if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) expected.insert({x, y});
    }
    // An empty set would let the comparison pass for a line that draws nothing.
    ASSERT_FALSE(expected.empty());
    clear_screen(0);
    line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_TRUE(screen_shows(expected, 13, 0));
  }
}

TEST_F(LineTest, AHugeSteepLineMatchesTheExactLineWhereItCrossesTheScreen) {
  // From (0, -2^31) to (2, 2^31 - 1): x = 1 from the first quarter of the
  // way to the third, so the whole screen height is column 1.
  setcolor(6);
  // Clipping can't simply restart the line at the screen's edge with rounded ends, as the slope of
  // 2 in 2 to the 32nd minus 1 would be lost.
  line(0, INT_MIN, 2, INT_MAX);
  EXPECT_TRUE(screen_is([](int x, int) { return x == 1 ? 6 : 0; }));
}

TEST_F(LineTest, RectanglesAreClippedAtEveryEdge) {
  setcolor(11);
  // All four sides lie outside the screen. Nothing may appear, and sides must not be pulled in to
  // the edges.
  rectangle(-5, -5, 639 + 5, 479 + 5);
  EXPECT_TRUE(screen_is([](int, int) { return 0; }));
  // The left side at x = -5 and the bottom at y = 490 are off the screen, so only the top and
  // right sides show. The screen is still blank from the check above.
  rectangle(-5, 470, 3, 490);
  EXPECT_TRUE(screen_is(
      [](int x, int y) { return (x == 3 && y >= 470) || (y == 470 && x <= 3) ? 11 : 0; }));
  clear_screen(0);
  rectangle(630, -8, 700, 2);
  EXPECT_TRUE(screen_is(
      [](int x, int y) { return (y == 2 && x >= 630) || (x == 630 && y <= 2) ? 11 : 0; }));
  clear_screen(0);
  rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_TRUE(screen_is([](int, int) { return 0; }));
}

}  // namespace
