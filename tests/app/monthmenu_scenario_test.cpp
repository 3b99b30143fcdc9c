// The month menu and the month view through the replay runner: opening the
// list, highlighting, choosing, dismissing, and the note buttons' day test.

#include <string>

#include "calendar/model.h"
#include "app/monthview.h"
#include "gfx/toolkit/gfxfunc1.h"
#include "tests/app/scenario.h"

namespace {

using testing_support::Screenshot;

const char kOpenList[] = "move 140 30\nclick left\n";

int caption_y(int item) { return 45 + 12 * (item - 1); }

class MonthMenuScenario : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    init_calstruct(kOldYear);
  }

  // The pixels that `text` inks with its top-left corner at (x, y).
  static std::vector<bool> ink(const std::vector<const char*>& texts,
                               const std::vector<int>& ys, int x, int font, int size) {
    clear_screen(15);
    setcolor(0);
    settextstyle(font, HORIZ_DIR, size);
    for (size_t i = 0; i < texts.size(); i++) outtextxy(x, ys[i], texts[i]);
    std::vector<bool> mask;
    for (uint8_t p : snapshot()) mask.push_back(p == 0);
    return mask;
  }

  static bool inked(const std::vector<bool>& mask, int x, int y) {
    return mask[static_cast<size_t>(y) * pc::VideoMemory::kWidth + x];
  }

  // Inside the rectangle every pixel is `colour` but the ink of `mask`.
  static ::testing::AssertionResult painted(const Screenshot& shot, const std::vector<bool>& mask,
                                            int left, int top, int right, int bottom,
                                            int colour) {
    if (!shot.ok) return ::testing::AssertionFailure() << "no screenshot";
    for (int y = top; y <= bottom; y++) {
      for (int x = left; x <= right; x++) {
        int want = inked(mask, x, y) ? 0 : colour;
        if (shot.at(x, y) != want) {
          return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                               << int(shot.at(x, y)) << ", want " << want;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  // The open list: its box's edges, white inside but the black captions,
  // and the rest of the screen as in `under`.
  static void expect_open_list(const Screenshot& shot, const Screenshot& under) {
    std::vector<const char*> captions;
    std::vector<int> ys;
    for (int i = 1; i <= 12; i++) {
      captions.push_back(caltext[i]);
      ys.push_back(caption_y(i));
    }
    EXPECT_TRUE(painted(shot, ink(captions, ys, 50, SMALL_FONT, 5), 32, 42, 129, 189, 15));
    EXPECT_TRUE(pixels_are(shot, {
                                     {30, 40, 15, "left edge"},
                                     {30, 190, 15, "left edge foot"},
                                     {129, 190, 15, "bottom edge"},
                                     {31, 40, 0, "top edge"},
                                     {131, 40, 0, "outer right edge"},
                                     {31, 41, 0, "inner top edge"},
                                     {130, 190, 0, "right edge foot"},
                                     {131, 190, 0, "outer right edge foot"},
                                 }));
    // Column 31 keeps what lay under the list.
    for (int y = 42; y <= 189; y++) EXPECT_EQ(shot.at(31, y), under.at(31, y)) << y;
    EXPECT_TRUE(same(shot, under, 30, 40, 131, 190));
  }

  // Item `item` highlighted: its bar yellow but its caption, and the rest
  // as in `rest`.
  void expect_highlight(const Screenshot& shot, const Screenshot& rest, int item) {
    int y = caption_y(item);
    EXPECT_TRUE(painted(shot, ink({caltext[item]}, {y}, 50, SMALL_FONT, 5), 32, y + 3, 128,
                        y + 12, 14))
        << caltext[item];
    EXPECT_TRUE(same(shot, rest, 32, y + 3, 128, y + 12)) << caltext[item];
  }

  // The picture a choice of month `m` must leave over the desktop `start`.
  void expect_month_view(const Screenshot& shot, const Screenshot& start, int m) {
    show(start);
    erase_appscreen();
    draw_calendar(&calendar, m);
    EXPECT_TRUE(is_screen(shot)) << caltext[m + 1];
  }

  // A day page's heading in black over the cleared application area.
  void expect_heading(const Screenshot& shot, const char* heading) {
    int right = 50 + 8 * static_cast<int>(std::string(heading).size());
    EXPECT_TRUE(painted(shot, ink({heading}, {70}, 50, DEFAULT_FONT, 1), 48, 66, right, 80, 7))
        << heading;
  }
};

TEST_F(MonthMenuScenario, OpenHighlightMoveAndChoose) {
  Replay run = replay(std::string("wait 20\nshot start.png\n") + kOpenList +
                      "shot open.png\n"
                      "move 60 43\nwait 5\nshot above.png\n"
                      "move 60 56\nwait 5\nshot january.png\n"
                      "move 60 57\nwait 5\nshot february.png\n"
                      "move 60 189\nwait 5\nshot december.png\n"
                      "move 60 62\nwait 5\nclick left\nwait 150\nshot chosen.png\n"
                      "click right\n");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  Screenshot start = run.shot("start.png");
  Screenshot open = run.shot("open.png");
  {
    SCOPED_TRACE("the list opens over the desktop");
    expect_open_list(open, start);
  }
  {
    SCOPED_TRACE("above the first band nothing is found");
    EXPECT_TRUE(same(run.shot("above.png"), open));
  }
  {
    SCOPED_TRACE("y 56 is January");
    expect_highlight(run.shot("january.png"), open, 1);
  }
  {
    SCOPED_TRACE("y 57 is February, and January's row is white again");
    expect_highlight(run.shot("february.png"), open, 2);
  }
  {
    SCOPED_TRACE("y 189 is December");
    expect_highlight(run.shot("december.png"), open, 12);
  }
  {
    SCOPED_TRACE("choosing February draws its month over the desktop");
    Screenshot chosen = run.shot("chosen.png");
    expect_month_view(chosen, start, 1);
    EXPECT_TRUE(pixels_are(chosen, {{60, 45, 1, "desktop under the list restored"},
                                    {40, 60, 7, "application area under the list"}}));
  }
}

TEST_F(MonthMenuScenario, ListAreaWithListClosedAndDismissal) {
  Replay run = replay(std::string("wait 20\nshot start.png\n") +
                      "move 60 100\nclick left\nwait 5\nshot closed_area.png\n" + kOpenList +
                      "move 60 100\nwait 5\nshot may.png\n"
                      "move 300 300\ndown left\nwait 5\nshot dismissed.png\n"
                      "wait 50\nup left\nwait 20\nshot held.png\n"
                      "move 60 100\nclick left\nwait 150\nshot after.png\n"
                      "click right\n");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  Screenshot start = run.shot("start.png");
  EXPECT_TRUE(same(run.shot("closed_area.png"), start));
  EXPECT_TRUE(pixels_are(run.shot("may.png"), {{40, 100, 14, "May highlighted"}}));
  EXPECT_TRUE(same(run.shot("dismissed.png"), start));
  EXPECT_TRUE(same(run.shot("held.png"), start));
  // With the list closed a press on the list area chooses nothing.
  EXPECT_TRUE(same(run.shot("after.png"), start));
}

// The list opened twice keeps the region saved at its first opening:
// closing it, with or without a choice, leaves no row of the list behind.
TEST_F(MonthMenuScenario, OpeningAgainWhileOpenKeepsWhatLayUnderTheList) {
  Replay run = replay(std::string("wait 20\nshot start.png\n") + kOpenList + "click left\n" +
                      "shot twice.png\n"
                      "move 300 300\nclick left\nshot dismissed.png\n" +
                      kOpenList + "move 60 80\nwait 5\n" + kOpenList +
                      "shot fresh.png\n"
                      "move 60 62\nwait 5\nclick left\nwait 150\nshot chosen.png\n"
                      "click right\n");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  Screenshot start = run.shot("start.png");
  expect_open_list(run.shot("twice.png"), start);
  EXPECT_TRUE(same(run.shot("dismissed.png"), start));
  {
    SCOPED_TRACE("opened again over a highlight: drawn afresh");
    expect_open_list(run.shot("fresh.png"), start);
  }
  expect_month_view(run.shot("chosen.png"), start, 1);
}

// Every opening starts with no item found and none highlighted, so the
// item shown highlighted is the one a press chooses.
TEST_F(MonthMenuScenario, EachOpeningStartsWithNoItem) {
  Replay run = replay(std::string("wait 20\nshot start.png\n") + kOpenList +
                      "move 60 75\nwait 5\n"
                      "move 300 300\nclick left\n" +
                      kOpenList + "shot open.png\n" +
                      "move 60 43\nwait 5\nclick left\nwait 150\nshot above.png\n"
                      "move 60 75\nwait 5\nshot march.png\n"
                      "click left\nwait 150\nshot chosen.png\n"
                      "click right\n");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  Screenshot start = run.shot("start.png");
  Screenshot open = run.shot("open.png");
  expect_open_list(open, start);
  {
    SCOPED_TRACE("a press above the first band chooses nothing");
    EXPECT_TRUE(same(run.shot("above.png"), open));
  }
  {
    SCOPED_TRACE("March, highlighted in the opening before, is highlighted again");
    expect_highlight(run.shot("march.png"), open, 3);
  }
  expect_month_view(run.shot("chosen.png"), start, 2);
}

// Closing the list without a choice over January's view leaves January's
// note buttons live, for January's days, although the pointer passed over
// February in the list.
TEST_F(MonthMenuScenario, DismissalKeepsTheMonthOnTheScreenLive) {
  Replay run = replay(std::string("wait 20\nshot start.png\n") + kOpenList +
                      "move 60 50\nwait 5\nclick left\nwait 150\nshot january.png\n" + kOpenList +
                      "move 60 62\nwait 5\n"
                      "move 300 300\nclick left\nshot back.png\n"
                      "move 480 340\nclick left\nwait 20\nkey esc\nwait 20\nshot page.png\n"
                      "click right\n");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  Screenshot january = run.shot("january.png");
  expect_month_view(january, run.shot("start.png"), 0);
  EXPECT_TRUE(same(run.shot("back.png"), january));
  EXPECT_EQ(run.result.out, "gidday\nfuku\nshit man");
  expect_heading(run.shot("page.png"), "Saturday January 31, 1998");
}

// The note buttons of the first column reach into the month-list area;
// there the day wins. Passing over a button without a press opens nothing.
TEST_F(MonthMenuScenario, NoteButtonInTheListAreaIsTheDays) {
  Replay run = replay(std::string("wait 20\n") + kOpenList +
                      "move 60 110\nwait 5\nclick left\nwait 150\nshot june.png\n"
                      "move 135 140\nwait 5\nmove 300 300\nclick left\nwait 20\nshot passed.png\n"
                      "move 128 140\nclick left\nwait 20\nkey esc\nwait 20\nshot first.png\n"
                      "move 140 30\nclick left\nmove 60 110\nwait 5\nclick left\nwait 150\n"
                      "move 129 189\nclick left\nwait 20\nkey esc\nwait 20\nshot eighth.png\n"
                      "click right\n");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  Screenshot june = run.shot("june.png");
  EXPECT_TRUE(same(run.shot("passed.png"), june));
  EXPECT_EQ(run.result.out, "gidday\nfuku\nshit mangidday\nfuku\nshit man");
  expect_heading(run.shot("first.png"), "Monday June 1, 1998");
  expect_heading(run.shot("eighth.png"), "Monday June 8, 1998");
}

struct HitCase {
  int x, y;
  bool opens;
};

// The hit rectangle is the face of 2 June's button at (197, 137): x 197 to
// 212, y 137 to 147, both ends included; the outer black bottom edge at
// y 148 does not count.
const HitCase kHits[] = {
    {197, 137, true},  {212, 147, true},  {212, 137, true},  {197, 147, true},
    {196, 140, false}, {213, 140, false}, {200, 136, false}, {200, 148, false},
};

TEST_F(MonthMenuScenario, NoteButtonHitRectangleIsItsFace) {
  std::string script = std::string("wait 20\n") + kOpenList +
                       "move 60 110\nwait 5\nclick left\nwait 150\nshot june.png\n";
  int n = 0;
  for (const HitCase& c : kHits) {
    script += "move " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n";
    script += "click left\nwait 20\n";
    if (c.opens) script += "key esc\nwait 20\n";
    script += "shot hit" + std::to_string(n) + ".png\n";
    // Back to June's view for the next case.
    script += std::string(kOpenList) + "move 60 110\nwait 5\nclick left\nwait 150\n";
    n++;
  }
  script += "click right\n";
  Replay run = replay(script);
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  Screenshot june = run.shot("june.png");
  std::string out;
  for (int i = 0; i < n; i++) {
    SCOPED_TRACE("pointer at (" + std::to_string(kHits[i].x) + ", " + std::to_string(kHits[i].y) +
                 ")");
    Screenshot hit = run.shot("hit" + std::to_string(i) + ".png");
    if (kHits[i].opens) {
      expect_heading(hit, "Teusday June 2, 1998");
      out += "gidday\nfuku\nshit man";
    } else {
      EXPECT_TRUE(same(hit, june));
    }
  }
  EXPECT_EQ(run.result.out, out);
}

// Only the left button alone opens a day page: both buttons held onto a
// note button or the middle one open nothing, and the right button alone
// ends the program there.
TEST_F(MonthMenuScenario, OtherButtonsOnANoteButtonOpenNoPage) {
  Replay run = replay(std::string("wait 20\n") + kOpenList +
                      "move 60 110\nwait 5\nclick left\nwait 150\nshot june.png\n"
                      "move 300 300\ndown left\nwait 5\ndown right\nwait 5\n"
                      "move 200 140\nwait 30\nmove 300 300\nwait 5\n"
                      "up right\nwait 5\nup left\nwait 30\nshot both.png\n"
                      "move 200 140\nclick middle\nshot middle.png\n"
                      "down right\nwait 30\n");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  Screenshot june = run.shot("june.png");
  EXPECT_TRUE(same(run.shot("both.png"), june));
  EXPECT_TRUE(same(run.shot("middle.png"), june));
  EXPECT_EQ(run.result.out, "");
}

}  // namespace
