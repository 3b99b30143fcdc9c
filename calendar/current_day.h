// Where in the calendar the program stands: `curmonth`, the month shown (0
// to 11), and `currday`, the weekday (0 Monday to 6 Sunday) of the day whose
// page is open, each -1 until there is one. The month menu sets the one and
// the day page the other; the month view, the day page and the editor,
// which writes calendar.month[curmonth].day[currday], read them.
#pragma once

extern int curmonth;
extern int currday;
