// The month view: a month of the model's year as a grid of weekday columns and week
// rows inside the application area, with a note button in each day's cell.
#pragma once

#include "calendar/types.h"

// Draws month `curmonth` (0 to 11) of `cal`: the title box with the month's
// name, the panel, the frames, the weekday headings, the grid lines, the day
// numbers and the note buttons, whose top-left corners it records in
// calnotebutx/calnotebuty for days 0 to numdays − 1 (later entries keep
// their values). Leaves the 8×8 font at size 1 and colour 7 in force. The
// caller hides the pointer around it.
void draw_calendar(pcaltyp cal, int curmonth);

// Repaints the empty application area. The caller hides the pointer.
void erase_appscreen();
