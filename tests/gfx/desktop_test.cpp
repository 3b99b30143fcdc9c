// fillscreen and drawbutton.

#include "gfx/toolkit/gfxfunc1.h"
#include "tests/gfx/screen_test.h"

namespace {

// Checks fillscreen by reading rectangles of pixels back, and drawbutton by comparing whole-screen
// snapshots with the same box drawn through drawbox. The screen is cleared between two drawings so
// that the later snapshot owes nothing to the earlier one.
class FillscreenTest : public ScreenTest {};

TEST_F(FillscreenTest, FramesTheScreenAndFillsItsInside) {
  fillscreen(1, 7);
  EXPECT_TRUE(rect_is(0, 0, 639, 0, 7));
  EXPECT_TRUE(rect_is(0, 479, 639, 479, 7));
  EXPECT_TRUE(rect_is(0, 0, 0, 479, 7));
  EXPECT_TRUE(rect_is(639, 0, 639, 479, 7));
  EXPECT_TRUE(rect_is(1, 1, 638, 478, 1));
  EXPECT_EQ(getcolor(), 7);
}

TEST_F(FillscreenTest, FloodStopsAtPixelsOfTheFrameColour) {
  setcolor(7);
  rectangle(100, 100, 200, 150);
  fillscreen(1, 7);
  // The closed rectangle in frame colour 7 keeps the flood out, so its inside stays 0.
  EXPECT_TRUE(rect_is(101, 101, 199, 149, 0));
  EXPECT_TRUE(rect_is(100, 100, 200, 100, 7));
  EXPECT_TRUE(rect_is(1, 1, 638, 99, 1));
  EXPECT_TRUE(rect_is(201, 100, 638, 150, 1));
}

class DrawbuttonTest : public ScreenTest {};

TEST_F(DrawbuttonTest, StateOneSwapsTheEdgeColours) {
  drawbox(100, 100, 140, 120, 4, 0, 15);
  std::vector<uint8_t> swapped = snapshot();

  clear_screen(0);
  // State 1 is given 15 and 0 yet must match the box drawn with 0 and 15; state 2 below is given 0
  // and 15 and must match without a swap. The width 40 puts the right edge at 140.
  drawbutton(1, 40, "", 100, 100, 120, 4, 15, 0);
  EXPECT_EQ(snapshot(), swapped);

  clear_screen(0);
  drawbutton(2, 40, "", 100, 100, 120, 4, 0, 15);
  EXPECT_EQ(snapshot(), swapped);
}

// The label hangs from the middle row with its left end at
// midx − (5 × length) / 2 − 3: here 120 − 5 − 3 = 112, at row 110.
TEST_F(DrawbuttonTest, LabelIsBlackInTheSmallFontFromItsAnchor) {
  clear_screen(15);
  settextstyle(SMALL_FONT, HORIZ_DIR, 0);
  setcolor(0);
  outtextxy(112, 110, "Go");
  std::vector<uint8_t> label_alone = snapshot();

  // Neither this background nor the box's colours are 0, so black pixels can only come from the
  // label.
  clear_screen(5);
  drawbox(100, 100, 140, 120, 15, 15, 8);
  std::vector<uint8_t> box_alone = snapshot();

  clear_screen(5);
  drawbutton(0, 40, "Go", 100, 100, 120, 15, 15, 8);
  std::vector<uint8_t> button = snapshot();

  int glyph_pixels = 0;
  for (size_t i = 0; i < button.size(); i++) {
    bool glyph = label_alone[i] == 0;
    glyph_pixels += glyph ? 1 : 0;
    ASSERT_EQ(button[i], glyph ? 0 : box_alone[i])
        << "(" << i % pc::VideoMemory::kWidth << ", " << i / pc::VideoMemory::kWidth << ")";
  }
  // Without this the loop would also pass if no label had been drawn at all.
  EXPECT_GT(glyph_pixels, 0);
}

TEST_F(DrawbuttonTest, EmptyLabelDrawsNothingButTheBox) {
  drawbox(100, 100, 140, 120, 15, 15, 8);
  std::vector<uint8_t> box_alone = snapshot();
  clear_screen(0);
  drawbutton(0, 40, "", 100, 100, 120, 15, 15, 8);
  EXPECT_EQ(snapshot(), box_alone);
  // The drawing colour ends up black even with no text to write, not 15 as the fill would leave
  // it.
  EXPECT_EQ(getcolor(), 0);
}

}  // namespace
