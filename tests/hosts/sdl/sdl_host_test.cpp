// The SDL host's parts that need no X server: where the picture sits in a
// window of any size and pixel density, which parts of it must be drawn
// again, and what the programs do when no display can be opened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/sdl/damage.h"
#include "hosts/sdl/layout.h"
#include "hosts/sdl/sharp_scaler.h"
#include "tests/hosts/sdl/x_session.h"
#include "tests/support/devices.h"
#include "tests/support/replay_run.h"

namespace {

using hosts::sdl::PictureLayout;
using hosts::sdl::Rect;
using hosts::sdl::Scaling;
using hosts::sdl::SharpSample;
using hosts::sdl::Size;

// The answer is the smaller of the two whole quotients, width by 640 and height by 480, raised to
// 1 when that gives 0. For 1919x1440 these are 2 and 3, so 2; one more pixel of width makes both
// 3. An empty 0x0 area still gets 1, so callers can multiply by the result without checking it.
TEST(LargestPictureMultiple, FitsBothWaysAndIsAtLeastOne) {
  const struct {
    Size area;
    int multiple;
  } cases[] = {
      {{1600, 1200}, 2}, {{1920, 1080}, 2}, {{1919, 1440}, 2}, {{1920, 1440}, 3},
      {{1280, 959}, 1},  {{640, 480}, 1},   {{600, 400}, 1},   {{3840, 2160}, 4},
      {{0, 0}, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hosts::sdl::largest_picture_multiple(c.area), c.multiple)
        << c.area.width << "x" << c.area.height;
  }
}

// Sharp lets the scale fall between whole numbers when the whole multiple would fill too little of
// the window; Whole keeps to whole numbers whatever space is left. Layouts built below without a
// scaling argument are expected to behave as Sharp.
constexpr Scaling kSharp = Scaling::Sharp;
constexpr Scaling kWhole = Scaling::Whole;

// Labels a failed case. Sharp scaling is not named in the text, so a message without "whole only"
// is about a sharp layout.
std::string size_text(Size points, Size pixels, Scaling scaling) {
  return std::to_string(points.width) + "x" + std::to_string(points.height) + " points, " +
         std::to_string(pixels.width) + "x" + std::to_string(pixels.height) + " pixels" +
         (scaling == kWhole ? ", whole only" : "");
}

// A whole multiple when it is at least 85% of the largest picture that
// fits, else that picture; centred, in drawable pixels.
TEST(PictureLayout, ScalesByAWholeNumberThatFillsEnoughElseToFitAndCentres) {
  // For 2000x1129 the largest fit is 1129 high; 960 is 85.03% of that, so the scale stays 2, at
  // left (2000-1280)/2 = 360. One pixel more gives 84.96%, so the picture becomes 1130 high and
  // 1506.67, rounded to 1507, wide. Centring rounds down, below zero too: a width of 601 gives
  // -19.5 and so -20, where C++ integer division would give -19.
  const struct {
    // Points are the unit the pointer is given in, pixels the unit of the expected picture. The
    // scale counts drawable pixels, so a window of 640x480 points with 1280x960 pixels has whole
    // scale 2, not 1.
    Size points, pixels;
    Scaling scaling;
    int whole_scale;  // 0 between whole numbers
    Rect picture;
  } cases[] = {
      {{1280, 960}, {1280, 960}, kSharp, 2, {0, 0, 1280, 960}},
      {{1500, 1100}, {1500, 1100}, kSharp, 2, {110, 70, 1280, 960}},   // 87% of 1100
      {{1920, 1080}, {1920, 1080}, kSharp, 2, {320, 60, 1280, 960}},   // 89%
      {{2560, 1440}, {2560, 1440}, kSharp, 3, {320, 0, 1920, 1440}},
      {{3840, 2160}, {3840, 2160}, kSharp, 4, {640, 120, 2560, 1920}},  // 89%
      {{700, 1000}, {700, 1000}, kSharp, 1, {30, 260, 640, 480}},      // 91% of 700
      // Just at 85% of the height, and just under.
      {{2000, 1129}, {2000, 1129}, kSharp, 2, {360, 84, 1280, 960}},
      {{2000, 1130}, {2000, 1130}, kSharp, 0, {246, 0, 1507, 1130}},
      // Just at 85% of the width, and just under.
      {{752, 2000}, {752, 2000}, kSharp, 1, {56, 760, 640, 480}},
      {{753, 2000}, {753, 2000}, kSharp, 0, {0, 717, 753, 565}},
      {{1366, 768}, {1366, 768}, kSharp, 0, {171, 0, 1024, 768}},
      {{1920, 1200}, {1920, 1200}, kSharp, 0, {160, 0, 1600, 1200}},
      {{1000, 700}, {1000, 700}, kSharp, 0, {33, 0, 933, 700}},
      {{1599, 1199}, {1599, 1199}, kSharp, 0, {0, 0, 1599, 1199}},
      // Whole numbers only.
      {{1000, 700}, {1000, 700}, kWhole, 1, {180, 110, 640, 480}},
      {{1366, 768}, {1366, 768}, kWhole, 1, {363, 144, 640, 480}},
      {{1599, 1199}, {1599, 1199}, kWhole, 2, {159, 119, 1280, 960}},
      {{1920, 1200}, {1920, 1200}, kWhole, 2, {320, 120, 1280, 960}},
      // High DPI: two pixels a point.
      {{640, 480}, {1280, 960}, kSharp, 2, {0, 0, 1280, 960}},
      {{1000, 700}, {2000, 1400}, kSharp, 0, {66, 0, 1867, 1400}},
      {{1000, 700}, {2000, 1400}, kWhole, 2, {360, 220, 1280, 960}},
      // Smaller than the picture: shown at its own size, cropped evenly.
      {{600, 400}, {600, 400}, kSharp, 1, {-20, -40, 640, 480}},
      {{601, 401}, {601, 401}, kSharp, 1, {-20, -40, 640, 480}},
      {{601, 401}, {601, 401}, kWhole, 1, {-20, -40, 640, 480}},
  };
  for (const auto& c : cases) {
    const PictureLayout layout(c.points, c.pixels, c.scaling);
    const Rect picture = layout.picture();
    const std::string what = size_text(c.points, c.pixels, c.scaling);
    EXPECT_EQ(layout.whole_scale(), c.whole_scale) << what;
    EXPECT_EQ(picture.left, c.picture.left) << what;
    EXPECT_EQ(picture.top, c.picture.top) << what;
    EXPECT_EQ(picture.width, c.picture.width) << what;
    EXPECT_EQ(picture.height, c.picture.height) << what;
    // At a whole scale the sample lists are empty, so code must look at whole_scale() before it
    // indexes them. Between whole numbers there is one sample for each drawable column and row of
    // the picture, counted from the picture's edge and not the window's.
    EXPECT_EQ(layout.sharp_columns().size(), c.whole_scale > 0 ? 0u : std::size_t(c.picture.width))
        << what;
    EXPECT_EQ(layout.sharp_rows().size(), c.whole_scale > 0 ? 0u : std::size_t(c.picture.height))
        << what;
  }
}

// A point is looked up by its middle. At 1.6 with the picture at 171, point 173 lies 2.5 pixels
// in, and 2.5 / 1.6 = 1.56 gives column 1; point 174 gives 3.5 / 1.6 = 2.19, column 2. In the
// window of 1000x700 points and 2000x1400 pixels, point 34 has its middle at pixel 68 + 1 = 69,
// three past the picture's edge at 66, and 3 * 640 / 1867 = 1.03 gives column 1.
TEST(PictureLayout, MapsPointsToScreenPixelsAndClampsOutsideThePicture) {
  const struct {
    const char* what;
    Size points, pixels;
    Scaling scaling;
    int point_x, point_y;
    int screen_x, screen_y;
    // False for a point in the border, though the screen position is still filled in. The clamp
    // works on each axis by itself: a point left of the picture at mid height gives column 0 and
    // its own row, 240.
    bool over_picture;
  } cases[] = {
      {"first point of a square", {1500, 1100}, {1500, 1100}, kSharp, 110 + 280, 70 + 60, 140, 30, true},
      {"last point of a square", {1500, 1100}, {1500, 1100}, kSharp, 110 + 281, 70 + 61, 140, 30, true},
      {"next square", {1500, 1100}, {1500, 1100}, kSharp, 110 + 282, 70 + 62, 141, 31, true},
      {"top-left pixel", {1500, 1100}, {1500, 1100}, kSharp, 110, 70, 0, 0, true},
      {"one point left and above", {1500, 1100}, {1500, 1100}, kSharp, 109, 69, 0, 0, false},
      {"bottom-right pixel", {1500, 1100}, {1500, 1100}, kSharp, 1389, 1029, 639, 479, true},
      {"one point right and below", {1500, 1100}, {1500, 1100}, kSharp, 1390, 1030, 639, 479, false},
      {"left border, mid height", {1500, 1100}, {1500, 1100}, kSharp, 3, 70 + 480, 0, 240, false},
      {"outside the window while captured", {1500, 1100}, {1500, 1100}, kSharp, -50, 5000, 0, 479, false},
      {"high DPI: a point is two pixels", {640, 480}, {1280, 960}, kSharp, 140, 30, 140, 30, true},
      {"high DPI letterboxed", {1000, 700}, {2000, 1400}, kWhole, 180 + 140, 110 + 30, 140, 30, true},
      {"high DPI left of picture", {1000, 700}, {2000, 1400}, kWhole, 179, 300, 0, 190, false},
      {"cropped window", {600, 400}, {600, 400}, kSharp, 0, 0, 20, 40, true},
      // 1.6 drawable pixels a screen pixel: squares two, one, two, one, two wide.
      {"1.6: first point of the first square", {1366, 768}, {1366, 768}, kSharp, 171, 0, 0, 0, true},
      {"1.6: last point of the first square", {1366, 768}, {1366, 768}, kSharp, 172, 1, 0, 0, true},
      {"1.6: a square one point wide", {1366, 768}, {1366, 768}, kSharp, 173, 2, 1, 1, true},
      {"1.6: first point of the next", {1366, 768}, {1366, 768}, kSharp, 174, 3, 2, 2, true},
      {"1.6: its last point", {1366, 768}, {1366, 768}, kSharp, 175, 4, 2, 2, true},
      {"1.6: left of the picture", {1366, 768}, {1366, 768}, kSharp, 170, 300, 0, 187, false},
      {"1.6: last point of the picture", {1366, 768}, {1366, 768}, kSharp, 1194, 767, 639, 479, true},
      {"1.6: right of the picture", {1366, 768}, {1366, 768}, kSharp, 1195, 767, 639, 479, false},
      // High DPI between whole numbers: a point's middle is its second
      // pixel's first edge; the picture runs from pixel 66 to 1932.
      {"high DPI 2.9: left of picture", {1000, 700}, {2000, 1400}, kSharp, 32, 350, 0, 240, false},
      {"high DPI 2.9: first point", {1000, 700}, {2000, 1400}, kSharp, 33, 350, 0, 240, true},
      {"high DPI 2.9: next square", {1000, 700}, {2000, 1400}, kSharp, 34, 350, 1, 240, true},
      {"high DPI 2.9: last point", {1000, 700}, {2000, 1400}, kSharp, 965, 699, 639, 479, true},
      {"high DPI 2.9: right of picture", {1000, 700}, {2000, 1400}, kSharp, 966, 699, 639, 479, false},
  };
  for (const auto& c : cases) {
    const PictureLayout layout(c.points, c.pixels, c.scaling);
    int x = -1;
    // No case expects -1, so a coordinate that screen_pixel() leaves unwritten fails the
    // comparison instead of passing by chance.
    int y = -1;
    layout.screen_pixel(c.point_x, c.point_y, x, y);
    EXPECT_EQ(x, c.screen_x) << c.what;
    EXPECT_EQ(y, c.screen_y) << c.what;
    EXPECT_EQ(layout.over_picture(c.point_x, c.point_y), c.over_picture) << c.what;
  }
}

// A rectangle's squares run from the start of its first square to the start of the square after
// its last. At 1.6, columns 5 to 9 run from 5 * 1.6 = 8 to 10 * 1.6 = 16, which is 8 wide,
// although single squares are 1 or 2 wide. A width multiplied by a rounded scale would drift. The
// result is not clipped at the picture's edge: the pointer's 12 columns from 635 keep their full
// 19 pixels.
TEST(PictureLayout, PlacesAScreenPixelsSquare) {
  const struct {
    Size points, pixels;
    Scaling scaling;
    Rect screen, squares;
  } cases[] = {
      {{1000, 700}, {2000, 1400}, kWhole, {10, 20, 1, 1}, {360 + 20, 220 + 40, 2, 2}},
      {{1000, 700}, {2000, 1400}, kWhole, {630, 470, 12, 19}, {360 + 1260, 220 + 940, 24, 38}},
      {{1366, 768}, {1366, 768}, kSharp, {0, 0, 1, 1}, {171, 0, 2, 2}},
      {{1366, 768}, {1366, 768}, kSharp, {1, 1, 1, 1}, {173, 2, 1, 1}},
      {{1366, 768}, {1366, 768}, kSharp, {5, 5, 5, 5}, {171 + 8, 8, 8, 8}},
      // Beyond the screen's edge, as the pointer reaches.
      {{1366, 768}, {1366, 768}, kSharp, {635, 475, 12, 19}, {171 + 1016, 760, 19, 30}},
  };
  // Squares are placed in the window's drawable pixels and include the picture's offset, unlike
  // the areas SharpScaler works in, which count from the picture's own corner.
  for (const auto& c : cases) {
    const PictureLayout layout(c.points, c.pixels, c.scaling);
    const Rect squares = layout.squares(c.screen);
    EXPECT_TRUE(squares.left == c.squares.left && squares.top == c.squares.top &&
                squares.width == c.squares.width && squares.height == c.squares.height)
        << size_text(c.points, c.pixels, c.scaling) << ": " << squares.left << "," << squares.top
        << " " << squares.width << "x" << squares.height;
  }
}

// Window sizes at scales between and at whole numbers, a point a pixel.
const Size kTiledSizes[] = {{1366, 768}, {1000, 700}, {1920, 1200}, {1599, 1199},
                            {2000, 1130}, {753, 2000}, {1500, 1100}, {700, 1000}};

// Along each axis the squares follow each other without a gap from the
// picture's first drawable pixel to its last, each as wide as the scale
// rounded down or up, and every window point maps to the pixel whose
// square holds it.
TEST(PictureLayout, SquaresTileThePictureAndHoldThePointsThatMapToThem) {
  // Both sizes are the same here, so one loop over drawable pixels also walks the window's points.
  for (const Size size : kTiledSizes) {
    const PictureLayout layout(size, size);
    const Rect picture = layout.picture();
    const std::string what = size_text(size, size, kSharp);
    // The scale rounded down: 1024 / 640 gives 1, so squares may be 1 or 2 wide. At a whole scale
    // this bound alone would let a square be one too wide, but then the sum checked after the loop
    // would no longer match the picture's width.
    const int narrowest = picture.width / 640;
    // Where the next square has to begin. Comparing each left edge with it finds a gap or an
    // overlap at the first column that has one, and the ASSERT stops there, since one wrong square
    // shifts those after it.
    int next_left = picture.left;
    for (int x = 0; x < 640; ++x) {
      const Rect square = layout.pixel_square(x, 0);
      ASSERT_EQ(square.left, next_left) << what << ", column " << x;
      ASSERT_TRUE(square.width == narrowest || square.width == narrowest + 1)
          << what << ", column " << x << " is " << square.width << " wide";
      for (int point = square.left; point < square.left + square.width; ++point) {
        int screen_x = -1;
        int screen_y = -1;
        // The picture's top row is used for the fixed axis, so the point is inside the picture
        // vertically and over_picture() depends on the column alone.
        layout.screen_pixel(point, picture.top, screen_x, screen_y);
        ASSERT_EQ(screen_x, x) << what << ", point " << point;
        ASSERT_TRUE(layout.over_picture(point, picture.top)) << what << ", point " << point;
      }
      next_left += square.width;
    }
    // Squares that join up could still stop short of the picture's right edge or run past it; the
    // total rules out both.
    EXPECT_EQ(next_left, picture.left + picture.width) << what;
    int next_top = picture.top;
    // The same walk down the rows, with the picture's left column as the fixed axis. Rows and
    // columns are worked out from different lengths and rounded separately, so one can be wrong
    // while the other is right.
    for (int y = 0; y < 480; ++y) {
      const Rect square = layout.pixel_square(0, y);
      ASSERT_EQ(square.top, next_top) << what << ", row " << y;
      for (int point = square.top; point < square.top + square.height; ++point) {
        int screen_x = -1;
        int screen_y = -1;
        layout.screen_pixel(picture.left, point, screen_x, screen_y);
        ASSERT_EQ(screen_y, y) << what << ", point " << point;
      }
      next_top += square.height;
    }
    EXPECT_EQ(next_top, picture.top + picture.height) << what;
  }
}

// The first columns at 1.6 (1366×768) and 2.5 (1920×1200) drawable pixels
// a screen pixel, enlarged three times before they are smoothed down.
TEST(PictureLayout, MixesNeighboursOnlyWhereASquaresEdgeSplitsAPixel) {
  // Weights are in 256ths. At 1.6, a drawable pixel steps 3 / 1.6 = 1.875 enlarged pixels. Pixel 1
  // has its middle at 1.5 * 1.875 - 0.5 = 2.3125, between enlarged pixels 2 and 3, which belong to
  // screen pixels 0 and 1: weight 0.3125 * 256 = 80. Pixel 6 lands at 11.6875, between screen
  // pixels 3 and 4: weight 176. Pixel 0 lands at 0.4375, with both enlarged neighbours inside
  // screen pixel 0, so nothing is mixed.
  const struct {
    Size size;
    std::vector<std::pair<int, int>> columns;  // first pixel, weight of the next
  } cases[] = {
      {{1366, 768}, {{0, 0}, {0, 80}, {1, 0}, {2, 0}, {2, 0}, {3, 0}, {3, 176}, {4, 0}, {5, 0}}},
      {{1920, 1200}, {{0, 0}, {0, 0}, {0, 128}, {1, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 128}, {3, 0}}},
  };
  for (const auto& c : cases) {
    const PictureLayout layout(c.size, c.size);
    for (std::size_t i = 0; i < c.columns.size(); ++i) {
      EXPECT_EQ(layout.sharp_columns()[i].first, c.columns[i].first)
          << c.size.width << " wide, column " << i;
      EXPECT_EQ(layout.sharp_columns()[i].next_weight, c.columns[i].second)
          << c.size.width << " wide, column " << i;
    }
  }
}

// What holds for every column and row of a sharply scaled picture: it
// shows the pixel whose square holds it, mixed at most with one neighbour
// and never more than half; the middle of every square and both of the
// picture's edges are pure; and each edge between squares mixes one
// drawable pixel at most.
TEST(PictureLayout, SharpSamplesKeepEachSquaresMiddlePure) {
  // Checks one axis, so columns and rows share the rules. A failed ASSERT returns from this lambda
  // alone, which is why it returns nothing and why the other axis and the remaining sizes are
  // still checked.
  const auto check_axis = [](const std::vector<SharpSample>& samples, int screen_length,
                             int drawn_length, const std::string& what) {
    ASSERT_EQ(samples.size(), std::size_t(drawn_length)) << what;
    int mixed = 0;
    // An edge is numbered by the square on its far side, first + 1. The start value -1 matches no
    // edge, so the first mixed pixel passes.
    int previous_mixed_boundary = -1;
    for (int drawn = 0; drawn < drawn_length; ++drawn) {
      // The holder below is the pixel's middle scaled to screen pixels and rounded down, with both
      // sides doubled to stay in integers: drawable pixel 6 of 1024 over 640 gives 13 * 640 / 2048
      // = 4.
      const SharpSample sample = samples[std::size_t(drawn)];
      // The square holding the pixel's middle.
      const int holder = int((2LL * drawn + 1) * screen_length / (2LL * drawn_length));
      const std::string where = what + ", pixel " + std::to_string(drawn);
      ASSERT_GE(sample.next_weight, 0) << where;
      ASSERT_LT(sample.next_weight, 256) << where;
      if (sample.next_weight == 0) {
        ASSERT_EQ(sample.first, holder) << where;
        continue;
      }
      ++mixed;
      // A mixed pixel names the left or upper of its two sources, which is not necessarily the
      // holder. Pixel 6 at 1.6 is held by 4 but stored as first 3 with weight 176, because the
      // edge lies in its first half.
      ASSERT_TRUE(sample.first == holder || sample.first == holder - 1) << where;
      // The holder must keep at least half. When it is the first source, the neighbour's weight
      // may reach 128; when it is the next one, its own weight must be 128 or more. Both allow
      // exactly 128, which occurs at 2.5, where an edge cuts a drawable pixel in the middle.
      if (sample.first == holder) {
        ASSERT_LE(sample.next_weight, 128) << where;
      } else {
        ASSERT_GE(sample.next_weight, 128) << where;
      }
      // Two mixed pixels on one edge would make it look blurred over two pixels. Remembering the
      // last edge is enough when the samples run in order along the axis.
      ASSERT_NE(sample.first + 1, previous_mixed_boundary) << where << ": a second mixed pixel";
      previous_mixed_boundary = sample.first + 1;
    }
    // Plain nearest-pixel scaling would satisfy the rules above with no mixed pixel at all, so at
    // least one is required.
    EXPECT_GT(mixed, 0) << what << ": nothing is smoothed";
    EXPECT_EQ(samples.front().next_weight, 0) << what;
    // The last sample must be the last screen pixel with weight 0: a mix there would need screen
    // pixel 640 or 480, which does not exist.
    EXPECT_EQ(samples.back().first, screen_length - 1) << what;
    EXPECT_EQ(samples.back().next_weight, 0) << what;
    for (int screen = 0; screen < screen_length; ++screen) {
      // The drawable pixel in which the square's middle falls. For screen pixel 1 at 1.6 this is 3
      // * 1024 / 1280 = 2.4, so pixel 2, whose sample is 1 with weight 0. The scaling tests below
      // look at the same pixels and can therefore compare colours exactly.
      const int middle = int((2LL * screen + 1) * drawn_length / (2LL * screen_length));
      const SharpSample sample = samples[std::size_t(middle)];
      ASSERT_TRUE(sample.first == screen && sample.next_weight == 0)
          << what << ": the middle of square " << screen << " mixes " << sample.first << " with "
          << sample.next_weight << "/256 of the next";
    }
  };
  for (const Size size : kTiledSizes) {
    const PictureLayout layout(size, size);
    // At 1500x1100 and 700x1000 the scale is whole and the sample lists are empty, so there is
    // nothing to check.
    if (layout.whole_scale() > 0) continue;
    const std::string what = size_text(size, size, kSharp);
    check_axis(layout.sharp_columns(), 640, layout.picture().width, what + ", columns");
    check_axis(layout.sharp_rows(), 480, layout.picture().height, what + ", rows");
  }
}

bool same_rect(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

// Writes each rectangle as "(left,top WIDTHxHEIGHT) "; an empty list gives an empty text.
std::string describe(const std::vector<Rect>& rects) {
  std::string text;
  for (const Rect& r : rects) {
    text += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
            std::to_string(r.width) + "x" + std::to_string(r.height) + ") ";
  }
  return text;
}

// The sharp scaler on a 1366×768 window's picture, 1.6 drawable pixels a
// screen pixel, over a pattern in which every pixel differs from its
// neighbours, with colours whose red, green and blue all differ.
class SharpScaling : public ::testing::Test {
 protected:
  // Neither pointer colour is in the palette: their reds are 16 and 224, and the palette's reds
  // are multiples of 17. A pointer pixel cannot be mistaken for a picture pixel.
  static constexpr uint32_t kOutline = 0xFF102030;
  static constexpr uint32_t kFill = 0xFFE0D0C0;

  void SetUp() override {
    for (uint32_t i = 0; i < 16; ++i) {
      // Red rises by 17, green falls by 13 and blue is the square, so entry 2 is 34, 229, 4 and
      // swapped channels show up. At the last entry they are 255, 60 and 225: each stays within
      // its byte and does not spill into the next channel.
      palette_[i] = 0xFF000000u | (17 * i) << 16 | (255 - 13 * i) << 8 | (i * i);
    }
    scaler_.set_colours(palette_, kOutline, kFill);
    // The colour number grows by 1 to the right and by 2 downwards, so the eight neighbours differ
    // from a pixel by 1, 2 or 3, modulo 16. A sample taken one pixel off in any direction shows a
    // different colour.
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) video_.set_pixel(x, y, uint8_t((x + 2 * y) % 16));
    }
  }
  int width() const { return layout_.picture().width; }
  int height() const { return layout_.picture().height; }
  // The buffer starts at 0, a value no palette entry has since their top byte is 0xFF, so a pixel
  // the scaler leaves out is noticed. The default pointer is one that is not shown.
  std::vector<uint32_t> draw_whole(pc::PointerPlace pointer = {}) {
    std::vector<uint32_t> pixels(std::size_t(width()) * height(), 0);
    draw(Rect{0, 0, width(), height()}, pointer, pixels);
    return pixels;
  }
  // The area is in drawable pixels counted from the picture's corner. The scaler gets the address
  // of the area's first pixel and the length of a full row in bytes, 1024 * 4, so a small area
  // lands in its place within the whole picture's buffer and the pixels around it are kept.
  void draw(const Rect& area, pc::PointerPlace pointer, std::vector<uint32_t>& pixels) {
    scaler_.draw(video_, layout_, area, pointer,
                 &pixels[std::size_t(area.top) * width() + area.left], width() * 4);
  }
  // The drawn pixel at the middle of a screen pixel's square.
  uint32_t middle(const std::vector<uint32_t>& pixels, int screen_x, int screen_y) const {
    // 1280 and 960 are twice the screen's width and height, matching the doubled middle: screen
    // column 1 gives 3 * 1024 / 1280, pixel 2.
    const int x = int((2LL * screen_x + 1) * width() / 1280);
    const int y = int((2LL * screen_y + 1) * height() / 960);
    return pixels[std::size_t(y) * width() + x];
  }

  // The picture is 1024x768 and starts 171 pixels from the window's left edge, so a mix-up of
  // window and picture coordinates changes the result.
  const PictureLayout layout_{Size{1366, 768}, Size{1366, 768}};
  std::array<uint32_t, 16> palette_{};
  hosts::sdl::SharpScaler scaler_;
  pc::VideoMemory video_;
};

uint32_t channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

TEST_F(SharpScaling, ShowsEverySquaresMiddleInItsExactColourAndMixesOnlyItsSources) {
  const std::vector<uint32_t> pixels = draw_whole();
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      ASSERT_EQ(middle(pixels, x, y), palette_[(x + 2 * y) % 16]) << "(" << x << "," << y << ")";
    }
  }
  // Every channel of a drawn pixel lies between those of the screen
  // pixels its column and row name.
  for (int y = 0; y < height(); ++y) {
    const SharpSample row = layout_.sharp_rows()[std::size_t(y)];
    for (int x = 0; x < width(); ++x) {
      const SharpSample column = layout_.sharp_columns()[std::size_t(x)];
      const uint32_t drawn = pixels[std::size_t(y) * width() + x];
      for (int shift : {0, 8, 16, 24}) {
        uint32_t low = 255;
        uint32_t high = 0;
        // The neighbour counts as a source only where its weight is above 0. This also keeps the
        // lookup on the screen: the last sample is pixel 639 or 479 with weight 0, and adding one
        // would leave it.
        for (int dy = 0; dy <= (row.next_weight > 0 ? 1 : 0); ++dy) {
          for (int dx = 0; dx <= (column.next_weight > 0 ? 1 : 0); ++dx) {
            const uint32_t source =
                channel(palette_[video_.pixel(column.first + dx, row.first + dy)], shift);
            low = std::min(low, source);
            high = std::max(high, source);
          }
        }
        // Where neither axis mixes, low equals high and the check demands the exact colour.
        // Drawable pixel 1 of the top row mixes entries 0 and 1, so its red must lie from 0 to 17;
        // with weight 80 it is about 5.
        ASSERT_TRUE(channel(drawn, shift) >= low && channel(drawn, shift) <= high)
            << "drawn pixel (" << x << "," << y << ") channel at bit " << shift;
      }
    }
  }
}

TEST_F(SharpScaling, DrawsThePointerOverTheScreenPixelsItCovers) {
  // The place given is the arrow's tip, its top-left corner. The arrow is 19 rows high and covers
  // rows 150 to 168, so row 169 shows the picture again. The tip's row is narrow, and column 202
  // is already picture there.
  const std::vector<uint32_t> pixels = draw_whole(pc::PointerPlace{true, 200, 150});
  EXPECT_EQ(middle(pixels, 200, 150), kOutline) << "the tip";
  EXPECT_EQ(middle(pixels, 201, 152), kFill);
  EXPECT_EQ(middle(pixels, 202, 150), palette_[(202 + 300) % 16]) << "right of the tip";
  EXPECT_EQ(middle(pixels, 200, 169), palette_[(200 + 338) % 16]) << "below the arrow";
  EXPECT_EQ(middle(pixels, 199, 155), palette_[(199 + 310) % 16]) << "left of the arrow";
}

// An area holds a rectangle's squares and at most one mixed pixel beside
// them on each side.
TEST_F(SharpScaling, AnAreaIsTheSquaresAndTheMixedPixelsBesideThem) {
  const Rect picture = layout_.picture();
  // The corners test that the area is cut at the picture's edges, where the extra pixel on the
  // outer side does not exist.
  for (const Rect& screen : {Rect{0, 0, 1, 1}, Rect{1, 1, 1, 1}, Rect{2, 2, 1, 1},
                             Rect{100, 50, 12, 19}, Rect{639, 479, 1, 1}, Rect{0, 0, 640, 480}}) {
    const Rect area = hosts::sdl::SharpScaler::area(layout_, screen);
    const Rect squares = layout_.squares(screen);
    const int left = squares.left - picture.left;
    const int top = squares.top - picture.top;
    const std::string what = "screen " + describe({screen}) + "area " + describe({area});
    // Screen pixel 1 has its square at pixel 2, but pixel 1 is mixed from screen pixels 0 and 1
    // and changes with it, so the area may begin one pixel early. These bounds accept an area with
    // or without that pixel; the next test compares the pixels themselves.
    EXPECT_TRUE(area.left <= left && area.left >= std::max(0, left - 1)) << what;
    EXPECT_TRUE(area.top <= top && area.top >= std::max(0, top - 1)) << what;
    const int right = left + squares.width;
    const int bottom = top + squares.height;
    EXPECT_TRUE(area.left + area.width >= right &&
                area.left + area.width <= std::min(width(), right + 1))
        << what;
    EXPECT_TRUE(area.top + area.height >= bottom &&
                area.top + area.height <= std::min(height(), bottom + 1))
        << what;
  }
  // An empty rectangle must stay empty and not grow by the extra pixels beside it.
  const Rect nothing = hosts::sdl::SharpScaler::area(layout_, Rect{300, 200, 0, 0});
  EXPECT_TRUE(nothing.width == 0 || nothing.height == 0);
}

// Drawing only the damage after a change leaves the same picture as
// drawing it all anew.
TEST_F(SharpScaling, RedrawingTheDamageGivesTheWholePicturesPixels) {
  const struct {
    const char* what;
    std::function<void(pc::VideoMemory&)> change;
    pc::PointerPlace before, after;
    bool small;  // the damage is a small part of the screen
  } cases[] = {
      {"the top-left pixel", [](pc::VideoMemory& v) { v.set_pixel(0, 0, 15); }, {}, {}, true},
      {"the bottom-right pixel", [](pc::VideoMemory& v) { v.set_pixel(639, 479, 15); }, {}, {},
       true},
      {"a run", [](pc::VideoMemory& v) { v.fill_span(301, 101, 37, 4); }, {}, {}, true},
      {"two far apart", [](pc::VideoMemory& v) {
         // Damage is one bounding box: these two pixels give columns 3 to 600 and rows 7 to 400,
         // 598x394, which is most of the screen. That is why this case is not marked small.
         v.set_pixel(3, 400, 9);
         v.set_pixel(600, 7, 9);
       }, {}, {}, false},
      {"the pointer moved", [](pc::VideoMemory&) {}, {true, 10, 10}, {true, 630, 470}, true},
      {"the pointer hidden", [](pc::VideoMemory&) {}, {true, 301, 99}, {false, 301, 99}, true},
      {"drawn under the pointer", [](pc::VideoMemory& v) { v.fill_span(200, 155, 8, 12); },
       {true, 201, 150}, {true, 201, 150}, true},
  };
  for (const auto& c : cases) {
    // The changes write into the shared video memory, so the pattern is laid anew for each case.
    SetUp();
    hosts::sdl::PictureDamage damage;
    // The first take() reports the whole screen. Its result is dropped because draw_whole() draws
    // everything, but the call makes the damage remember where the pointer was. It comes before
    // mark_shown(), as in the later round, so that the changes are read before they count as
    // shown.
    damage.take(video_, c.before, false);
    video_.mark_shown();
    std::vector<uint32_t> pixels = draw_whole(c.before);
    c.change(video_);
    std::size_t redrawn = 0;
    for (const Rect& rect : damage.take(video_, c.after, false)) {
      // Damage is in screen pixels and drawing in drawable ones. Without area(), the mixed pixels
      // beside a changed square would keep the old colour.
      const Rect area = hosts::sdl::SharpScaler::area(layout_, rect);
      // Drawing with the new pointer place also removes the old arrow, since the damage covers
      // where it stood.
      draw(area, c.after, pixels);
      redrawn += std::size_t(area.width) * area.height;
    }
    video_.mark_shown();
    EXPECT_TRUE(pixels == draw_whole(c.after)) << c.what;
    // The limit is 1% of 1024x768, 7864 pixels. Without it, redrawing everything at each change
    // would pass the comparison above.
    if (c.small) {
      EXPECT_LT(redrawn, pixels.size() / 100) << c.what << ": more than the damage was drawn";
    }
  }
}

class Damage : public ::testing::Test {
 protected:
  void SetUp() override {
    // What was shown first: everything, whatever happened before.
    const std::vector<Rect> first = damage_.take(video_, pc::PointerPlace{}, false);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_TRUE(same_rect(first[0], Rect{0, 0, 640, 480}));
    video_.mark_shown();
  }
  // One call stands for one frame: take the damage, then mark the video memory as shown, so that
  // the next call sees just what was written in between. The pointer place is remembered from call
  // to call as well.
  std::vector<Rect> take(pc::PointerPlace pointer = {}, bool everything = false) {
    const std::vector<Rect> rects = damage_.take(video_, pointer, everything);
    video_.mark_shown();
    return rects;
  }

  pc::VideoMemory video_;
  hosts::sdl::PictureDamage damage_;
};

TEST_F(Damage, IsNothingWhenNothingChanged) { EXPECT_TRUE(take().empty()); }

TEST_F(Damage, IsTheBoundingBoxOfThePixelsThatChanged) {
  video_.set_pixel(100, 50, 4);
  const std::vector<Rect> one = take();
  ASSERT_EQ(one.size(), 1u);
  EXPECT_TRUE(same_rect(one[0], Rect{100, 50, 1, 1})) << describe(one);

  // The box spans columns 0 to 639 and rows 200 to 479, so 640x280. If the pixel at row 50 still
  // counted as changed after the first take(), the box would begin there.
  video_.set_pixel(639, 479, 2);
  video_.set_pixel(0, 200, 2);
  const std::vector<Rect> corners = take();
  ASSERT_EQ(corners.size(), 1u);
  EXPECT_TRUE(same_rect(corners[0], Rect{0, 200, 640, 280})) << describe(corners);
}

TEST_F(Damage, CoversARunOfPixelsWrittenAtOnce) {
  // The arguments are column, row, length and colour.
  video_.fill_span(10, 20, 5, 3);
  const std::vector<Rect> run = take();
  ASSERT_EQ(run.size(), 1u);
  EXPECT_TRUE(same_rect(run[0], Rect{10, 20, 5, 1})) << describe(run);
}

TEST_F(Damage, CoversWhereThePointerWasAndWhereItIs) {
  EXPECT_TRUE(same_rect(take(pc::PointerPlace{true, 100, 100})[0], Rect{100, 100, 12, 19}));
  // The old and the new place come as two rectangles, in that order, so a move across the screen
  // does not redraw all between. The new one is cut at the screen's edge: 640 - 634 = 6 columns
  // and 480 - 470 = 10 rows of the arrow's 12x19.
  const std::vector<Rect> moved = take(pc::PointerPlace{true, 634, 470});
  ASSERT_EQ(moved.size(), 2u) << describe(moved);
  EXPECT_TRUE(same_rect(moved[0], Rect{100, 100, 12, 19})) << describe(moved);
  EXPECT_TRUE(same_rect(moved[1], Rect{634, 470, 6, 10})) << describe(moved);
  // Hiding damages the place where the arrow was last shown. The position passed with a hidden
  // pointer adds nothing.
  const std::vector<Rect> hidden = take(pc::PointerPlace{false, 634, 470});
  ASSERT_EQ(hidden.size(), 1u) << describe(hidden);
  EXPECT_TRUE(same_rect(hidden[0], Rect{634, 470, 6, 10})) << describe(hidden);
  // A hidden pointer that moves changes nothing on the screen.
  EXPECT_TRUE(take(pc::PointerPlace{false, 10, 10}).empty());
}

TEST_F(Damage, IsTheWholeScreenWhenTheWindowLostItsPicture) {
  // Nothing was written since SetUp, so the whole screen comes from the flag alone.
  const std::vector<Rect> all = take({}, true);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_TRUE(same_rect(all[0], Rect{0, 0, 640, 480}));
}

using window_testing::Process;

// The programs, started with no display to open.
class NoDisplay : public ::testing::Test {
 protected:
  // The programs run in this folder, so relative names such as "s.txt" or "fifo" on their command
  // lines land here and tests do not see each other's files.
  void SetUp() override { folder_ = window_testing::make_temp_folder("veldrin-nodisplay"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::unique_ptr<Process> start(const std::string& program, Process::Input input,
                                 const std::vector<std::string>& set_environment = {},
                                 const std::vector<std::string>& arguments = {}) {
    Process::Options options;
    options.set_environment = set_environment;
    // Both are removed, because either could lead to the display of whoever runs the tests. Tests
    // that pass their own DISPLAY rely on the setting winning over this removal.
    options.unset_environment = {"DISPLAY", "WAYLAND_DISPLAY"};
    options.folder = folder_;
    options.input = input;
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return std::make_unique<Process>(argv, options);
  }

  std::string folder_;
};

TEST_F(NoDisplay, TheHostSaysThatNoDisplayIsSet) {
  auto probe = start(HOST_PROBE, Process::Input::DevNull);
  EXPECT_EQ(probe->wait_for_exit(), 1);
  EXPECT_EQ(probe->out(), "display failed: no display is set (DISPLAY is empty)\n");
}

TEST_F(NoDisplay, TheHostNamesADisplayThatCannotBeOpened) {
  // A display whose socket cannot exist.
  auto probe = start(HOST_PROBE, Process::Input::DevNull, {"DISPLAY=/nonexistent/veldrin:0"});
  EXPECT_EQ(probe->wait_for_exit(), 1);
  EXPECT_EQ(probe->out(), "display failed: the display /nonexistent/veldrin:0 cannot be opened\n");
}

// The two inputs fail differently: /dev/null reports end of file, while a read on a closed
// descriptor is an error. Neither gives a key, and the result must be the same.
class NoDisplayInput : public NoDisplay, public ::testing::WithParamInterface<Process::Input> {};

// Without standard input there is no key to wait for: the calendar ends at
// once, with the old program's message and status 1, and the wait's line
// ended, since no terminal shows it; standard error said first why.
TEST_P(NoDisplayInput, TheCalendarReportsItAndEndsWithoutWaiting) {
  auto calendar = start(VELDRIN, GetParam());
  EXPECT_EQ(calendar->wait_for_exit(), 1);
  const std::string out = calendar->out();
  // Searching backwards from position 0 can match at the start alone, so this is a test for a
  // prefix.
  EXPECT_EQ(out.rfind("Graphics error: ", 0), 0u) << out;
  EXPECT_NE(out.find("no display is set (DISPLAY is empty)"), std::string::npos) << out;
  // Everything after the first line is compared, so the program may print nothing besides the
  // message and the prompt.
  EXPECT_EQ(out.substr(out.find('\n') + 1), "Press any key to halt:\n") << out;
  const std::string said =
      "veldrin: no display could be opened: neither DISPLAY nor WAYLAND_DISPLAY is set\n";
  EXPECT_EQ(calendar->err().substr(0, said.size()), said);
}

INSTANTIATE_TEST_SUITE_P(Inputs, NoDisplayInput,
                         ::testing::Values(Process::Input::DevNull, Process::Input::Closed));

// Standard error names the display that failed, and how, as far as this
// machine can tell (a display that refuses is a window test: it needs an
// X server).
TEST_F(NoDisplay, StandardErrorSaysWhyTheDisplayCouldNotBeOpened) {
  // The display is a whole environment entry, NAME=value, and the expected reason repeats it as
  // given. The cases cover a number no server answers, the same with a host part and a screen
  // number, a path that does not exist, and a text with no colon.
  const struct {
    std::string display;
    std::string why;
  } cases[] = {
      {"DISPLAY=:65001", "no X server runs at DISPLAY=:65001"},
      {"DISPLAY=unix:65001.0", "no X server runs at DISPLAY=unix:65001.0"},
      {"DISPLAY=/nonexistent/veldrin:0",
       "the X server at DISPLAY=/nonexistent/veldrin:0 cannot be reached"},
      {"DISPLAY=calendar", "DISPLAY=calendar does not name a display (:0, or HOST:0)"},
  };
  for (const auto& c : cases) {
    auto calendar = start(VELDRIN, Process::Input::DevNull, {c.display});
    EXPECT_EQ(calendar->wait_for_exit(), 1) << c.display;
    // The first line: under the leak checker the libraries' reports may follow.
    const std::string said = "veldrin: no display could be opened: " + c.why + "\n";
    EXPECT_EQ(calendar->err().substr(0, said.size()), said);
    EXPECT_EQ(calendar->out().rfind("Graphics error: Graphics hardware not detected: ", 0), 0u)
        << calendar->out();
  }
}

// The calendar waits for a key on standard input. A terminal shows the
// cursor after the prompt, as the old program left it; anything else
// (a pipe, as over ssh without a terminal) gets the line ended first.
TEST_F(NoDisplay, TheCalendarWaitsForAKeyOnStandardInput) {
  const struct {
    Process::Input input;
    const char* while_waiting;
  } cases[] = {
      {Process::Input::Pipe, "Press any key to halt:\n"},
      {Process::Input::Terminal, "Press any key to halt:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.while_waiting);
    auto calendar = start(VELDRIN, c.input);
    // The output is polled until it ends with the prompt. The length is compared first: with
    // shorter output the subtraction would wrap round and compare() would throw.
    ASSERT_TRUE(window_testing::eventually([&] {
      const std::string out = calendar->out();
      return out.size() >= std::strlen(c.while_waiting) &&
             out.compare(out.size() - std::strlen(c.while_waiting), std::string::npos,
                         c.while_waiting) == 0;
    })) << calendar->out();
    // Having printed the prompt does not prove that the program waits; it must still be running
    // before the key is sent.
    EXPECT_TRUE(calendar->running());
    // One byte without a line end has to be enough, on the terminal too, where input normally
    // arrives a line at a time.
    ASSERT_TRUE(calendar->write_input("x"));
    EXPECT_EQ(calendar->wait_for_exit(), 1);
    // Compared exactly after the key was read, so neither an echo of "x" nor a line end added on
    // leaving may appear.
    EXPECT_EQ(calendar->out().substr(calendar->out().find('\n') + 1), c.while_waiting);
  }
}

class NoDisplaySignal : public NoDisplay, public ::testing::WithParamInterface<int> {};

TEST_P(NoDisplaySignal, EndsTheWaitForAKey) {
  auto calendar = start(VELDRIN, Process::Input::Pipe);
  // The signal is held back until the prompt is out. Sent earlier, it could arrive before the
  // program is ready for it, and the test would be about starting up instead of waiting.
  ASSERT_TRUE(window_testing::eventually(
      [&] { return calendar->out().find("Press any key to halt:") != std::string::npos; }));
  calendar->send_signal(GetParam());
  // The status is the same 1 as after a key.
  EXPECT_EQ(calendar->wait_for_exit(), 1);
}

INSTANTIATE_TEST_SUITE_P(Signals, NoDisplaySignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP));

// veldrin's command line. A bad one is refused before anything else, so
// without a display the status is 2, never the calendar's 1.
struct CommandLineCase {
  std::vector<std::string> arguments;
  int status;
  // An empty text means that nothing at all may be printed, not that anything will do.
  const char* out_starts;  // the start of standard output
  std::string err;         // all of standard error
};

// Ends the messages about a command line that is written wrongly. Messages about a file that
// cannot be used do not carry it, since the help would not solve that.
const std::string kTry = "Try \"veldrin --help\" for more.\n";

class CommandLine : public NoDisplay, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLine, GivesItsStatusAndMessages) {
  const CommandLineCase& c = GetParam();
  // Where /dev/full is not a device, the expected "not a regular file" would not come, so that
  // case is skipped and not failed.
  const bool needs_dev_full =
      std::find(c.arguments.begin(), c.arguments.end(), "/dev/full") != c.arguments.end();
  if (needs_dev_full && !testing_support::dev_full_is_a_device()) {
    GTEST_SKIP() << testing_support::kNoDevFull;
  }
  auto calendar = start(VELDRIN, Process::Input::DevNull, {}, c.arguments);
  EXPECT_EQ(calendar->wait_for_exit(), c.status);
  EXPECT_EQ(calendar->out().rfind(c.out_starts, 0), 0u) << calendar->out();
  // The prefix test above is true for an empty prefix whatever was printed, so silence needs its
  // own check.
  if (c.out_starts[0] == '\0') {
    EXPECT_EQ(calendar->out(), "");
  }
  EXPECT_EQ(calendar->err(), c.err);
}

// A value may follow its option after "=" or as the next argument, and an empty one counts as
// missing. An option given twice is refused even with the same value. The escape byte in
// "-x\x1b]0;" must come back as the four visible characters \x1b, so that an argument cannot send
// control codes to the terminal through the message.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLine,
    ::testing::Values(
        CommandLineCase{{"--help"}, 0, "Usage: veldrin [OPTION]...\n", ""},
        CommandLineCase{{"-h"}, 0, "Usage: veldrin [OPTION]...\n", ""},
        CommandLineCase{{"--keys=position", "--help"}, 0, "Usage: veldrin", ""},
        CommandLineCase{{"--keys", "character", "--help"}, 0, "Usage: veldrin", ""},
        CommandLineCase{{"--keys"}, 2, "",
                        "veldrin: --keys needs a MODE: position or character\n" + kTry},
        CommandLineCase{{"--keys="}, 2, "",
                        "veldrin: --keys needs a MODE: position or character\n" + kTry},
        CommandLineCase{{"--keys=us"}, 2, "",
                        "veldrin: --keys takes position or character, not \"us\"\n" + kTry},
        CommandLineCase{{"--record", "s.txt", "--help"}, 0, "Usage: veldrin", ""},
        CommandLineCase{{"--version"}, 0, "veldrin " VELDRIN_VERSION "\n", ""},
        CommandLineCase{{"--bogus"}, 2, "", "veldrin: unknown option \"--bogus\"\n" + kTry},
        CommandLineCase{{"-x\x1b]0;"}, 2, "", "veldrin: unknown option \"-x\\x1b]0;\"\n" + kTry},
        CommandLineCase{{"notes.txt"}, 2, "",
                        "veldrin: unexpected argument \"notes.txt\" (the calendar takes no "
                        "files)\n" + kTry},
        CommandLineCase{{"--record"}, 2, "", "veldrin: --record needs a FILE to record to\n" + kTry},
        CommandLineCase{{"--record="}, 2, "", "veldrin: --record needs a FILE to record to\n" + kTry},
        CommandLineCase{{"--record", "a.txt", "--record=b.txt"}, 2, "",
                        "veldrin: --record may be given only once\n" + kTry},
        CommandLineCase{{"--record", "no/such/folder/s.txt"}, 2, "",
                        "veldrin: cannot record to \"no/such/folder/s.txt\": No such file or "
                        "directory\n"},
        CommandLineCase{{"--notes"}, 2, "",
                        "veldrin: --notes needs a FILE to keep the notes in\n" + kTry},
        CommandLineCase{{"--notes="}, 2, "",
                        "veldrin: --notes needs a FILE to keep the notes in\n" + kTry},
        CommandLineCase{{"--notes=a.txt", "--record", "s.txt", "--notes", "b.txt"}, 2, "",
                        "veldrin: --notes may be given only once\n" + kTry},
        CommandLineCase{{"--notes", "n.txt", "--help"}, 0, "Usage: veldrin", ""},
        CommandLineCase{{"--scale=whole", "--help"}, 0, "Usage: veldrin", ""},
        CommandLineCase{{"--scale", "sharp", "--help"}, 0, "Usage: veldrin", ""},
        CommandLineCase{{"--scale=half"}, 2, "",
                        "veldrin: --scale takes whole or sharp, not \"half\"\n" + kTry},
        CommandLineCase{{"--scale"}, 2, "", "veldrin: --scale needs whole or sharp\n" + kTry},
        CommandLineCase{{"--scale="}, 2, "", "veldrin: --scale needs whole or sharp\n" + kTry},
        CommandLineCase{{"--scale=whole", "--scale", "whole"}, 2, "",
                        "veldrin: --scale may be given only once\n" + kTry},
        CommandLineCase{{"--notes", "no/such/folder/n.txt"}, 2, "",
                        "veldrin: cannot keep notes in \"no/such/folder/n.txt\": No such file or "
                        "directory\n"},
        CommandLineCase{{"--record", "/dev/full"}, 2, "",
                        "veldrin: cannot record to \"/dev/full\": not a regular file\n"},
        CommandLineCase{{"--record", "."}, 2, "",
                        "veldrin: cannot record to \".\": Is a directory\n"}));

// A FIFO would block the calendar as soon as its reader stops reading (or
// before the window opens, with no reader): refused at once, either way.
TEST_F(NoDisplay, AFifoToRecordToIsRefusedAtOnce) {
  // The mode lets the owner read and write, so the refusal cannot be put down to missing
  // permissions.
  ASSERT_EQ(mkfifo((folder_ + "/fifo").c_str(), 0600), 0);
  for (const bool reader : {false, true}) {
    SCOPED_TRACE(reader ? "with a reader" : "without a reader");
    // Opening a FIFO for reading normally waits for a writer; O_NONBLOCK keeps the test itself
    // from hanging. With the reader in place a writer could open the FIFO, so that case shows that
    // the kind of file is what gets it refused.
    const int reading = reader ? ::open((folder_ + "/fifo").c_str(), O_RDONLY | O_NONBLOCK) : -1;
    auto calendar = start(VELDRIN, Process::Input::DevNull, {}, {"--record", "fifo"});
    EXPECT_EQ(calendar->wait_for_exit(), 2);
    EXPECT_EQ(calendar->err(), "veldrin: cannot record to \"fifo\": not a regular file\n");
    // Closed after the program has ended, so the reader is there for the program's whole run.
    if (reading >= 0) ::close(reading);
  }
}

// The recording never goes over the notes book, in either order of the
// options, nor over any other file that is not a recording.
TEST_F(NoDisplay, ARecordingIsRefusedWhereItWouldReplaceWhatIsNotARecording) {
  const std::string book = "[Monday 4 January 2027]\nmy notes\n";
  // In the first three cases the file is refused as the notes book named on the same command line.
  // The last names no book, so the refusal there has to come from what the file holds.
  const struct {
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {{"--notes", "notes.txt", "--record", "notes.txt"},
       "veldrin: cannot record to \"notes.txt\": it is the notes book\n"},
      {{"--record", "notes.txt", "--notes", "notes.txt"},
       "veldrin: cannot record to \"notes.txt\": it is the notes book\n"},
      {{"--notes", "notes.txt", "--record", "also-notes.txt"},
       "veldrin: cannot record to \"also-notes.txt\": it is the notes book\n"},
      {{"--record", "notes.txt"},
       "veldrin: cannot record to \"notes.txt\": it is not a recording, so it is left as it "
       "is\n"},
  };
  // The unnamed stream is destroyed at the end of the statement, which writes and closes the file
  // before any program starts.
  std::ofstream(folder_ + "/notes.txt") << book;
  // A hard link is the same file under a second name, so comparing the two paths as text would not
  // find it; the files themselves must be compared.
  ASSERT_EQ(link((folder_ + "/notes.txt").c_str(), (folder_ + "/also-notes.txt").c_str()), 0);
  for (const auto& c : cases) {
    // With four arguments 3 % 4 picks the last; with two, 3 % 2 picks index 1 again, which keeps
    // the index in range.
    SCOPED_TRACE(c.arguments[1] + " " + c.arguments[3 % c.arguments.size()]);
    auto calendar = start(VELDRIN, Process::Input::DevNull, {}, c.arguments);
    EXPECT_EQ(calendar->wait_for_exit(), 2);
    EXPECT_EQ(calendar->err(), c.err);
    // Read again after each run. Opening the file for writing would already have emptied it, even
    // if the program then gave the right message.
    std::ifstream in(folder_ + "/notes.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), book);
  }
}

TEST_F(NoDisplay, TheHelpNamesTheKeptKeysAndTheExitStatuses) {
  auto calendar = start(VELDRIN, Process::Input::DevNull, {}, {"--help"});
  EXPECT_EQ(calendar->wait_for_exit(), 0);
  // The line break and two spaces before an option name, and the space after it, make sure that it
  // stands in the list of options and is not just mentioned in a sentence.
  for (const char* part : {"--keys=position", "\n  --record FILE ", "\n  --notes FILE ",
                           "\n  --scale=whole ", "--version", "Alt+Enter", "Ctrl+F5",
                           "Ctrl+V, Shift+Insert", "Exit status", "veldrin-replay"}) {
    EXPECT_NE(calendar->out().find(part), std::string::npos) << part;
  }
}

// Without a display the recording says so, and its replay fails the same
// way with the same status.
TEST_F(NoDisplay, ARecordingWithoutADisplayReplaysAsNone) {
  auto calendar = start(VELDRIN, Process::Input::DevNull, {}, {"--record", "s.txt"});
  // Status 1, not 2: the recording file was accepted and the program got as far as the missing
  // display.
  EXPECT_EQ(calendar->wait_for_exit(), 1);
  std::ifstream in(folder_ + "/s.txt");
  std::stringstream recording;
  recording << in.rdbuf();
  const std::string text = recording.str();
  // The first line is a comment, so the search starts after it. Ten characters are "nodisplay" and
  // its line end; what may follow is left open.
  EXPECT_EQ(text.substr(text.find('\n') + 1, 10), "nodisplay\n") << text;
  // The text goes to the replay program unchanged, first comment line included, so the test also
  // shows that the reader accepts what the recorder writes here.
  const testing_support::ReplayResult replay =
      testing_support::run_script(VELDRIN_REPLAY, text);
  EXPECT_EQ(replay.status, 1) << replay.err;
  EXPECT_EQ(replay.out.rfind("Graphics error: ", 0), 0u) << replay.out;
}

}  // namespace
