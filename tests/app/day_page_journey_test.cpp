// Whole journeys to a day page through veldrin-replay: the exact bytes the
// program prints and the pixels of its screen.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "gfx/graphlib.h"
#include "pc/machine.h"
#include "pc/null_host.h"
#include "tests/app/journey.h"
#include "tests/support/glyphs.h"
#include "tests/support/graphics_mode.h"
#include "tests/support/replay_run.h"

namespace {

using testing_support::ReplayResult;
using testing_support::Screenshot;
using app_tests::open_day_page;
using app_tests::press_note_button;

constexpr int kBlack = 0;
constexpr int kGrey = 7;
constexpr int kWhite = 15;

const char kSeeds[] = "gidday\nfuku\nshit man";

class DayPageJourney : public ::testing::Test {
 protected:
  // The expected glyphs come from the graphics library in this process.
  static void SetUpTestSuite() {
    ASSERT_TRUE(testing_support::enter_graphics_mode(host));
  }

  ReplayResult run(const std::string& script) {
    return testing_support::run_script(VELDRIN_REPLAY, script, &dir);
  }

  Screenshot shot(const std::string& name) const {
    Screenshot s = testing_support::read_screenshot(dir + "/" + name);
    EXPECT_TRUE(s.ok) << name;
    return s;
  }

  // True when `text` stands in the 8×8 font with its top-left corner at
  // (x, y), one cell of 8 pixels per character.
  static bool shows_text(const Screenshot& s, int x, int y, const std::string& text,
                         int ink = kBlack, int background = kWhite) {
    if (!s.ok) return false;
    auto read = [&s](int px, int py) { return s.at(px, py); };
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (!testing_support::cell_shows(read, x + 8 * static_cast<int>(i), y, text[i], ink,
                                  background)) {
        return false;
      }
    }
    return true;
  }

  static bool cell_is(const Screenshot& s, int x, int y, int colour) {
    for (int py = y; py <= y + 8; ++py) {
      for (int px = x; px <= x + 7; ++px) {
        if (s.at(px, py) != colour) return false;
      }
    }
    return true;
  }

  static pc::NullHost host;
  std::string dir;
};

pc::NullHost DayPageJourney::host;

TEST_F(DayPageJourney, EscAtOncePrintsTheSeedLines) {
  const ReplayResult r = run(open_day_page(0, 0) + "key esc\nshot page.png\nclick right\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kSeeds);
  const Screenshot s = shot("page.png");
  EXPECT_TRUE(shows_text(s, 50, 70, "Thursday January 1, 1998", kBlack, kGrey));
  EXPECT_EQ(s.at(30, 200), kWhite) << "the writing area's left edge";
  EXPECT_EQ(s.at(300, 90), kBlack) << "its top edge";
  EXPECT_EQ(s.at(609, 200), kBlack) << "its right edge";
  EXPECT_EQ(s.at(300, 300), kWhite) << "its face";
  EXPECT_TRUE(cell_is(s, 50, 95, kWhite)) << "the cursor bar is off when the editor ends";
}

TEST_F(DayPageJourney, EachLinePrintsWhatWasTypedOnIt) {
  const ReplayResult r = run(open_day_page(0, 0) +
                             "type hello\nkey enter\ntype ab\nkey esc\nshot page.png\n"
                             "click right\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "hello\nab\nshit man");
  const Screenshot s = shot("page.png");
  EXPECT_TRUE(shows_text(s, 50, 95, "hello"));
  EXPECT_TRUE(shows_text(s, 50, 107, "ab"));
}

TEST_F(DayPageJourney, EitherShiftAndCapsLockGiveTheShiftedCharacters) {
  const ReplayResult r = run(open_day_page(0, 0) +
                             "key lshift+a\nkey rshift+b\ncapslock on\nkey 1\nkey c\nkey lshift+d\n"
                             "capslock off\nkey 2\nkey esc\nshot page.png\nclick right\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, std::string("AB!CD2\nfuku\nshit man"));
  EXPECT_TRUE(shows_text(shot("page.png"), 50, 95, "AB!CD2"));
}

TEST_F(DayPageJourney, BackspaceInsideAWordTakesTheCharacterOff) {
  const ReplayResult r = run(open_day_page(0, 0) +
                             "type hex\nkey backspace\ntype llo\nkey esc\nshot page.png\n"
                             "click right\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, std::string("hello\nfuku\nshit man"));
  EXPECT_TRUE(shows_text(shot("page.png"), 50, 95, "hello"));
}

TEST_F(DayPageJourney, TheSeventiethCharacterWrapsToTheNextRow) {
  const std::string row(69, 'q');
  const ReplayResult r = run(open_day_page(0, 0) + "type " + row +
                             "w\nkey esc\nshot page.png\nclick right\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, row + "w\nfuku\nshit man");
  const Screenshot s = shot("page.png");
  EXPECT_TRUE(shows_text(s, 50, 95, row));
  EXPECT_TRUE(shows_text(s, 50, 107, "w"));
}

TEST_F(DayPageJourney, BackspaceAtTheVeryStartMovesAboveTheAreaAndTakesNothing) {
  const ReplayResult r = run(open_day_page(0, 0) +
                             "key backspace\ntype z\nkey esc\nshot page.png\nclick right\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, std::string("z\nfuku\nshit man"));
  const Screenshot s = shot("page.png");
  ASSERT_TRUE(s.ok);
  const std::array<bool, 64> ink = testing_support::glyph_ink('z');
  // Rows 83 to 89 lie above the area's top edge; the cursor bar, drawn there
  // before the z and then turned off, left the first two columns white.
  for (int row = 0; row < 7; ++row) {
    for (int column = 0; column < 8; ++column) {
      const int background = column < 2 ? kWhite : kGrey;
      EXPECT_EQ(s.at(600 + column, 83 + row), ink[row * 8 + column] ? kBlack : background)
          << column << ", " << row;
    }
  }
}

TEST_F(DayPageJourney, TabAndF1MoveTheCursorAndStoreNothing) {
  // Tab leaves an empty cell: a Backspace over it takes nothing off, the
  // next one takes the b.
  const ReplayResult r = run(open_day_page(0, 0) +
                             "type a\nkey tab\nkey f1\ntype b\nkey tab\nkey backspace\n"
                             "key backspace\ntype c\nkey esc\nshot page.png\nclick right\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, std::string("ac\nfuku\nshit man"));
  const Screenshot s = shot("page.png");
  EXPECT_TRUE(shows_text(s, 50, 95, "a"));
  EXPECT_TRUE(cell_is(s, 58, 95, kWhite));
  EXPECT_TRUE(cell_is(s, 66, 95, kWhite));
  EXPECT_TRUE(shows_text(s, 74, 95, "c"));
  EXPECT_TRUE(cell_is(s, 82, 95, kWhite));
}

struct HeadingCase {
  int month;
  int day_index;
  const char* heading;
};

void PrintTo(const HeadingCase& c, std::ostream* os) { *os << c.heading; }

class Heading : public DayPageJourney, public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(Heading, NamesTheWeekdayMonthDayAndYear) {
  const HeadingCase& c = GetParam();
  const ReplayResult r =
      run(open_day_page(c.month, c.day_index) + "key esc\nshot page.png\nclick right\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kSeeds);
  const Screenshot s = shot("page.png");
  const std::string heading = c.heading;
  EXPECT_TRUE(shows_text(s, 50, 70, heading, kBlack, kGrey));
  EXPECT_TRUE(shows_text(s, 50 + 8 * static_cast<int>(heading.size()), 70, " ", kBlack, kGrey))
      << "nothing behind the heading";
}

INSTANTIATE_TEST_SUITE_P(Dates, Heading,
                         ::testing::Values(HeadingCase{0, 0, "Thursday January 1, 1998"},
                                           HeadingCase{11, 30, "Thursday December 31, 1998"},
                                           HeadingCase{8, 0, "Teusday September 1, 1998"},
                                           HeadingCase{8, 29, "Wednesday September 30, 1998"}));

TEST_F(DayPageJourney, ALaterDateOnTheSameWeekdayGetsAFreshPage) {
  const ReplayResult r = run(open_day_page(0, 4) + "type five\nkey esc\nshot fifth.png\n" +
                             press_note_button(0, 11) + "key esc\nshot twelfth.png\nclick right\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, std::string("five\nfuku\nshit man") + kSeeds);
  EXPECT_TRUE(shows_text(shot("fifth.png"), 50, 70, "Monday January 5, 1998", kBlack, kGrey));
  const Screenshot twelfth = shot("twelfth.png");
  EXPECT_TRUE(shows_text(twelfth, 50, 70, "Monday January 12, 1998", kBlack, kGrey));
  EXPECT_TRUE(cell_is(twelfth, 50, 95, kWhite)) << "the new page's writing area is empty";
}

TEST_F(DayPageJourney, ASecondPageStartsAtTheTopOfTheWritingArea) {
  const ReplayResult r = run(open_day_page(0, 0) +
                             "type hello\nkey enter\ntype ab\nkey esc\n" +
                             press_note_button(0, 1) +
                             "type cd\nkey esc\nshot second.png\nclick right\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, std::string("hello\nab\nshit man") + "cd\nfuku\nshit man");
  const Screenshot s = shot("second.png");
  EXPECT_TRUE(shows_text(s, 50, 70, "Friday January 2, 1998", kBlack, kGrey));
  EXPECT_TRUE(shows_text(s, 50, 95, "cd"));
  EXPECT_TRUE(cell_is(s, 66, 95, kWhite));
  EXPECT_TRUE(cell_is(s, 50, 107, kWhite));
}

TEST_F(DayPageJourney, APageAfterOneFullOfLinesStillPrintsWhatIsTyped) {
  std::string script = open_day_page(0, 0);
  for (int i = 0; i < 49; ++i) script += "key enter\n";
  script += "key esc\n" + press_note_button(0, 1) + "type kept\nkey esc\nclick right\n";
  const ReplayResult r = run(script);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, std::string(kSeeds) + "kept\nfuku\nshit man");
}

// The mouse is not read while the editor runs: what the buttons did
// meanwhile is not acted on after Esc, only how they are at that moment.
// Each case opens January 1st's page and goes on with its script.
struct MouseCase {
  const char* name;
  std::string script;
  std::string out;
  int status;
};

void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }

// A press and its release in the same millisecond, between two reads.
std::string quick_click(const std::string& click) {
  std::string quick = click;
  const std::string slow = "click left\n";
  quick.replace(quick.find(slow), slow.size(), "down left\nup left\nwait 30\n");
  return quick;
}

const MouseCase kMouseCases[] = {
    {"ARightClickOnThePageDoesNotEndTheProgram",
     "click right\nkey esc\nwait 100\n" + press_note_button(0, 1) + "key esc\nclick right\n",
     std::string(kSeeds) + kSeeds, 0},
    {"ALeftClickOnANoteButtonOpensNoSecondPage",
     press_note_button(0, 1) + "key esc\nwait 100\nclick right\n", kSeeds, 0},
    {"ARightButtonHeldAtEscIsSeenAsHeld",
     "down right\nwait 100\nkey esc\nwait 100\nup right\nwait 1000\n", kSeeds, 0},
    {"AQuickClickBetweenTwoReadsAfterEscIsSeen",
     "key esc\nwait 100\n" + quick_click(press_note_button(0, 1)) +
         "wait 100\nkey esc\nwait 100\nclick right\n",
     std::string(kSeeds) + kSeeds, 0},
};

class MouseDuringTheEditor : public DayPageJourney,
                             public ::testing::WithParamInterface<MouseCase> {};

TEST_P(MouseDuringTheEditor, OnlyTheButtonsAtTheMomentOfTheReadCount) {
  const ReplayResult r = run(open_day_page(0, 0) + GetParam().script);
  EXPECT_EQ(r.status, GetParam().status) << r.err;
  EXPECT_EQ(r.out, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Clicks, MouseDuringTheEditor, ::testing::ValuesIn(kMouseCases),
                         [](const ::testing::TestParamInfo<MouseCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(DayPageJourney, TheCursorBlinksIn320MillisecondHalves) {
  constexpr int kStepMs = 20;
  constexpr int kSpanMs = 1600;
  const ReplayResult r = run(open_day_page(0, 0) + "wait 100\n" +
                             app_tests::shots_every(kStepMs, kSpanMs) +
                             "key esc\nclick right\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "\nfuku\nshit man") << "the cursor stood on line 0 with nothing typed";

  std::vector<int> runs{1};
  int previous = -1;
  for (int i = 0; i * kStepMs < kSpanMs; ++i) {
    const Screenshot s = shot("shot" + std::to_string(i) + ".png");
    ASSERT_TRUE(s.ok);
    const int bar = s.at(50, 95);
    ASSERT_TRUE(bar == kBlack || bar == kWhite) << i;
    ASSERT_EQ(s.at(51, 103), bar) << "the bar is drawn whole, " << i;
    if (i > 0 && bar == previous) ++runs.back();
    if (i > 0 && bar != previous) runs.push_back(1);
    previous = bar;
  }
  ASSERT_GE(runs.size(), 4u);
  for (std::size_t i = 1; i + 1 < runs.size(); ++i) {
    EXPECT_EQ(runs[i] * kStepMs, 320) << "half " << i;
  }
}

TEST_F(DayPageJourney, A2500CharacterLineAndSixtyEntersStayInBounds) {
  std::string typed;
  for (int i = 0; i < 2500; ++i) typed += static_cast<char>('a' + i % 26);
  std::string script = open_day_page(0, 0);
  for (std::size_t i = 0; i < typed.size(); i += 100) script += "type " + typed.substr(i, 100) + "\n";
  script += "key enter\ntype ab\n";
  for (int i = 0; i < 60; ++i) script += "key enter\n";
  script += "type last\nkey esc\nclick right\n";

  const ReplayResult r = run(script);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, typed.substr(0, 1999) + "\nab\nshit man");
}

TEST_F(DayPageJourney, ClosingTheWindowEndsThePageAsEscAndTheProgramWithStatus0) {
  const ReplayResult r = run(open_day_page(0, 0) + "type hel\nclose\nwait 100\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, std::string("hel\nfuku\nshit man"));
}

}  // namespace
