// drawbox: edges, doubled black edges and the fill lines, pixel by pixel on
// a screen painted magenta first so that pixels the box leaves alone show.

#include "gfx/toolkit/gfxfunc1.h"
#include "tests/gfx/screen_test.h"

namespace {

// Paints the screen in one colour, calls drawbox once and reads the pixels back. The picture cases
// compare a small box as a whole for each pair of edge colours, two tests measure larger boxes by
// rectangles, and the last group varies only the height to find which rows get filled. Background
// and fill differ from the edge colours used in the pictures and the height cases, so a pixel
// there shows which step painted it last.
constexpr int kBackground = 5;
constexpr int kFill = 4;

const std::map<char, int> kLegend = {
    {'.', kBackground}, {'F', kFill}, {'W', 15}, {'K', 0}, {'G', 7}, {'D', 8},
};

// Picture row r, column c is the pixel (100 + c, 100 + r), so the box's corner is at row 1, column
// 1. The margin leaves room for the second line of a black edge: column 9 is x 109, one right of
// xx, and row 8 is y 108, one below yy.
struct SchemeCase {
  const char* name;
  int lbcol;
  int rtcol;
  // The box (101, 101)-(108, 107) as seen from (100, 100).
  std::vector<std::string> picture;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name
// instead of its raw bytes.
void PrintTo(const SchemeCase& c, std::ostream* os) { *os << c.name; }

// One case for each row of the colour-scheme table: which rows the fill
// covers, which edge pixels it paints over and where column x+1 keeps the
// background.
const SchemeCase kSchemes[] = {
    {"BlackLeftLightTop", 0, 15,
     {
         "...........",
         ".KWWWWWWW..",
         ".KKFFFFFW..",
         ".KKFFFFFW..",
         ".KKFFFFFW..",
         ".KKFFFFFW..",
         ".KKFFFFFW..",
         ".KKKKKKKW..",
         ".KKKKKKKK..",
         "...........",
     }},
    {"WhiteLeftBlackTop", 15, 0,
     {
         "...........",
         ".WKKKKKKKK.",
         ".WKKKKKKKK.",
         ".W.FFFFFKK.",
         ".W.FFFFFKK.",
         ".W.FFFFFKK.",
         ".W.FFFFFKK.",
         ".WWWWWWWKK.",
         "...........",
         "...........",
     }},
    {"AllBlack", 0, 0,
     {
         "...........",
         ".KKKKKKKKK.",
         ".KKKKKKKKK.",
         ".KKFFFFFKK.",
         ".KKFFFFFKK.",
         ".KKFFFFFKK.",
         ".KKFFFFFKK.",
         ".KKFFFFFKK.",
         ".KKKKKKKK..",
         "...........",
     }},
    {"GreyLeftBlackTop", 7, 0,
     {
         "...........",
         ".GKKKKKKKK.",
         ".GKKKKKKKK.",
         ".G.FFFFFKK.",
         ".G.FFFFFKK.",
         ".G.FFFFFKK.",
         ".G.FFFFFKK.",
         ".GGFFFFFKK.",
         "...........",
         "...........",
     }},
    {"WhiteLeftGreyTop", 15, 8,
     {
         "...........",
         ".WDFFFFFD..",
         ".W.FFFFFD..",
         ".W.FFFFFD..",
         ".W.FFFFFD..",
         ".W......D..",
         ".W......D..",
         ".WWWWWWWD..",
         "...........",
         "...........",
     }},
    {"GreyLeftGreyTop", 7, 8,
     {
         "...........",
         ".GDFFFFFD..",
         ".G.FFFFFD..",
         ".G.FFFFFD..",
         ".G.FFFFFD..",
         ".G.FFFFFD..",
         ".G......D..",
         ".GGGGGGGD..",
         "...........",
         "...........",
     }},
};

// The fixture gets its parameter from WithParamInterface because ScreenTest already brings in the
// GoogleTest base class.
class DrawboxSchemeTest : public ScreenTest, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(DrawboxSchemeTest, PaintsEdgesAndFillRowsOfItsScheme) {
  const SchemeCase& c = GetParam();
  clear_screen(kBackground);
  drawbox(101, 101, 108, 107, kFill, c.lbcol, c.rtcol);
  EXPECT_TRUE(picture_is(100, 100, c.picture, kLegend));
  // drawbox leaves the drawing colour at the fill colour, which matters to a caller that draws
  // next without setting its own.
  EXPECT_EQ(getcolor(), kFill);
}

// The names become part of the test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(ColourSchemes, DrawboxSchemeTest, ::testing::ValuesIn(kSchemes),
                         [](const auto& info) { return std::string(info.param.name); });

class DrawboxTest : public ScreenTest {};

// White left edge with black top: the top and right edges are doubled, the right one reaching x
// 610, one past xx. The fill runs from y + 2 = 92 to yy − 1 = 419, so the bottom edge is not
// painted over.
TEST_F(DrawboxTest, WritingAreaLeavesColumnInsideLeftEdgeAlone) {
  clear_screen(kBackground);
  drawbox(30, 90, 609, 420, 15, 15, 0);
  EXPECT_TRUE(rect_is(30, 90, 30, 420, 15));    // left edge
  EXPECT_TRUE(rect_is(30, 420, 608, 420, 15));  // bottom edge
  EXPECT_TRUE(rect_is(31, 90, 609, 91, 0));     // top edges
  EXPECT_TRUE(rect_is(609, 90, 610, 420, 0));   // right edges
  EXPECT_TRUE(rect_is(32, 92, 608, 419, 15));   // fill
  // The fill starts at x + 2, and only a black left edge is doubled into x + 1. Fill and left edge
  // are both white here, so the gap shows only against another background.
  EXPECT_TRUE(rect_is(31, 92, 31, 419, kBackground));
  // Nothing outside the box.
  EXPECT_TRUE(rect_is(29, 89, 611, 89, kBackground));
  EXPECT_TRUE(rect_is(29, 421, 611, 421, kBackground));
  EXPECT_TRUE(rect_is(29, 90, 29, 420, kBackground));
  EXPECT_TRUE(rect_is(611, 90, 611, 420, kBackground));
}

// With a grey left edge and black top the fill runs from y + 2 = 26 down to yy = 38 itself. It
// comes after the bottom edge and covers it from x + 2 = 137 on, leaving grey only at 135 and 136.
TEST_F(DrawboxTest, DropButtonFillCoversBottomEdgeButItsFirstTwoColumns) {
  clear_screen(15);
  drawbox(135, 24, 145, 38, 2, 7, 0);
  EXPECT_TRUE(rect_is(137, 26, 144, 38, 2));
  EXPECT_TRUE(rect_is(135, 38, 136, 38, 7));
  EXPECT_TRUE(rect_is(135, 24, 135, 37, 7));
  EXPECT_EQ(pixel(145, 38), 0);
  EXPECT_TRUE(rect_is(136, 26, 136, 37, 15));
  // The grey bottom edge is not doubled, so row yy + 1 stays untouched.
  EXPECT_TRUE(rect_is(134, 39, 147, 39, 15));
}

TEST_F(DrawboxTest, NoteButtonHasDoubleBlackLeftAndBottomEdges) {
  const int x = 200;
  const int y = 300;
  clear_screen(kBackground);
  drawbox(x, y, x + 15, y + 10, 7, 0, 8);
  EXPECT_TRUE(rect_is(x, y, x, y + 11, 0));
  EXPECT_TRUE(rect_is(x + 1, y + 1, x + 1, y + 11, 0));
  EXPECT_TRUE(rect_is(x, y + 10, x + 14, y + 11, 0));
  // The second bottom line runs one pixel further than the first: at y + 10 this column belongs to
  // the grey right edge, at y + 11 it is black.
  EXPECT_EQ(pixel(x + 15, y + 11), 0);
  EXPECT_TRUE(rect_is(x + 1, y, x + 15, y, 8));
  EXPECT_TRUE(rect_is(x + 15, y, x + 15, y + 10, 8));
  // The fill starts at y + 1 under a black left edge, so the top edge stays whole, unlike with a
  // white or grey left edge and grey top, where the fill begins on the top row.
  EXPECT_TRUE(rect_is(x + 2, y + 1, x + 14, y + 9, 7));
  EXPECT_TRUE(rect_is(x + 16, y, x + 16, y + 11, kBackground));
  EXPECT_TRUE(rect_is(x, y + 12, x + 16, y + 12, kBackground));
}

// The number of rows follows from the height: height − 2 with a white left edge, height − 1 with a
// grey or black one, and none below that. Height 3 thus gives one row for white and two for grey.
struct FillLinesCase {
  const char* name;
  int lbcol;
  int rtcol;
  int height;  // yy − y
  int first_fill_row;  // relative to y; meaningless when there are none
  int fill_rows;
};

void PrintTo(const FillLinesCase& c, std::ostream* os) { *os << c.name; }

// With vert 1 (white left edge) a box needs yy − y of 3 for a fill line;
// with vert 2 it needs 2, and at 3 it gets two.
const FillLinesCase kFillLines[] = {
    {"WhiteLeftTooLow", 15, 8, 2, 0, 0},
    {"WhiteLeftOneLine", 15, 8, 3, 0, 1},
    {"GreyLeftTooLow", 7, 8, 1, 0, 0},
    {"GreyLeftOneLine", 7, 8, 2, 0, 1},
    {"GreyLeftTwoLines", 7, 8, 3, 0, 2},
    {"BlackTopWhiteLeftTooLow", 15, 0, 1, 2, 0},
    {"BlackLeftTwoLines", 0, 8, 3, 1, 2},
    {"FlatBox", 7, 8, 0, 0, 0},
};

class DrawboxFillLinesTest : public ScreenTest,
                             public ::testing::WithParamInterface<FillLinesCase> {};

TEST_P(DrawboxFillLinesTest, DrawsTheRowsItsHeightAllows) {
  const FillLinesCase& c = GetParam();
  const int x = 50;
  const int y = 60;
  const int xx = 60;
  clear_screen(kBackground);
  drawbox(x, y, xx, y + c.height, kFill, c.lbcol, c.rtcol);
  for (int row = y - 2; row <= y + c.height + 2; row++) {
    int offset = row - y;
    // The test on fill_rows comes first so that the first row of a case without fill is never
    // used.
    bool filled = c.fill_rows > 0 && offset >= c.first_fill_row &&
                  offset < c.first_fill_row + c.fill_rows;
    // The scan goes one column left of the box and two right of it, and two rows above and below,
    // to catch fill that spills out.
    for (int col = x - 1; col <= xx + 2; col++) {
      // For x 50 and xx 60 the fill columns are 52 to 59.
      bool in_fill_columns = col >= x + 2 && col <= xx - 1;
      if (filled && in_fill_columns) {
        EXPECT_EQ(pixel(col, row), kFill) << "(" << col << ", " << row << ")";
      } else {
        // Asks only for "not the fill colour", since edges and background are the picture cases'
        // concern.
        EXPECT_NE(pixel(col, row), kFill) << "(" << col << ", " << row << ")";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, DrawboxFillLinesTest, ::testing::ValuesIn(kFillLines),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
