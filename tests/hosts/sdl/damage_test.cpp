// Which parts of the window's picture must be drawn again: the pixels that
// changed and where the pointer was and is.
#include "hosts/sdl/damage.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/hosts/sdl/rect_text.h"

namespace {

using hosts::Rect;
using window_testing::describe;
using window_testing::same_rect;

// The fixture shows the whole picture once before a test begins, so the rectangles a test sees
// come from its own drawing and pointer moves.
class Damage : public ::testing::Test {
 protected:
  void SetUp() override {
    // What was shown first: everything, whatever happened before.
    const std::vector<Rect> first = damage_.take(video_, pc::PointerPlace{}, false);
    // A fatal failure in SetUp keeps the test body from running, so no test builds on a first
    // picture that was not the full 640 by 480.
    ASSERT_EQ(first.size(), 1u);
    ASSERT_TRUE(same_rect(first[0], Rect{0, 0, 640, 480}));
    video_.mark_shown();
  }
  // Asks for the damage and then marks the picture as shown, as SetUp does, so that a later call
  // reports what came after this one.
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

  video_.set_pixel(639, 479, 2);
  video_.set_pixel(0, 200, 2);
  // Two far pixels give one rectangle around both: columns 0 to 639 make the width 640, rows 200
  // to 479 the height 280.
  const std::vector<Rect> corners = take();
  ASSERT_EQ(corners.size(), 1u);
  EXPECT_TRUE(same_rect(corners[0], Rect{0, 200, 640, 280})) << describe(corners);
}

TEST_F(Damage, CoversARunOfPixelsWrittenAtOnce) {
  video_.fill_span(10, 20, 5, 3);
  const std::vector<Rect> run = take();
  ASSERT_EQ(run.size(), 1u);
  EXPECT_TRUE(same_rect(run[0], Rect{10, 20, 5, 1})) << describe(run);
}

TEST_F(Damage, CoversWhereThePointerWasAndWhereItIs) {
  EXPECT_TRUE(same_rect(take(pc::PointerPlace{true, 100, 100})[0], Rect{100, 100, 12, 19}));
  // The old place comes first, then the new one cut at the screen's edges: 640 - 634 leaves 6 of
  // the pointer's 12 columns, 480 - 470 leaves 10 of its 19 rows.
  const std::vector<Rect> moved = take(pc::PointerPlace{true, 634, 470});
  ASSERT_EQ(moved.size(), 2u) << describe(moved);
  EXPECT_TRUE(same_rect(moved[0], Rect{100, 100, 12, 19})) << describe(moved);
  EXPECT_TRUE(same_rect(moved[1], Rect{634, 470, 6, 10})) << describe(moved);
  const std::vector<Rect> hidden = take(pc::PointerPlace{false, 634, 470});
  ASSERT_EQ(hidden.size(), 1u) << describe(hidden);
  EXPECT_TRUE(same_rect(hidden[0], Rect{634, 470, 6, 10})) << describe(hidden);
  // A hidden pointer that moves changes nothing on the screen.
  EXPECT_TRUE(take(pc::PointerPlace{false, 10, 10}).empty());
}

TEST_F(Damage, IsTheWholeScreenWhenTheWindowLostItsPicture) {
  // No pixel changed since SetUp, so the full rectangle comes from the flag alone.
  const std::vector<Rect> all = take({}, true);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_TRUE(same_rect(all[0], Rect{0, 0, 640, 480}));
}

}  // namespace
