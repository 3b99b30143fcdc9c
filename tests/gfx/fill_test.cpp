// Fill style and flood fill.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "tests/gfx/graphics_fixture.h"

namespace {

class FillTest : public GraphicsTest {
 protected:
  // A frame of `border` around (left, top)-(right, bottom), inclusive.
  static void frame(int left, int top, int right, int bottom, int border) {
    setcolor(border);
    rectangle(left, top, right, bottom);
  }
  static bool inside(int x, int y, int left, int top, int right, int bottom) {
    return x > left && x < right && y > top && y < bottom;
  }
};

TEST_F(FillTest, FillsTheInsideOfAFrameAndStopsAtIt) {
  clear_screen(7);
  frame(10, 10, 20, 16, 4);
  setfillstyle(SOLID_FILL, 2);
  floodfill(15, 13, 4);
  EXPECT_TRUE(screen_is([](int x, int y) {
    if (inside(x, y, 10, 10, 20, 16)) return 2;
    const bool on_frame =
        (x == 10 || x == 20 || y == 10 || y == 16) && x >= 10 && x <= 20 && y >= 10 && y <= 16;
    return on_frame ? 4 : 7;
  }));
}

TEST_F(FillTest, FillsOverEveryOtherColourIncludingTheFillColourItself) {
  frame(100, 100, 110, 110, 14);
  // A pattern of all colours but the border inside, with the fill colour
  // among them: a fill that stopped at its own colour would leave holes.
  for (int y = 101; y < 110; ++y) {
    for (int x = 101; x < 110; ++x) {
      const int colour = (x + 3 * y) % 15;
      set(x, y, colour >= 14 ? colour + 1 : colour);
    }
  }
  paint(101, 105, 109, 105, 9);  // a full row in the fill colour
  setfillstyle(SOLID_FILL, 9);
  floodfill(102, 102, 14);
  EXPECT_TRUE(screen_is([](int x, int y) {
    if (inside(x, y, 100, 100, 110, 110)) return 9;
    const bool on_frame = (x == 100 || x == 110 || y == 100 || y == 110) && x >= 100 && x <= 110 &&
                          y >= 100 && y <= 110;
    return on_frame ? 14 : 0;
  }));
}

TEST_F(FillTest, FillInTheBorderColourSpreadsOverTheTextInside) {
  // The month list's bar: outline and fill in the same colour, a caption
  // inside in black.
  clear_screen(15);
  frame(32, 48, 128, 57, 14);
  paint(50, 50, 52, 55, 0);
  setfillstyle(SOLID_FILL, 14);
  floodfill(33, 49, 14);
  EXPECT_TRUE(
      screen_is([](int x, int y) { return x >= 32 && x <= 128 && y >= 48 && y <= 57 ? 14 : 15; }));
}

TEST_F(FillTest, IsFourConnected) {
  // Two cells that touch only at a corner: the fill does not pass between.
  clear_screen(3);
  paint(200, 200, 203, 203, 0);
  paint(204, 204, 207, 207, 0);
  setfillstyle(SOLID_FILL, 5);
  floodfill(201, 201, 3);
  EXPECT_TRUE(screen_is([](int x, int y) {
    if (x >= 200 && x <= 203 && y >= 200 && y <= 203) return 5;
    if (x >= 204 && x <= 207 && y >= 204 && y <= 207) return 0;
    return 3;
  }));
}

TEST_F(FillTest, FollowsAWindingPathAroundObstacles) {
  // A comb: the fill runs down and up between the teeth and beneath them.
  const int border = 1;
  frame(300, 300, 340, 330, border);
  for (int tooth = 305; tooth < 340; tooth += 5) {
    setcolor(border);
    line(tooth, 300, tooth, 325);
  }
  setfillstyle(SOLID_FILL, 12);
  floodfill(302, 302, border);
  EXPECT_TRUE(screen_is([border](int x, int y) {
    const bool in_box = x >= 300 && x <= 340 && y >= 300 && y <= 330;
    if (!in_box) return 0;
    const bool edge = x == 300 || x == 340 || y == 300 || y == 330;
    const bool tooth = (x - 300) % 5 == 0 && y <= 325;
    return edge || tooth ? border : 12;
  }));
}

TEST_F(FillTest, FillsTheWholeScreenInsideAScreenFrame) {
  for (int x = 50; x < 600; x += 7) putpixel(x, (x * 13) % 470 + 5, 6);
  frame(0, 0, 639, 479, 7);
  setfillstyle(SOLID_FILL, 1);
  floodfill(1, 1, 7);
  EXPECT_TRUE(
      screen_is([](int x, int y) { return x == 0 || y == 0 || x == 639 || y == 479 ? 7 : 1; }));
}

TEST_F(FillTest, FillsTheWholeScreenWithoutAFrame) {
  setfillstyle(SOLID_FILL, 13);
  floodfill(320, 240, 2);
  EXPECT_TRUE(screen_is([](int, int) { return 13; }));
}

TEST_F(FillTest, ASeedOnTheBorderOrOffTheScreenFillsNothing) {
  frame(10, 10, 20, 20, 4);
  const std::vector<uint8_t> before = snapshot();
  setfillstyle(SOLID_FILL, 2);
  const int seeds[][2] = {{10, 15}, {-1, 15}, {640, 15}, {15, -1}, {15, 480}};
  for (const auto& seed : seeds) {
    floodfill(seed[0], seed[1], 4);
    EXPECT_EQ(snapshot(), before) << seed[0] << ", " << seed[1];
  }
}

TEST_F(FillTest, EmptyFillFillsWithColourZero) {
  clear_screen(8);
  frame(10, 10, 14, 14, 4);
  setfillstyle(EMPTY_FILL, 11);
  floodfill(12, 12, 4);
  EXPECT_EQ(pixel(12, 12), 0);
  EXPECT_EQ(pixel(11, 13), 0);
  EXPECT_EQ(pixel(15, 12), 8);
}

TEST_F(FillTest, OtherPatternsAreRefusedAndTheFillStyleKept) {
  setfillstyle(SOLID_FILL, 6);
  setfillstyle(7, 2);
  EXPECT_EQ(graphresult(), grError);
  floodfill(5, 5, 15);
  EXPECT_EQ(pixel(5, 5), 6);
}

TEST_F(FillTest, ColoursAreTakenModuloSixteen) {
  frame(10, 10, 14, 14, 4);
  setfillstyle(SOLID_FILL, 16 + 2);
  floodfill(12, 12, 16 + 4);
  EXPECT_EQ(pixel(12, 12), 2);
  EXPECT_EQ(pixel(20, 20), 0);
}

TEST_F(FillTest, EveryFillOfALongRunStartsAfresh) {
  frame(10, 10, 30, 20, 4);
  for (int round = 0; round < 600; ++round) {
    const int colour = round % 2 == 0 ? 2 : 3;
    setfillstyle(SOLID_FILL, colour);
    floodfill(20, 15, 4);
    ASSERT_EQ(pixel(11, 11), colour) << "fill " << round;
    ASSERT_EQ(pixel(29, 19), colour) << "fill " << round;
  }
}

constexpr uint8_t kBorder = 4;  // the border colour of the screens below

// The pixels a fill from (seed_x, seed_y) must take, found the plain way:
// a breadth-first walk over 4-neighbours that do not hold the border.
std::vector<bool> reachable(const std::vector<uint8_t>& screen, int seed_x, int seed_y,
                            uint8_t border) {
  std::vector<bool> reached(screen.size(), false);
  std::deque<Pixel> queue{{seed_x, seed_y}};
  reached[static_cast<size_t>(seed_y) * kWidth + seed_x] = true;
  while (!queue.empty()) {
    const Pixel p = queue.front();
    queue.pop_front();
    const Pixel neighbours[] = {{p.first - 1, p.second},
                                {p.first + 1, p.second},
                                {p.first, p.second - 1},
                                {p.first, p.second + 1}};
    for (const Pixel& n : neighbours) {
      if (n.first < 0 || n.first >= kWidth || n.second < 0 || n.second >= kHeight) continue;
      const size_t at = static_cast<size_t>(n.second) * kWidth + n.first;
      if (reached[at] || screen[at] == border) continue;
      reached[at] = true;
      queue.push_back(n);
    }
  }
  return reached;
}

struct MazeCase {
  const char* name;
  int border_percent;  // how much of the screen holds the border colour
  int fill;            // the fill colour
};

class FillMaze : public FillTest, public ::testing::WithParamInterface<MazeCase> {};

// Screens speckled with border pixels among all other colours, densely
// enough for winding regions, pockets and runs that touch in many places;
// one fill after another, as a journey makes them.
TEST_P(FillMaze, TakesExactlyThePixelsReachableFromTheSeed) {
  const MazeCase& c = GetParam();
  std::mt19937 random(2024);
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int> colour(0, 14);
  std::uniform_int_distribution<int> column(0, kWidth - 1);
  std::uniform_int_distribution<int> row(0, kHeight - 1);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const int other = colour(random);
        set(x, y, percent(random) < c.border_percent ? kBorder : other >= kBorder ? other + 1 : other);
      }
    }
    int seed_x = column(random);
    int seed_y = row(random);
    set(seed_x, seed_y, 0);
    const std::vector<uint8_t> before = snapshot();
    const std::vector<bool> taken = reachable(before, seed_x, seed_y, kBorder);

    setfillstyle(SOLID_FILL, c.fill);
    floodfill(seed_x, seed_y, kBorder);
    EXPECT_TRUE(screen_is([&](int x, int y) {
      const size_t at = static_cast<size_t>(y) * kWidth + x;
      return taken[at] ? c.fill : before[at];
    }));
  }
}

INSTANTIATE_TEST_SUITE_P(
    FillTest, FillMaze,
    ::testing::Values(MazeCase{"OpenScreen", 20, 2}, MazeCase{"Winding", 40, 9},
                      MazeCase{"FillInTheBorderColour", 35, 4},
                      MazeCase{"FillColourAlreadyAround", 30, 0}),
    [](const ::testing::TestParamInfo<MazeCase>& info) { return std::string(info.param.name); });

// Screens drawn to make the fill turn back: past the ends of the run it
// came from, round corners, along a spiral and through a serpentine. Each
// draws border (kBorder) walls, or carves open space out of a screen of
// border, in kOpen.
constexpr int kOpen = 7;

void wall(int left, int top, int right, int bottom) {
  testing_support::paint_rectangle(left, top, right, bottom, kBorder);
}
void carve(int left, int top, int right, int bottom) {
  testing_support::paint_rectangle(left, top, right, bottom, kOpen);
}

// A wide chamber on a narrow neck, with pockets under the chamber on both
// sides of the neck that open only upwards into it, and a shaft down from
// each pocket.
void draw_chamber_on_a_neck() {
  testing_support::paint_screen(kBorder);
  carve(100, 100, 200, 110);  // the chamber
  carve(145, 111, 155, 140);  // the neck
  carve(100, 111, 140, 118);  // the left pocket
  carve(160, 111, 200, 118);  // the right pocket
  carve(100, 119, 104, 150);  // the left pocket's shaft
  carve(196, 119, 200, 150);  // the right pocket's shaft
}

// Two combs: one with its teeth hanging down from a bar, one with them
// standing up from a bar; the gaps between the teeth are open only at the
// bar.
void draw_combs() {
  testing_support::paint_screen(kBorder);
  carve(300, 20, 500, 25);
  for (int gap = 302; gap < 500; gap += 8) carve(gap, 26, gap + 2, 80);
  carve(300, 200, 500, 205);
  for (int gap = 302; gap < 500; gap += 8) carve(gap, 140, gap + 2, 199);
}

// A square spiral of walls three pixels apart, open to the rest of the
// screen at its outer end.
void draw_spiral() {
  testing_support::paint_screen(kOpen);
  const int step_x[] = {1, 0, -1, 0};
  const int step_y[] = {0, 1, 0, -1};
  constexpr int kGap = 4;
  int x = 200;
  int y = 100;
  for (int turn = 0;; ++turn) {
    const int length = 240 - (turn == 0 ? 0 : (turn - 1) / 2 * kGap);
    if (length <= kGap) break;
    const int end_x = x + step_x[turn % 4] * length;
    const int end_y = y + step_y[turn % 4] * length;
    wall(std::min(x, end_x), std::min(y, end_y), std::max(x, end_x), std::max(y, end_y));
    x = end_x;
    y = end_y;
  }
}

// Walls across the whole height, each open at the screen's top or bottom
// edge by turns, so the fill winds from one side of the screen to the
// other, along every edge.
void draw_serpentine() {
  testing_support::paint_screen(kOpen);
  for (int x = 20, n = 0; x < kWidth; x += 20, ++n) {
    if (n % 2 == 0) {
      wall(x, 0, x, kHeight - 6);
    } else {
      wall(x, 5, x, kHeight - 1);
    }
  }
}

// A diamond, whose runs widen and then narrow row by row, with notches
// hanging under it and standing on it.
void draw_diamond() {
  testing_support::paint_screen(kBorder);
  for (int y = 100; y <= 300; ++y) {
    const int half = 100 - std::abs(y - 200);
    carve(320 - half, y, 320 + half, y);
  }
  for (int x = 250; x <= 390; x += 20) {
    carve(x, 200, x + 1, 360);
    carve(x + 10, 40, x + 11, 200);
  }
}

// Open space with holes (rings of border, inside them other colours and
// the fill colour) and islands that already hold the fill colour, which
// the fill crosses.
void draw_holes_and_islands() {
  testing_support::paint_screen(kOpen);
  for (int ring = 0; ring < 5; ++ring) {
    const int left = 40 + 110 * ring;
    wall(left, 60, left + 60, 120);
    testing_support::paint_rectangle(left + 1, 61, left + 59, 119, ring % 2 == 0 ? 2 : 9);
    testing_support::paint_rectangle(left + 20, 80, left + 40, 100, 2);
    testing_support::paint_rectangle(left + 25, 85, left + 35, 95, kBorder);
  }
  for (int island = 0; island < 8; ++island) {
    const int left = 30 + 75 * island;
    testing_support::paint_rectangle(left, 200, left + 40, 260, 2);
    testing_support::paint_rectangle(left + 10, 300 + island, left + 60, 300 + island, 2);
  }
  testing_support::paint_rectangle(0, 400, kWidth - 1, 402, 2);
}

struct ShapeCase {
  const char* name;
  void (*draw)();
  std::vector<Pixel> seeds;  // each filled on a fresh screen
  int fill;
};

class FillShape : public FillTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(FillShape, TakesExactlyThePixelsReachableFromEachSeed) {
  const ShapeCase& c = GetParam();
  for (const Pixel& seed : c.seeds) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed.first << ", " << seed.second);
    c.draw();
    const std::vector<uint8_t> before = snapshot();
    ASSERT_NE(pixel(seed.first, seed.second), kBorder);
    const std::vector<bool> taken = reachable(before, seed.first, seed.second, kBorder);

    setfillstyle(SOLID_FILL, c.fill);
    floodfill(seed.first, seed.second, kBorder);
    EXPECT_TRUE(screen_is([&](int x, int y) {
      const size_t at = static_cast<size_t>(y) * kWidth + x;
      return taken[at] ? c.fill : before[at];
    }));
  }
}

INSTANTIATE_TEST_SUITE_P(
    FillTest, FillShape,
    ::testing::Values(
        ShapeCase{"ChamberOnANeck",
                  draw_chamber_on_a_neck,
                  {{150, 140}, {150, 111}, {150, 105}, {120, 115}, {102, 150}, {198, 130}},
                  2},
        ShapeCase{"Combs", draw_combs, {{303, 80}, {406, 79}, {400, 22}, {495, 140}, {398, 141}, {350, 203}}, 9},
        ShapeCase{"Spiral", draw_spiral, {{320, 220}, {5, 5}, {300, 102}, {201, 103}}, 2},
        ShapeCase{"Serpentine", draw_serpentine, {{330, 240}, {0, 0}, {639, 479}, {41, 3}}, 12},
        ShapeCase{"Diamond", draw_diamond, {{320, 300}, {320, 100}, {320, 200}, {251, 360}}, 2},
        ShapeCase{"HolesAndIslands",
                  draw_holes_and_islands,
                  {{320, 170}, {50, 230}, {70, 70}, {172, 90}, {639, 401}},
                  2}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

}  // namespace
