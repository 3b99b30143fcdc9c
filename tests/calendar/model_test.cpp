// The calendar model of 1998 and its caption tables.

#include <gtest/gtest.h>

#include <string>

#include "calendar/appstate.h"
#include "calendar/model.h"

namespace {

struct MonthCase {
  int month;
  int start;
  int numdays;
};

void PrintTo(const MonthCase& c, std::ostream* os) { *os << "month " << c.month; }

const MonthCase k1998[] = {
    {0, 3, 31}, {1, 6, 28}, {2, 6, 31}, {3, 2, 30}, {4, 4, 31},  {5, 0, 30},
    {6, 2, 31}, {7, 5, 31}, {8, 1, 30}, {9, 3, 31}, {10, 6, 30}, {11, 1, 31},
};

class InitCalstructTest : public ::testing::TestWithParam<MonthCase> {};

TEST_P(InitCalstructTest, FillsTheMonthAndClearsAll31Records) {
  const MonthCase& c = GetParam();
  month_typ& month = calendar.month[c.month];
  for (daypg_typ& record : month.day) {
    record.active = 5;
    record.numpages = 9;
  }
  init_calstruct();
  EXPECT_EQ(month.start, c.start);
  EXPECT_EQ(month.numdays, c.numdays);
  for (int d = 0; d < 31; d++) {
    EXPECT_EQ(month.day[d].active, 0) << "record " << d;
    EXPECT_EQ(month.day[d].numpages, 0) << "record " << d;
    EXPECT_EQ(month.day[d].page, nullptr) << "record " << d;
  }
  // Every month fits six weeks of seven days.
  EXPECT_LE(month.start + month.numdays, 6 * 7);
}

INSTANTIATE_TEST_SUITE_P(Months, InitCalstructTest, ::testing::ValuesIn(k1998),
                         [](const auto& info) { return std::string(caltext[info.param.month + 1]); });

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

TEST(CalendarModel, WeekdayOfADayFollowsTheMonthsStart) {
  init_calstruct();
  auto weekday = [](int m, int d) { return days[(calendar.month[m].start + d) % 7]; };
  EXPECT_STREQ(weekday(11, 30), "Thursday");  // 31 December 1998
  EXPECT_STREQ(weekday(5, 0), "Monday");      // 1 June 1998
  EXPECT_STREQ(weekday(0, 0), weekday(0, 7)); // 1 and 8 January
}

}  // namespace
