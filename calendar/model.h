// The calendar model of one year, 1998 unless the user asks for another.
#pragma once

#include <string>

#include "calendar/types.h"

// The model, and the captions the screens draw: the list's title and the
// months, the weekdays (in the old program's spelling) and the day numbers.
extern calendar_typ calendar;
extern const char* caltext[13];
extern const char* days[7];
extern const char* datenums[31];

// The year the calendar shows unless the user asks for another: the old
// program's one year.
const int kOldYear = 1998;

// Fills `calendar` with `year` by the Gregorian calendar's rules: each
// month's weekday of the 1st and its number of days (29 for February in a
// leap year), all 31 day records of every month cleared, and the credit
// string naming the year. Takes no memory. Any year from 1 to 9999.
void init_calstruct(int year);

// The year the model was filled with.
int calendar_year();

// The weekday index (0 Monday to 6 Sunday) of the 1st of month `month` (0
// to 11) of `year`, and that month's number of days, by the Gregorian
// calendar (also before it began).
int first_weekday(int year, int month);
int days_in_month(int year, int month);

// The weekday of day index `day` of month `month` (0 to 11) of the model's
// year, and of `year`, spelled right in English ("Tuesday"; the screen's
// caption table keeps the old program's spelling).
const char* weekday_name(int month, int day);
const char* weekday_name_in(int year, int month, int day);

// The date as a person says it: "Thursday March 12, 1998".
std::string spoken_date(int month, int day);
