// The calendar model of 1998 and its caption tables. The months are checked
// against the Gregorian calendar's rules, not against a copy of the model's
// own tables.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "calendar/appstate.h"
#include "calendar/model.h"

namespace {

constexpr int kYear = 1998;
// Weekday indexes, 0 Monday to 6 Sunday.
constexpr int kThursday = 3;
constexpr int kFriday = 4;
constexpr int kFirstOfJanuary1998 = kThursday;
constexpr int kFirstOfJanuary1999 = kFriday;

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Month 0 January to 11 December: thirty days have September, April, June
// and November; February has 28, 29 in a leap year; all the rest have 31.
int days_in_month(int month, int year) {
  switch (month) {
    case 1: return is_leap_year(year) ? 29 : 28;
    case 3: case 5: case 8: case 10: return 30;
    default: return 31;
  }
}

// Each month starts on the weekday after the last day of the month before.
int weekday_of_first(int month) {
  int start = kFirstOfJanuary1998;
  for (int m = 0; m < month; m++) start = (start + days_in_month(m, kYear)) % 7;
  return start;
}

class InitCalstructTest : public ::testing::TestWithParam<int> {};

TEST_P(InitCalstructTest, FillsTheMonthAndClearsAll31Records) {
  const int m = GetParam();
  month_typ& month = calendar.month[m];
  for (daypg_typ& record : month.day) {
    record.active = 5;
    record.numpages = 9;
  }
  init_calstruct();
  EXPECT_EQ(month.start, weekday_of_first(m));
  EXPECT_EQ(month.numdays, days_in_month(m, kYear));
  for (int d = 0; d < 31; d++) {
    EXPECT_EQ(month.day[d].active, 0) << "record " << d;
    EXPECT_EQ(month.day[d].numpages, 0) << "record " << d;
    EXPECT_EQ(month.day[d].page, nullptr) << "record " << d;
  }
  // Every month fits six weeks of seven days.
  EXPECT_LE(month.start + month.numdays, 6 * 7);
}

INSTANTIATE_TEST_SUITE_P(Months, InitCalstructTest, ::testing::Range(0, 12),
                         [](const auto& info) { return std::string(caltext[info.param + 1]); });

TEST(CalendarModel, TheYearHas365DaysAndEndsTheDayBeforeAFriday) {
  init_calstruct();
  int total = 0;
  for (const month_typ& month : calendar.month) total += month.numdays;
  EXPECT_EQ(total, 365) << kYear << " is a common year";
  const month_typ& december = calendar.month[11];
  EXPECT_EQ((december.start + december.numdays) % 7, kFirstOfJanuary1999);
}

TEST(CalendarModel, InitLeavesExistingPagesWhereTheyAre) {
  ppage page{};
  calendar.month[3].day[2].page = &page;
  init_calstruct();
  EXPECT_EQ(calendar.month[3].day[2].page, &page);
  calendar.month[3].day[2].page = nullptr;
}

TEST(CalendarModel, HeaderIsACreditString) {
  init_calstruct();
  ASSERT_NE(calendar.header, nullptr);
  EXPECT_GT(std::string(calendar.header).size(), 0u);
}

TEST(CaptionTables, TitleThenMonthNames) {
  const char* const want[13] = {"Calendar", "January", "February", "March",    "April",
                                "May",      "June",    "July",     "August",   "September",
                                "October",  "November", "December"};
  for (int i = 0; i < 13; i++) EXPECT_STREQ(caltext[i], want[i]) << i;
}

TEST(CaptionTables, WeekdaysFromMondayAsTheyStand) {
  const char* const want[7] = {"Monday", "Teusday", "Wednesday", "Thursday",
                               "Friday", "Saturday", "Sunday"};
  for (int i = 0; i < 7; i++) EXPECT_STREQ(days[i], want[i]) << i;
}

TEST(CaptionTables, DayNumbersWithoutLeadingZero) {
  for (int d = 0; d < 31; d++) EXPECT_EQ(std::string(datenums[d]), std::to_string(d + 1));
}

struct DateCase {
  int month;
  int day_index;
  const char* weekday;
};

void PrintTo(const DateCase& c, std::ostream* os) {
  *os << datenums[c.day_index] << ' ' << caltext[c.month + 1];
}

class WeekdayOfADay : public ::testing::TestWithParam<DateCase> {};

// The weekday index of day index d is (start + d) mod 7, named by `days`.
TEST_P(WeekdayOfADay, FollowsTheMonthsStart) {
  const DateCase& c = GetParam();
  init_calstruct();
  EXPECT_STREQ(days[(calendar.month[c.month].start + c.day_index) % 7], c.weekday);
}

INSTANTIATE_TEST_SUITE_P(Dates, WeekdayOfADay,
                         ::testing::Values(DateCase{0, 0, "Thursday"}, DateCase{0, 7, "Thursday"},
                                           DateCase{0, 11, "Monday"}, DateCase{1, 27, "Saturday"},
                                           DateCase{5, 0, "Monday"}, DateCase{8, 0, "Teusday"},
                                           DateCase{8, 29, "Wednesday"},
                                           DateCase{11, 30, "Thursday"}),
                         [](const ::testing::TestParamInfo<DateCase>& info) {
                           return std::string(caltext[info.param.month + 1]) +
                                  datenums[info.param.day_index];
                         });

}  // namespace
