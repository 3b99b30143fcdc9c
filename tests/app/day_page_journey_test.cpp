// Whole journeys to a day page through veldrin-replay: what the program
// prints of a page, its heading, the page record of a date, the mouse while
// the editor has the keyboard, and closing the window. What the editor does
// with each key is the editor's own test (tests/text/charfunm_test.cpp).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "pc/null_host.h"
#include "tests/app/journey.h"
#include "tests/support/glyphs.h"
#include "tests/support/graphics_mode.h"
#include "tests/support/replay_run.h"
#include "tests/support/case_name.h"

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

// Lines 0 and 1 print what was typed on them, line 2 its seed.
TEST_F(DayPageJourney, EachLinePrintsWhatWasTypedOnIt) {
  const ReplayResult r =
      run(open_day_page(0, 0) + "type hello\nkey enter\ntype ab\nkey esc\nclick right\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "hello\nab\nshit man");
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
                                           HeadingCase{8, 29, "Wednesday September 30, 1998"}),
    [](const ::testing::TestParamInfo<Heading::ParamType>& info) {
      return test_support::case_name(info.index, info.param.heading);
    });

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

TEST_F(DayPageJourney, ClosingTheWindowEndsThePageAsEscAndTheProgramWithStatus0) {
  const ReplayResult r = run(open_day_page(0, 0) + "type hel\nclose\nwait 100\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, std::string("hel\nfuku\nshit man"));
}

}  // namespace
