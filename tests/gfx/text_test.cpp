// Text style and drawing: transparency, placement, clipping and the extents
// the calendar's captions rely on.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "tests/gfx/graphics_fixture.h"

namespace {

// Draws text through the graphics library and compares the exact pixels it leaves on the screen. A
// test picks a style with settextstyle, glyph_pixels clears the screen, draws in colour 15 and
// collects what was set, and the resulting set is compared with another drawing, with a shifted
// copy, or with limits through bounds. Style and colour are state of the library that lasts from
// call to call, so a test that sets no style relies on the default font at size 1 that a fresh
// graphics mode starts with. As each glyph_pixels call wipes the screen, an expected drawing has
// to be kept as a set before the next one is made.
struct Style {
  const char* name;
  int font;
  int size;
};

// Covers both ways of drawing: the default font's bitmaps enlarged by whole factors, and the small
// font's strokes from size 1 up to 10, the largest size accepted.
const Style kStyles[] = {
    {"default font size 1", DEFAULT_FONT, 1}, {"default font size 2", DEFAULT_FONT, 2},
    {"default font size 4", DEFAULT_FONT, 4}, {"small font size 1", SMALL_FONT, 1},
    {"small font size 4", SMALL_FONT, 4},     {"small font size 5", SMALL_FONT, 5},
    {"small font size 10", SMALL_FONT, 10},
};

// Mixes tall, wide, narrow and descending shapes, so a fault at one side of the cell is likely to
// show.
const char* const kSample = "Hg!{Wy_";

// Sides are inclusive. The box starts inside out, so the first pixel sets all four sides, and a
// box that got no pixel has left > right.
struct Box {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  bool empty() const { return left > right; }
};

Box bounds(const PixelSet& pixels) {
  Box box;
  for (const Pixel& p : pixels) {
    box.left = std::min(box.left, p.first);
    box.right = std::max(box.right, p.first);
    box.top = std::min(box.top, p.second);
    box.bottom = std::max(box.bottom, p.second);
  }
  return box;
}

class TextTest : public GraphicsTest {
 protected:
  // The pixels `text` sets when drawn at (x, y) on a black screen.
  static PixelSet glyph_pixels(int x, int y, const char* text) {
    clear_screen(0);
    setcolor(15);
    outtextxy(x, y, text);
    return pixels_of(15);
  }
  // Drops pixels that leave the screen, so the result is what a correctly clipped drawing shows.
  // The source must lie wholly on the screen, because pixels already cut off cannot be moved back
  // in.
  static PixelSet shifted(const PixelSet& pixels, int dx, int dy) {
    PixelSet moved;
    for (const Pixel& p : pixels) {
      const int x = p.first + dx;
      const int y = p.second + dy;
      if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) moved.insert({x, y});
    }
    return moved;
  }
};

TEST_F(TextTest, OnlyGlyphPixelsChangeOverAPatternedBackground) {
  auto pattern = [](int x, int y) { return (x / 3 + y) % 15; };  // never 15
  for (const Style& style : kStyles) {
    SCOPED_TRACE(style.name);
    settextstyle(style.font, HORIZ_DIR, style.size);
    // Found on a black screen first, then used as the mask for the same text drawn over the
    // pattern.
    const PixelSet glyphs = glyph_pixels(40, 30, kSample);
    ASSERT_FALSE(glyphs.empty());
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) set(x, y, pattern(x, y));
    }
    setcolor(15);
    outtextxy(40, 30, kSample);
    // Fails if drawing fills the cell's background as well as the glyph.
    EXPECT_TRUE(screen_is([&](int x, int y) { return glyphs.count({x, y}) ? 15 : pattern(x, y); }));
  }
}

TEST_F(TextTest, TextIsDrawnInTheCurrentColour) {
  // Only the low four bits count on a 16-colour screen, so 20 draws as colour 4.
  setcolor(16 + 4);
  outtextxy(0, 0, "M");
  // 15 is the colour in force before any setcolor, so a pixel of it would mean the call was
  // ignored.
  EXPECT_EQ(pixels_of(15).size(), 0u);
  EXPECT_GT(pixels_of(4).size(), 10u);
}

TEST_F(TextTest, TheAnchorIsTheCellsTopLeftCorner) {
  // 'E' fills its cell's top row from the left in the default font, and
  // starts one row down on the small font's grid.
  EXPECT_EQ(bounds(glyph_pixels(50, 60, "E")).left, 50);
  EXPECT_EQ(bounds(glyph_pixels(50, 60, "E")).top, 60);
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  const Box small = bounds(glyph_pixels(50, 60, "E"));
  EXPECT_EQ(small.left, 50);
  EXPECT_EQ(small.top, 61);
}

TEST_F(TextTest, DefaultFontCellsAreEightPixelsPerSize) {
  for (int size : {1, 2, 3}) {
    SCOPED_TRACE(size);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, size);
    // Nine characters of 8 pixels each: 72, 144 and 216 for sizes 1, 2 and 3.
    EXPECT_EQ(textwidth("September"), 9 * 8 * size);
    EXPECT_EQ(textheight("September"), 8 * size);
    // Each character of a run of one glyph is the first one moved on by a cell.
    const PixelSet one = glyph_pixels(100, 100, "W");
    const PixelSet three = glyph_pixels(100, 100, "WWW");
    PixelSet expected = one;
    for (int k = 1; k < 3; ++k) {
      // At size 2 the second and third copies start 16 and 32 pixels to the right.
      const PixelSet next = shifted(one, k * 8 * size, 0);
      expected.insert(next.begin(), next.end());
    }
    EXPECT_EQ(three, expected);
  }
}

TEST_F(TextTest, SeptemberFillsTheTitleBoxFrom45To116) {
  const Box box = bounds(glyph_pixels(45, 28, "September"));
  EXPECT_GE(box.left, 45);
  // The text is 9 * 8 = 72 pixels wide, so from x 45 its last column is 45 + 71 = 116.
  EXPECT_LE(box.right, 116);
  EXPECT_LT(box.right, 135);  // left of the drop button
}

TEST_F(TextTest, WeekdayHeadingsAtSize4FitTheirColumns) {
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  const char* const days[] = {"Monday",   "Tuesday", "Teusday",  "Wednesday",
                              "Thursday", "Friday",  "Saturday", "Sunday"};
  for (const char* day : days) {
    SCOPED_TRACE(day);
    // A column's text runs from x 85 to its line at 145, which leaves 60 pixels.
    EXPECT_LT(textwidth(day), 60);
    const Box box = bounds(glyph_pixels(85, 85, day));
    EXPECT_GE(box.left, 85);
    EXPECT_LT(box.right, 145);  // the column line 70 pixels right of the grid's edge
    EXPECT_GE(box.top, 85);
    EXPECT_LT(box.bottom, 97);  // the outer frame of the grid
    // The ink must end inside the reported width, or captions placed by textwidth could touch.
    EXPECT_LT(box.right - 85, textwidth(day));
    EXPECT_LT(box.bottom - 85, textheight(day));
  }
}

TEST_F(TextTest, MonthCaptionsAtSize5StayInsideTheirBarAndRow) {
  settextstyle(SMALL_FONT, HORIZ_DIR, 5);
  EXPECT_EQ(textheight("September"), 12);
  const char* const months[] = {"January",   "February", "March",    "April",
                                "May",       "June",     "July",     "August",
                                "September", "October",  "November", "December"};
  for (const char* month : months) {
    SCOPED_TRACE(month);
    const int y = 141;
    const Box box = bounds(glyph_pixels(50, y, month));
    EXPECT_GE(box.left, 50);
    EXPECT_LT(box.right, 128);  // inside the bar, which ends at x 128
    EXPECT_GE(box.top, y);
    // The cell is 12 rows high, so from y its last row is y + 11.
    EXPECT_LE(box.bottom, y + 11);
    EXPECT_LT(box.right - 50, textwidth(month));
  }
}

TEST_F(TextTest, SmallFontSizeZeroIsTheDesignSizeFour) {
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  const PixelSet four = glyph_pixels(10, 10, kSample);
  const int width = textwidth(kSample);
  settextstyle(SMALL_FONT, HORIZ_DIR, 0);
  EXPECT_EQ(glyph_pixels(10, 10, kSample), four);
  EXPECT_EQ(textwidth(kSample), width);
}

TEST_F(TextTest, SizesOutsideTheRangeAreBroughtIntoIt) {
  struct SizeCase {
    int font;
    int given;
    int same_as;
  };
  // The lower end differs by font: the default font turns 0 and negative sizes into 1, while the
  // small font turns -1 into its design size 4. Above the range both stop at 10. The INT_MIN and
  // INT_MAX rows show that the size is limited before it is used in arithmetic.
  const SizeCase cases[] = {{DEFAULT_FONT, 0, 1},      {DEFAULT_FONT, -3, 1},
                            {DEFAULT_FONT, 99, 10},    {SMALL_FONT, -1, 4},
                            {SMALL_FONT, 11, 10},      {SMALL_FONT, INT_MAX, 10},
                            {DEFAULT_FONT, INT_MIN, 1}};
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.font) + " size " + std::to_string(c.given));
    settextstyle(c.font, HORIZ_DIR, c.same_as);
    const PixelSet expected = glyph_pixels(0, 0, "Ag");
    settextstyle(c.font, HORIZ_DIR, c.given);
    // Bringing a size into range is not an error, unlike an unknown font or direction.
    EXPECT_EQ(graphresult(), grOk);
    EXPECT_EQ(glyph_pixels(0, 0, "Ag"), expected);
  }
}

TEST_F(TextTest, AnUnknownFontFallsBackToTheDefaultFontAtSize1) {
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  const PixelSet expected = glyph_pixels(5, 5, kSample);
  // A different style is set first, so simply keeping the old one would not pass. The size 5 given
  // with the unknown font has to be dropped too, since the expected drawing is at size 1.
  settextstyle(SMALL_FONT, HORIZ_DIR, 5);
  settextstyle(7, HORIZ_DIR, 5);
  EXPECT_EQ(graphresult(), grInvalidFont);
  EXPECT_EQ(glyph_pixels(5, 5, kSample), expected);
}

TEST_F(TextTest, OtherDirectionsAreReportedAndTextStaysHorizontal) {
  settextstyle(SMALL_FONT, HORIZ_DIR, 5);
  const PixelSet expected = glyph_pixels(5, 5, kSample);
  settextstyle(SMALL_FONT, 1, 5);
  EXPECT_EQ(graphresult(), grError);
  EXPECT_EQ(glyph_pixels(5, 5, kSample), expected);
}

TEST_F(TextTest, CharactersWithoutAGlyphTakeACellAndDrawNothing) {
  for (const Style& style : kStyles) {
    SCOPED_TRACE(style.name);
    settextstyle(style.font, HORIZ_DIR, style.size);
    const PixelSet expected = glyph_pixels(20, 20, "A B");
    // The literal is split because a \x escape takes in every hex digit after it: written in one
    // piece, \x01B would be the single character 0x1B.
    EXPECT_EQ(glyph_pixels(20, 20,
                           "A\x01"
                           "B"),
              expected);
    // 0xC8 is negative where plain char is signed, so it must be made unsigned before it is used
    // to look up a glyph.
    EXPECT_EQ(glyph_pixels(20, 20,
                           "A\xC8"
                           "B"),
              expected);
    // Measuring has to count the missing glyph's cell just as drawing does.
    EXPECT_EQ(textwidth("A\x7F"
                        "B"),
              textwidth("A B"));
  }
}

TEST_F(TextTest, EmptyAndNullTextDrawNothing) {
  outtextxy(10, 10, "");
  outtextxy(10, 10, nullptr);
  EXPECT_TRUE(screen_is([](int, int) { return 0; }));
  EXPECT_EQ(textwidth(""), 0);
  EXPECT_EQ(textwidth(nullptr), 0);
}

struct EdgeCase {
  const char* name;
  int dx;  // from a place wholly on the screen
  int dy;
};

TEST_F(TextTest, TextIsClippedAtEveryEdge) {
  // Offsets from (100, 100). Left starts the text at x -10, right at x 620, top at y -6 and bottom
  // at y 472. The corners start it at (-3, -4) and (630, 470), so two edges cut it at once.
  const EdgeCase edges[] = {
      {"left", -110, 0},
      {"right", 520, 0},
      {"top", 0, -106},
      {"bottom", 0, 372},
      {"top left corner", -103, -104},
      {"bottom right corner", 530, 370},
  };
  for (const Style& style : kStyles) {
    settextstyle(style.font, HORIZ_DIR, style.size);
    // The reference has to be uncut: the widest style takes 7 * 32 = 224 pixels and ends before x
    // 324.
    const PixelSet whole = glyph_pixels(100, 100, kSample);
    for (const EdgeCase& edge : edges) {
      SCOPED_TRACE(std::string(style.name) + ", " + edge.name);
      const PixelSet expected = shifted(whole, edge.dx, edge.dy);
      EXPECT_EQ(glyph_pixels(100 + edge.dx, 100 + edge.dy, kSample), expected);
    }
  }
}

// A stroked glyph wholly on the screen and one the left edge cuts are
// drawn by different means (its pixels found once, or its lines clipped);
// every glyph at every size keeps the same pixels either way, wherever the
// edge cuts it.
TEST_F(TextTest, EveryStrokedGlyphCutByTheEdgeKeepsThePixelsItHasWhole) {
  constexpr int kNear = 40;  // a glyph at size 10 is under 25 pixels square
  for (int size = 1; size <= 10; ++size) {
    settextstyle(SMALL_FONT, HORIZ_DIR, size);
    // Starts after the space, which has no pixels to compare.
    for (int c = 33; c <= 126; ++c) {
      const char text[] = {static_cast<char>(c), '\0'};
      clear_screen(0);
      setcolor(15);
      outtextxy(100, 100, text);
      const PixelSet whole = pixels_of(15, 100, 100, 100 + kNear, 100 + kNear);
      // Goes up to the full width, where the whole cell is off the screen and nothing may remain.
      for (int cut = 1; cut <= textwidth(text); ++cut) {
        SCOPED_TRACE("size " + std::to_string(size) + ", '" + text + "' cut " +
                     std::to_string(cut));
        clear_screen(0);
        outtextxy(-cut, 100, text);
        // The reference was drawn at x 100 and this one at -cut, so with cut 3 a pixel at x 105
        // has to appear at x 2. Both windows are small because this runs for every glyph, size and
        // cut.
        EXPECT_EQ(pixels_of(15, 0, 100, kNear, 100 + kNear), shifted(whole, -100 - cut, 0));
      }
    }
  }
}

TEST_F(TextTest, TextFarOffTheScreenDrawsNothing) {
  // The INT limits would overflow a position to which widths are added in plain int. (640, 100)
  // and (100, 480) are the first column and row past the screen.
  const int places[][2] = {{INT_MIN, 0},    {INT_MAX, 0},       {0, INT_MIN},
                           {0, INT_MAX},    {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN},
                           {-32768, 32767}, {640, 100},         {100, 480}};
  // At the default font's size 4 this is 9600 pixels wide, still too short to reach the screen
  // from x -32768.
  const std::string long_text(300, 'W');
  for (const Style& style : kStyles) {
    settextstyle(style.font, HORIZ_DIR, style.size);
    for (const auto& place : places) {
      SCOPED_TRACE(std::string(style.name) + " at " + std::to_string(place[0]) + ", " +
                   std::to_string(place[1]));
      EXPECT_TRUE(glyph_pixels(place[0], place[1], long_text.c_str()).empty());
    }
  }
}

TEST_F(TextTest, ALongTextFromFarLeftShowsItsTail) {
  const std::string text = "0123456789ABCDEF";
  for (const Style& style : kStyles) {
    SCOPED_TRACE(style.name);
    settextstyle(style.font, HORIZ_DIR, style.size);
    const PixelSet whole = glyph_pixels(0, 50, text.c_str());
    // The first five characters fall wholly off the screen but must still move the position on. At
    // default size 2 the text starts at x -80 and '5' lands at x 0.
    EXPECT_EQ(glyph_pixels(-textwidth("01234"), 50, text.c_str()),
              shifted(whole, -textwidth("01234"), 0));
  }
}

}  // namespace
