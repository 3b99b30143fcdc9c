// The calendar model of the year 1998 (its globals are declared in
// calendar/appstate.h).
#pragma once

// Fills `calendar` with 1998: each month's weekday of the 1st and its number
// of days, all 31 day records of every month cleared. Takes no memory.
void init_calstruct();
