// Calendars of other years through veldrin-replay --year and a script's
// year line: each month laid out from its weekday and with its own length,
// February's 29th in leap years only, and the year a recording states.
#include <gtest/gtest.h>

#include <ctime>
#include <deque>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/journey.h"
#include "tests/app/scenario.h"

namespace {

using app_tests::press_note_button;

constexpr int kGrey = 7;
const char kEnd[] = "wait 100\nclick right\n";

// The grid: seven columns of 70 pixels from x = 75, six rows of 50 from
// y = 100, a line of black between them.
constexpr int kGridLeft = 75;
constexpr int kGridTop = 100;
constexpr int kColumn = 70;
constexpr int kRow = 50;

// The title box, which names the month.
constexpr int kTitleLeft = 20, kTitleTop = 20, kTitleRight = 150, kTitleBottom = 40;

std::string show_month(int month, const std::string& shot) {
  return "move 140 30\nclick left\nmove 60 " + std::to_string(51 + 12 * month) +
         "\nclick left\nwait 200\nshot " + shot + "\n";
}

class YearScenario : public ScenarioTest {
 protected:
  void TearDown() override {
    for (const Replay& run : runs_) testing_support::remove_folder(run.dir);
    ScenarioTest::TearDown();
  }

  // The script run with `arguments` before its name (--year YYYY, say).
  const Replay& run(const std::string& script, const std::vector<std::string>& arguments = {}) {
    runs_.push_back(replay(script, arguments));
    return runs_.back();
  }

  // Whether the inside of the grid's cell in `column` and `row` holds
  // nothing but the panel's grey: no day number, no note button.
  static bool cell_is_empty(const testing_support::Screenshot& shot, int column, int row) {
    const int left = kGridLeft + kColumn * column + 1;
    const int top = kGridTop + kRow * row + 1;
    for (int y = top; y < top + kRow - 1; ++y) {
      for (int x = left; x < left + kColumn - 1; ++x) {
        if (shot.at(x, y) != kGrey) return false;
      }
    }
    return true;
  }

  std::deque<Replay> runs_;
};

// Both months start on a Friday and have 31 days: the same grid, the same
// numbers and buttons in the same cells; only the title differs, which
// reads as January's does in 1998.
TEST_F(YearScenario, JanuaryOf2027LaysOutAsMayOf1998) {
  const Replay& january2027 = run(show_month(0, "m.png") + kEnd, {"--year", "2027"});
  const Replay& may1998 = run(show_month(4, "m.png") + kEnd);
  const Replay& january1998 = run(show_month(0, "m.png") + kEnd);
  for (const Replay* r : {&january2027, &may1998, &january1998}) {
    ASSERT_EQ(r->result.status, 0) << r->result.err;
  }
  const testing_support::Screenshot shot = january2027.shot("m.png");
  EXPECT_TRUE(same(shot, may1998.shot("m.png"), kTitleLeft, kTitleTop, kTitleRight, kTitleBottom));
  EXPECT_TRUE(same(shot, january1998.shot("m.png"), 0, kTitleBottom + 1, 639, 479))
      << "the title box as January's";
  EXPECT_FALSE(same(shot, january1998.shot("m.png"))) << "1998's January starts on a Thursday";
}

// A February of each kind: its last day's cell holds its number and
// button, the cell after it nothing, and a click where the next day's
// button would be opens no page.
struct FebruaryCase {
  int year;
  int days;
  int first_weekday;  // of the 1st, 0 Monday
};

void PrintTo(const FebruaryCase& c, std::ostream* os) { *os << c.year; }

class February : public YearScenario, public ::testing::WithParamInterface<FebruaryCase> {};

TEST_P(February, HasTheDaysOfItsYear) {
  const FebruaryCase& c = GetParam();
  const int last = c.first_weekday + c.days - 1;  // the last day's cell
  const int next = last + 1;
  const std::string where_next = "move " + std::to_string(134 + kColumn * (next % 7)) + " " +
                                 std::to_string(142 + kRow * (next / 7)) + "\nclick left\n";
  const Replay& r = run(show_month(1, "february.png") + where_next + "wait 100\nshot after.png\n" +
                            press_note_button(1, c.days - 1, c.year) + "type last\nkey esc\n" +
                            kEnd,
                        {"--year", std::to_string(c.year)});
  ASSERT_EQ(r.result.status, 0) << r.result.err;
  EXPECT_EQ(r.result.out, "last\nfuku\nshit man") << "only the last day's page opened";
  const testing_support::Screenshot february = r.shot("february.png");
  EXPECT_FALSE(cell_is_empty(february, last % 7, last / 7)) << "the last day, " << c.days;
  EXPECT_TRUE(cell_is_empty(february, next % 7, next / 7)) << "no day " << c.days + 1;
  EXPECT_TRUE(same(r.shot("after.png"), february)) << "the click after the last day did nothing";
}

INSTANTIATE_TEST_SUITE_P(Years, February,
                         ::testing::Values(FebruaryCase{2028, 29, 1}, FebruaryCase{2027, 28, 0},
                                           FebruaryCase{1900, 28, 3}, FebruaryCase{2000, 29, 1}),
                         [](const auto& info) { return std::to_string(info.param.year); });

// A recording states its year, so it replays in it unasked; asked for
// another, the runner refuses it rather than replay it wrong.
TEST_F(YearScenario, AScriptsYearLineIsTheYearItReplaysIn) {
  const std::string script = show_month(0, "m.png") + kEnd;
  const Replay& stated = run("# recorded\nyear 2027\n" + script);
  const Replay& asked = run(script, {"--year", "2027"});
  const Replay& both = run("year 2027\n" + script, {"--year=2027"});
  for (const Replay* r : {&stated, &asked, &both}) ASSERT_EQ(r->result.status, 0) << r->result.err;
  EXPECT_TRUE(same(stated.shot("m.png"), asked.shot("m.png")));
  EXPECT_TRUE(same(both.shot("m.png"), asked.shot("m.png")));

  const Replay& other = run("year 2027\n" + script, {"--year", "2028"});
  EXPECT_EQ(other.result.status, 2);
  EXPECT_NE(other.result.err.find(": the script is of the year 2027, not of --year 2028\n"),
            std::string::npos)
      << other.result.err;
  EXPECT_EQ(other.result.out, "");
}

// What a screen reader hears names the year asked for: the month shown
// and the day page's date.
TEST_F(YearScenario, TheScreenItemsNameTheYear) {
  const Replay& r = run(show_month(0, "m.png") + press_note_button(0, 0, 2027) + "key esc\n" + kEnd,
                        {"--year", "2027", "--transcript", "heard.txt"});
  ASSERT_EQ(r.result.status, 0) << r.result.err;
  std::ifstream in(r.dir + "/heard.txt");
  const std::string heard((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(heard.find(" January 2027\n"), std::string::npos) << heard;
  EXPECT_NE(heard.find(" Page of Friday January 1, 2027."), std::string::npos) << heard;
  EXPECT_EQ(heard.find("1998"), std::string::npos) << heard;
}

// --year now is the year of the date where the runner runs.
TEST_F(YearScenario, NowIsThisYear) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string script = show_month(1, "m.png") + kEnd;
  const Replay& by_now = run(script, {"--year", "now"});
  const Replay& by_number = run(script, {"--year", std::to_string(local.tm_year + 1900)});
  ASSERT_EQ(by_now.result.status, 0) << by_now.result.err;
  ASSERT_EQ(by_number.result.status, 0) << by_number.result.err;
  EXPECT_TRUE(same(by_now.shot("m.png"), by_number.shot("m.png")));
}

}  // namespace
