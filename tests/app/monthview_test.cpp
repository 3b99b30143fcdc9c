// The month view: grid, headings, day numbers, note buttons and the
// positions recorded for the day test.

#include <cstring>
#include <string>

#include "app/appstate.h"
#include "calendar/model.h"
#include "app/monthview.h"
#include "gfx/toolkit/gfxfunc1.h"
#include "tests/gfx/screen_test.h"
#include "tests/support/case_name.h"

namespace {

// Background of the month view, on which the expected pictures are drawn too.
constexpr int kGrey = 7;

class MonthViewTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The literal coordinates further down need this calendar: a common year whose 1 January is a
    // Thursday, column 3 of a week starting on Monday.
    init_calstruct(kOldYear);
  }

  // The inside of cell (c, r), between the grid lines.
  static bool cells_match(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int c,
                          int r, std::string* where) {
    // Grid lines stand every 70 pixels from x 75 and every 50 from y 100, so cell (0, 0) is
    // compared over x 76 to 144 and y 101 to 149.
    int left = 75 + 70 * c + 1;
    int top = 100 + 50 * r + 1;
    for (int y = top; y < top + 49; y++) {
      for (int x = left; x < left + 69; x++) {
        size_t i = static_cast<size_t>(y) * pc::VideoMemory::kWidth + x;
        // Stops at the first difference, row by row, and names it in `where`, which stays as it
        // was when the cells match.
        if (a[i] != b[i]) {
          *where = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
          return false;
        }
      }
    }
    return true;
  }

  // Unlike the loops of cells_match, right and bottom are compared too. It reports no position.
  static bool bands_match(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int left,
                          int top, int right, int bottom) {
    for (int y = top; y <= bottom; y++) {
      for (int x = left; x <= right; x++) {
        size_t i = static_cast<size_t>(y) * pc::VideoMemory::kWidth + x;
        if (a[i] != b[i]) return false;
      }
    }
    return true;
  }
};

class EveryMonthTest : public MonthViewTest, public ::testing::WithParamInterface<int> {};

// Day d of a month sits in column (start + d) mod 7 and row (start + d)
// div 7: its number's top-left corner 10 pixels into the cell, its note
// button's 52 across and 37 down. Every other cell is empty.
TEST_P(EveryMonthTest, CellsHoldTheirDaysAndNothingElse) {
  const int m = GetParam();
  const month_typ& month = calendar.month[m];
  draw_calendar(&calendar, m);
  // Taken before clear_screen, because the expected picture is drawn on the same screen.
  std::vector<uint8_t> view = snapshot();

  // The expected picture has no grid, headings or title, so only the insides of the cells can be
  // compared with the view.
  clear_screen(kGrey);
  setcolor(0);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  for (int d = 0; d < month.numdays; d++) {
    int c = (month.start + d) % 7;
    int r = (month.start + d) / 7;
    // Set again for each day, so that the number is black whatever colour drawbox left behind.
    setcolor(0);
    outtextxy(85 + 70 * c, 110 + 50 * r, datenums[d]);
    drawbox(127 + 70 * c, 137 + 50 * r, 142 + 70 * c, 147 + 50 * r, 7, 0, 8);
    EXPECT_EQ(calnotebutx[d], 127 + 70 * c) << "day index " << d;
    EXPECT_EQ(calnotebuty[d], 137 + 50 * r) << "day index " << d;
  }
  std::vector<uint8_t> expected = snapshot();
  // All 42 cells are compared, those without a day too, so a stray number or button in an empty
  // cell fails.
  for (int r = 0; r < 6; r++) {
    for (int c = 0; c < 7; c++) {
      std::string where;
      EXPECT_TRUE(cells_match(view, expected, c, r, &where))
          << "cell " << c << ", " << r << " differs at " << where;
    }
  }
}

// Month parameters count from 0 but the names in caltext from 1, hence the + 1.
INSTANTIATE_TEST_SUITE_P(Months, EveryMonthTest, ::testing::Range(0, 12),
                         [](const auto& info) { return std::string(caltext[info.param + 1]); });

// Expected places written out as numbers, so they hold independently of the column and row formula
// in EveryMonthTest. A button's corner is its number's corner plus (42, 27).
struct PositionCase {
  int month;
  int day_index;
  int number_x, number_y;
  int button_x, button_y;
};

// GoogleTest finds this by argument-dependent lookup and names the failing case with it.
void PrintTo(const PositionCase& c, std::ostream* os) {
  *os << "month " << c.month << " day index " << c.day_index;
}

// For 31 March, start 6 plus index 30 is cell 36, column 1 of row 5: the number at 85 + 70 = 155
// and 110 + 250 = 360.
const PositionCase kPositions[] = {
    {0, 0, 295, 110, 337, 137},   // 1 January, a Thursday
    {0, 3, 505, 110, 547, 137},   // 4 January in the last column
    {0, 4, 85, 160, 127, 187},    // 5 January opens the second row
    {5, 0, 85, 110, 127, 137},    // 1 June in the first cell
    {5, 29, 155, 310, 197, 337},  // 30 June in the fifth row
    {2, 0, 505, 110, 547, 137},   // 1 March alone in the first row
    {2, 29, 85, 360, 127, 387},   // 30 March in the sixth row
    {2, 30, 155, 360, 197, 387},  // 31 March
    {1, 27, 435, 310, 477, 337},  // 28 February, its last day
};

class PositionTest : public MonthViewTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(PositionTest, DayNumberAndNoteButtonStandWhereTheMonthPutsThem) {
  const PositionCase& c = GetParam();
  draw_calendar(&calendar, c.month);
  EXPECT_EQ(calnotebutx[c.day_index], c.button_x);
  EXPECT_EQ(calnotebuty[c.day_index], c.button_y);
  // The number's first glyph has ink in its 8×8 cell and none just left of it.
  int ink = 0;
  // Any ink in the cell is enough here, since EveryMonthTest compares the shape. The grey column
  // to the left shows that the glyph does not start too early.
  for (int y = c.number_y; y < c.number_y + 8; y++) {
    for (int x = c.number_x; x < c.number_x + 8; x++) ink += pixel(x, y) == 0;
    EXPECT_EQ(pixel(c.number_x - 1, y), kGrey);
  }
  EXPECT_GT(ink, 0);
  // Four probes of the button: the black line under its face, its right edge in colour 8, its grey
  // fill, and the untouched background to its left.
  EXPECT_EQ(pixel(c.button_x, c.button_y + 11), 0);
  EXPECT_EQ(pixel(c.button_x + 15, c.button_y), 8);
  EXPECT_EQ(pixel(c.button_x + 2, c.button_y + 1), kGrey);
  EXPECT_EQ(pixel(c.button_x - 1, c.button_y), kGrey);
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, PositionTest, ::testing::ValuesIn(kPositions),
    [](const ::testing::TestParamInfo<PositionTest::ParamType>& info) {
      return test_support::case_name(info.index, std::to_string(info.param.month) + "_" + std::to_string(info.param.day_index));
    });

TEST_F(MonthViewTest, MarchUsesTheSixthRowAndFebruaryLeavesItEmpty) {
  // March is drawn first so that its days 30 and 31, in cells 35 and 36, would show through if
  // February did not clear them. February starts in column 6 as well but ends in cell 33, row 4.
  draw_calendar(&calendar, 2);
  EXPECT_FALSE(rect_is(76, 351, 144, 399, kGrey));
  draw_calendar(&calendar, 1);
  for (int c = 0; c < 7; c++) EXPECT_TRUE(rect_is(76 + 70 * c, 351, 144 + 70 * c, 399, kGrey));
}

// Positions past the month's last day are stale, not reset: after February, index 28 still holds
// 29 March's button at (547, 337). Code that searches them must stop at the month's numdays.
TEST_F(MonthViewTest, EntriesBeyondTheMonthKeepWhatTheyHeld) {
  draw_calendar(&calendar, 2);
  int march_x[31];
  int march_y[31];
  // The next draw writes into the same global arrays, so March's values are copied out. The size
  // is that of the local array, 31 entries for the longest month.
  std::memcpy(march_x, calnotebutx, sizeof march_x);
  std::memcpy(march_y, calnotebuty, sizeof march_y);
  draw_calendar(&calendar, 1);
  for (int d = 28; d < 31; d++) {
    EXPECT_EQ(calnotebutx[d], march_x[d]) << d;
    EXPECT_EQ(calnotebuty[d], march_y[d]) << d;
  }
}

TEST_F(MonthViewTest, SameMonthDrawsTheSamePictureWhateverWasShownBefore) {
  draw_calendar(&calendar, 0);
  std::vector<uint8_t> first = snapshot();
  int first_x[31];
  std::memcpy(first_x, calnotebutx, sizeof first_x);
  // March comes between because it fills cells of the sixth row that January leaves empty, so
  // leftovers would change the second picture.
  draw_calendar(&calendar, 2);
  draw_calendar(&calendar, 0);
  EXPECT_EQ(snapshot(), first);
  EXPECT_EQ(std::memcmp(first_x, calnotebutx, sizeof first_x), 0);
}

TEST_F(MonthViewTest, PanelFramesAndGridLines) {
  // Colour 1 differs from the colours expected of the panel, so a pixel the view leaves alone can
  // be told from a painted one, as in column 596 below.
  clear_screen(1);
  draw_calendar(&calendar, 5);
  // Panel: black left and bottom edges doubled, white top and right.
  EXPECT_TRUE(rect_is(45, 71, 46, 421, 0));
  EXPECT_TRUE(rect_is(45, 420, 594, 420, 0));
  EXPECT_TRUE(rect_is(45, 421, 595, 421, 0));
  EXPECT_TRUE(rect_is(46, 70, 595, 70, 15));
  EXPECT_TRUE(rect_is(595, 70, 595, 419, 15));
  EXPECT_TRUE(rect_is(47, 71, 594, 84, kGrey));
  EXPECT_TRUE(rect_is(596, 70, 596, 421, 1));
  // Outer frame 3 pixels outside the grid, grid border, six column lines
  // and the row lines, with grey between the frames.
  EXPECT_TRUE(rect_is(72, 97, 568, 97, 0));
  EXPECT_TRUE(rect_is(72, 403, 568, 403, 0));
  EXPECT_TRUE(rect_is(72, 97, 72, 403, 0));
  EXPECT_TRUE(rect_is(568, 97, 568, 403, 0));
  EXPECT_TRUE(rect_is(73, 98, 567, 99, kGrey));
  EXPECT_TRUE(rect_is(73, 401, 567, 402, kGrey));
  // Borders included, there are eight vertical lines from 75 to 565 and seven horizontal ones from
  // 100 to 400, for seven columns and six rows.
  for (int x = 75; x <= 565; x += 70) EXPECT_TRUE(rect_is(x, 100, x, 400, 0)) << x;
  for (int y = 100; y <= 400; y += 50) EXPECT_TRUE(rect_is(75, y, 565, y, 0)) << y;
}

TEST_F(MonthViewTest, SevenWeekdayHeadingsInTheSmallFont) {
  draw_calendar(&calendar, 0);
  std::vector<uint8_t> view = snapshot();
  clear_screen(kGrey);
  setcolor(0);
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  for (int c = 0; c < 7; c++) outtextxy(85 + 70 * c, 85, days[c]);
  // The band lies inside the panel's edges and ends at y 96, just above the outer frame, so the
  // expected picture needs headings only.
  EXPECT_TRUE(bands_match(view, snapshot(), 47, 71, 594, 96));
}

TEST_F(MonthViewTest, TitleBoxShowsTheMonthInPlaceOfTheCaption) {
  clear_screen(1);
  // The title box and its old caption are put up by hand. The expected picture below lacks that
  // caption, so any remnant of it under the month's name fails.
  drawbox(20, 20, 150, 40, 15, 15, 0);
  setcolor(0);
  outtextxy(45, 28, "Calendar");
  draw_calendar(&calendar, 8);
  std::vector<uint8_t> view = snapshot();

  clear_screen(1);
  drawbox(20, 20, 150, 40, 15, 15, 0);
  drawbox(135, 24, 145, 38, 2, 7, 0);
  setcolor(0);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  outtextxy(45, 28, "September");
  // The band reaches past the box's edges, so that drawing just outside it is noticed too.
  EXPECT_TRUE(bands_match(view, snapshot(), 19, 19, 152, 42));
  // The longest name ends left of the drop button.
  EXPECT_TRUE(rect_is(117, 22, 134, 39, 15));
}

TEST_F(MonthViewTest, LeavesTheDefaultFontAtSizeOneAndTheNoteButtonFill) {
  // Starts from another font and size, so the default style found afterwards can only come from
  // draw_calendar.
  settextstyle(SMALL_FONT, HORIZ_DIR, 5);
  draw_calendar(&calendar, 3);
  EXPECT_EQ(getcolor(), 7);
  clear_screen(15);
  setcolor(0);
  // Drawn without setting a style, to show the one the view left; the second picture sets it
  // explicitly. The text stands where a day page's heading goes.
  outtextxy(50, 70, "Wednesday September 30, 1998");
  std::vector<uint8_t> after_view = snapshot();
  clear_screen(15);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  outtextxy(50, 70, "Wednesday September 30, 1998");
  EXPECT_EQ(after_view, snapshot());
}

TEST_F(MonthViewTest, EraseRepaintsTheApplicationAreaAndLeavesTheTitle) {
  clear_screen(1);
  draw_calendar(&calendar, 0);
  // The whole screen is kept, but only rows 0 to 49, above the application area, are compared
  // after the erase.
  std::vector<uint8_t> title = snapshot();
  erase_appscreen();
  EXPECT_TRUE(rect_is(22, 52, 618, 439, kGrey));
  EXPECT_TRUE(rect_is(20, 50, 20, 440, 15));
  EXPECT_TRUE(rect_is(21, 50, 620, 51, 0));
  // Column 21, between the white left edge and the grey, is painted by neither call and keeps the
  // colour of clear_screen.
  EXPECT_TRUE(rect_is(21, 52, 21, 439, 1));
  EXPECT_TRUE(bands_match(title, snapshot(), 0, 0, 639, 49));
}

}  // namespace
