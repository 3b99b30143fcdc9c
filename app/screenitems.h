// What the calendar's screens mean, stated to the machine's screen reader
// (pc/screen_items.h) as the program draws them: the desktop, the list of
// months, a month view and a day page, and what just happened. Each call
// does nothing when no host reads the screen.
#pragma once

// The start: the desktop, and the first hint of what to do.
void tell_desktop();
// The list of months opened over month `month_under` (-1: over the
// desktop), or its item `highlighted` (1 to 12) was highlighted.
void tell_month_list_opened(int month_under);
void tell_month_highlighted(int highlighted, int month_under);
// The list closed without a choice: the screen under it again.
void tell_list_closed();
// Month `curmonth` is shown.
void tell_month_view();
// The day page of day index `day_index` of month `curmonth` is open, its
// editor not yet started.
void tell_day_page(int day_index);
// The page ended: the month view's buttons still answer where they were.
void tell_page_ended();
// The page was printed: its first three lines.
void tell_printed(const char* line0, const char* line1, const char* line2);
