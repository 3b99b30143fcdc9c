// The calendar model of the year 1998 (its globals are declared in
// calendar/appstate.h).
#pragma once

#include <string>

// Fills `calendar` with 1998: each month's weekday of the 1st and its number
// of days, all 31 day records of every month cleared. Takes no memory.
void init_calstruct();

// The year the model holds.
int calendar_year();

// The weekday of day index `day` of month `month` (0 to 11), spelled right
// in English ("Tuesday"; the screen's caption table keeps the old
// program's spelling).
const char* weekday_name(int month, int day);

// The date as a person says it: "Thursday March 12, 1998".
std::string spoken_date(int month, int day);
