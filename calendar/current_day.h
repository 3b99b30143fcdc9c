// Where in the calendar the program stands: the month it shows and the day
// whose page is open (each -1 while there is none). The month menu, the
// month view, the day page and the editor, which edits
// calendar.month[curmonth].day[currday], all read them.
#pragma once

extern int curmonth;
extern int currday;
