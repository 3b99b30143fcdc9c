/*
 * Works out month lengths and starting weekdays from the year number and keeps them in the one
 * global model. init_calstruct sets the year, the credit text and the twelve months together.
 * After that, weekday_name and spoken_date read the stored starts, while weekday_name_in computes
 * from its arguments alone and needs no filled model.
 */
#include "calendar/model.h"

#include <cstdio>


calendar_typ calendar;

const char* caltext[13] = {
    "Calendar", "January", "February", "March",     "April",
    "May",      "June",    "July",     "August",    "September",
    "October",  "November", "December",
};

const char* days[7] = {
    "Monday", "Teusday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday",
};

const char* datenums[31] = {
    "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11",
    "12", "13", "14", "15", "16", "17", "18", "19", "20", "21", "22",
    "23", "24", "25", "26", "27", "28", "29", "30", "31",
};

namespace {

const char* const kWeekdays[7] = {
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday",
};

int model_year = kOldYear;
// "Veldrin desk calendar for 1998", with room for any int.
char credit[sizeof "Veldrin desk calendar for -2147483648"];

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days from the 1st of January of year 1 (a Monday, counted backwards by
// the Gregorian rules) to the 1st of January of `year`.
long days_before_year(int year) {
  // For 1998, y is 1997: 728905 + 499 - 19 + 4 = 729389 days, which leaves 3 modulo 7, a Thursday.
  const long y = year - 1;
  return y * 365 + y / 4 - y / 100 + y / 400;
}

}  // namespace

int days_in_month(int year, int month) {
  static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 1 && is_leap_year(year) ? 29 : lengths[month];
}

int first_weekday(int year, int month) {
  long days = days_before_year(year);
  for (int m = 0; m < month; m++) days += days_in_month(year, m);
  // No offset is needed: day 0 of the count is a Monday, and Monday is index 0.
  return static_cast<int>(days % 7);
}

int calendar_year() { return model_year; }

const char* weekday_name(int month, int day) {
  return kWeekdays[(calendar.month[month].start + day) % 7];
}

const char* weekday_name_in(int year, int month, int day) {
  return kWeekdays[(first_weekday(year, month) + day) % 7];
}

std::string spoken_date(int month, int day) {
  // caltext[0] is the list's title, so month index 0 finds its name at 1.
  return std::string(weekday_name(month, day)) + " " + caltext[month + 1] + " " +
         std::to_string(day + 1) + ", " + std::to_string(model_year);
}

void init_calstruct(int year) {
  model_year = year;
  std::snprintf(credit, sizeof credit, "Veldrin desk calendar for %d", year);
  // The header points into the static buffer, so the next call changes its text in place and
  // nobody frees it.
  calendar.header = credit;
  for (int counter = 0; counter < 12; counter++) {
    calendar.month[counter].start = first_weekday(year, counter);
    calendar.month[counter].numdays = days_in_month(year, counter);
    for (int loop = 0; loop < 31; loop++) {
      calendar.month[counter].day[loop].numpages = 0;
      calendar.month[counter].day[loop].active = 0;
    }
  }
}
