// The day page: the day branch of respond_mouse.
#pragma once

// Opens the page of day index `day_index` of month `curmonth`, runs the
// editor on it and prints the page's first three lines. With a notes book
// (app/keptpages.h), the page opens with the date's kept text and is kept
// under its date when the editor returns.
void day_page(int day_index);
