#include "calendar/model.h"

#include "calendar/appstate.h"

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
const char kCredit[] = "Veldrin desk calendar for 1998";
const int kYear = 1998;
const char* const kWeekdays[7] = {
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday",
};
}  // namespace

int calendar_year() { return kYear; }

const char* weekday_name(int month, int day) {
  return kWeekdays[(calendar.month[month].start + day) % 7];
}

std::string spoken_date(int month, int day) {
  return std::string(weekday_name(month, day)) + " " + caltext[month + 1] + " " +
         std::to_string(day + 1) + ", " + std::to_string(kYear);
}

void init_calstruct() {
  // Weekday index of the 1st (0 Monday) and length of each month of 1998.
  static const int startdays[12] = {3, 6, 6, 2, 4, 0, 2, 5, 1, 3, 6, 1};
  static const int numdays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

  calendar.header = kCredit;
  for (int counter = 0; counter < 12; counter++) {
    calendar.month[counter].start = startdays[counter];
    calendar.month[counter].numdays = numdays[counter];
    for (int loop = 0; loop < 31; loop++) {
      calendar.month[counter].day[loop].numpages = 0;
      calendar.month[counter].day[loop].active = 0;
    }
  }
}
