// The calendar model of a year and its caption tables. The months are
// checked against the Gregorian calendar's rules and a few known dates,
// not against a copy of the model's own tables.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "calendar/model.h"

namespace {

// Weekday indexes, 0 Monday to 6 Sunday.
constexpr int kMonday = 0;
constexpr int kFriday = 4;
constexpr int kSaturday = 5;
constexpr int kThursday = 3;

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Month 0 January to 11 December: thirty days have September, April, June
// and November; February has 28, 29 in a leap year; all the rest have 31.
int month_length(int month, int year) {
  switch (month) {
    case 1: return is_leap_year(year) ? 29 : 28;
    case 3: case 5: case 8: case 10: return 30;
    default: return 31;
  }
}

// A year and the weekday of its 1st of January, as the almanacs have it.
struct YearCase {
  int year;
  int first_of_january;
};

void PrintTo(const YearCase& c, std::ostream* os) { *os << c.year; }

const YearCase kYears[] = {
    {1998, kThursday}, {1583, kSaturday}, {1600, kSaturday}, {1700, kFriday},
    {1900, kMonday},   {2000, kSaturday}, {2027, kFriday},   {2028, kSaturday},
    {2100, kFriday},   {9999, kFriday},
};

class InitCalstructTest : public ::testing::TestWithParam<YearCase> {};

TEST_P(InitCalstructTest, FillsEachMonthByTheRulesAndClearsAll31Records) {
  const YearCase& c = GetParam();
  for (month_typ& month : calendar.month) {
    for (daypg_typ& record : month.day) {
      record.active = 5;
      record.numpages = 9;
    }
  }
  init_calstruct(c.year);
  EXPECT_EQ(calendar_year(), c.year);
  // Each month starts on the weekday after the last day of the month before.
  int start = c.first_of_january;
  for (int m = 0; m < 12; m++) {
    const month_typ& month = calendar.month[m];
    EXPECT_EQ(month.start, start) << caltext[m + 1];
    EXPECT_EQ(month.numdays, month_length(m, c.year)) << caltext[m + 1];
    start = (start + month_length(m, c.year)) % 7;
    for (int d = 0; d < 31; d++) {
      EXPECT_EQ(month.day[d].active, 0) << caltext[m + 1] << " record " << d;
      EXPECT_EQ(month.day[d].numpages, 0) << caltext[m + 1] << " record " << d;
      EXPECT_EQ(month.day[d].page, nullptr) << caltext[m + 1] << " record " << d;
    }
    // Every month fits six weeks of seven days.
    EXPECT_LE(month.start + month.numdays, 6 * 7);
  }
  // The next year starts where this one leaves off.
  if (c.year < 9999) {
    init_calstruct(c.year + 1);
    EXPECT_EQ(calendar.month[0].start, start) << "the 1st of January " << c.year + 1;
  }
  // The credit string names the year.
  init_calstruct(c.year);
  ASSERT_NE(calendar.header, nullptr);
  EXPECT_EQ(std::string(calendar.header), "Veldrin desk calendar for " + std::to_string(c.year));
}

INSTANTIATE_TEST_SUITE_P(Years, InitCalstructTest, ::testing::ValuesIn(kYears),
                         [](const auto& info) { return std::to_string(info.param.year); });

TEST(CalendarModel, The1998OfTheOldProgramHas365DaysFromAThursday) {
  init_calstruct(kOldYear);
  int total = 0;
  for (const month_typ& month : calendar.month) total += month.numdays;
  EXPECT_EQ(total, 365) << "1998 is a common year";
  EXPECT_EQ(calendar.month[0].start, kThursday);
  EXPECT_EQ(std::string(calendar.header), "Veldrin desk calendar for 1998");
}

TEST(CalendarModel, InitLeavesExistingPagesWhereTheyAre) {
  ppage page{};
  calendar.month[3].day[2].page = &page;
  init_calstruct(kOldYear);
  EXPECT_EQ(calendar.month[3].day[2].page, &page);
  calendar.month[3].day[2].page = nullptr;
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
  int year;
  int month;
  int day_index;
  const char* weekday;
};

void PrintTo(const DateCase& c, std::ostream* os) {
  *os << datenums[c.day_index] << ' ' << caltext[c.month + 1] << ' ' << c.year;
}

class WeekdayOfADay : public ::testing::TestWithParam<DateCase> {};

// The weekday index of day index d is (start + d) mod 7, named by `days`.
TEST_P(WeekdayOfADay, FollowsTheMonthsStart) {
  const DateCase& c = GetParam();
  init_calstruct(c.year);
  ASSERT_LT(c.day_index, calendar.month[c.month].numdays);
  EXPECT_STREQ(days[(calendar.month[c.month].start + c.day_index) % 7], c.weekday);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, WeekdayOfADay,
    ::testing::Values(DateCase{1998, 0, 0, "Thursday"}, DateCase{1998, 0, 7, "Thursday"},
                      DateCase{1998, 0, 11, "Monday"}, DateCase{1998, 1, 27, "Saturday"},
                      DateCase{1998, 5, 0, "Monday"}, DateCase{1998, 8, 0, "Teusday"},
                      DateCase{1998, 8, 29, "Wednesday"}, DateCase{1998, 11, 30, "Thursday"},
                      DateCase{2027, 0, 4, "Teusday"}, DateCase{2028, 1, 28, "Teusday"},
                      DateCase{2000, 1, 28, "Teusday"}, DateCase{1969, 6, 20, "Monday"}),
    [](const ::testing::TestParamInfo<DateCase>& info) {
      return std::string(caltext[info.param.month + 1]) + datenums[info.param.day_index] + "_" +
             std::to_string(info.param.year);
    });

}  // namespace
