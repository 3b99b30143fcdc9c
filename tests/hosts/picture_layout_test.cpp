// Where the picture sits in a window or a page of any size and pixel
// density, how each of its columns and rows is drawn when it is scaled
// sharply, and which screen pixel a point falls on.
#include "hosts/picture_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using hosts::PictureLayout;
using hosts::Rect;
using hosts::Scaling;
using hosts::SharpSample;
using hosts::Size;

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
    EXPECT_EQ(hosts::largest_picture_multiple(c.area), c.multiple)
        << c.area.width << "x" << c.area.height;
  }
}

constexpr Scaling kSharp = Scaling::Sharp;
constexpr Scaling kWhole = Scaling::Whole;

std::string size_text(Size points, Size pixels, Scaling scaling) {
  return std::to_string(points.width) + "x" + std::to_string(points.height) + " points, " +
         std::to_string(pixels.width) + "x" + std::to_string(pixels.height) + " pixels" +
         (scaling == kWhole ? ", whole only" : "");
}

// A whole multiple when it is at least 85% of the largest picture that
// fits, else that picture; centred, in drawable pixels.
TEST(PictureLayout, ScalesByAWholeNumberThatFillsEnoughElseToFitAndCentres) {
  const struct {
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
    EXPECT_EQ(layout.sharp_columns().size(), c.whole_scale > 0 ? 0u : std::size_t(c.picture.width))
        << what;
    EXPECT_EQ(layout.sharp_rows().size(), c.whole_scale > 0 ? 0u : std::size_t(c.picture.height))
        << what;
  }
}

TEST(PictureLayout, MapsPointsToScreenPixelsAndClampsOutsideThePicture) {
  const struct {
    const char* what;
    Size points, pixels;
    Scaling scaling;
    int point_x, point_y;
    int screen_x, screen_y;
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
    int y = -1;
    layout.screen_pixel(c.point_x, c.point_y, x, y);
    EXPECT_EQ(x, c.screen_x) << c.what;
    EXPECT_EQ(y, c.screen_y) << c.what;
    EXPECT_EQ(layout.over_picture(c.point_x, c.point_y), c.over_picture) << c.what;
  }
}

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
  for (const Size size : kTiledSizes) {
    const PictureLayout layout(size, size);
    const Rect picture = layout.picture();
    const std::string what = size_text(size, size, kSharp);
    const int narrowest = picture.width / 640;
    int next_left = picture.left;
    for (int x = 0; x < 640; ++x) {
      const Rect square = layout.pixel_square(x, 0);
      ASSERT_EQ(square.left, next_left) << what << ", column " << x;
      ASSERT_TRUE(square.width == narrowest || square.width == narrowest + 1)
          << what << ", column " << x << " is " << square.width << " wide";
      for (int point = square.left; point < square.left + square.width; ++point) {
        int screen_x = -1;
        int screen_y = -1;
        layout.screen_pixel(point, picture.top, screen_x, screen_y);
        ASSERT_EQ(screen_x, x) << what << ", point " << point;
        ASSERT_TRUE(layout.over_picture(point, picture.top)) << what << ", point " << point;
      }
      next_left += square.width;
    }
    EXPECT_EQ(next_left, picture.left + picture.width) << what;
    int next_top = picture.top;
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
  const auto check_axis = [](const std::vector<SharpSample>& samples, int screen_length,
                             int drawn_length, const std::string& what) {
    ASSERT_EQ(samples.size(), std::size_t(drawn_length)) << what;
    int mixed = 0;
    int previous_mixed_boundary = -1;
    for (int drawn = 0; drawn < drawn_length; ++drawn) {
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
      ASSERT_TRUE(sample.first == holder || sample.first == holder - 1) << where;
      if (sample.first == holder) {
        ASSERT_LE(sample.next_weight, 128) << where;
      } else {
        ASSERT_GE(sample.next_weight, 128) << where;
      }
      ASSERT_NE(sample.first + 1, previous_mixed_boundary) << where << ": a second mixed pixel";
      previous_mixed_boundary = sample.first + 1;
    }
    EXPECT_GT(mixed, 0) << what << ": nothing is smoothed";
    EXPECT_EQ(samples.front().next_weight, 0) << what;
    EXPECT_EQ(samples.back().first, screen_length - 1) << what;
    EXPECT_EQ(samples.back().next_weight, 0) << what;
    for (int screen = 0; screen < screen_length; ++screen) {
      const int middle = int((2LL * screen + 1) * drawn_length / (2LL * screen_length));
      const SharpSample sample = samples[std::size_t(middle)];
      ASSERT_TRUE(sample.first == screen && sample.next_weight == 0)
          << what << ": the middle of square " << screen << " mixes " << sample.first << " with "
          << sample.next_weight << "/256 of the next";
    }
  };
  for (const Size size : kTiledSizes) {
    const PictureLayout layout(size, size);
    if (layout.whole_scale() > 0) continue;
    const std::string what = size_text(size, size, kSharp);
    check_axis(layout.sharp_columns(), 640, layout.picture().width, what + ", columns");
    check_axis(layout.sharp_rows(), 480, layout.picture().height, what + ", rows");
  }
}

}  // namespace
