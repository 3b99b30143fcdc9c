// Script pieces for the journeys to a day page through veldrin-replay.
#pragma once

#include <string>

namespace app_tests {

// Opens the month list, chooses month `month` (0 January) and presses the
// note button of day index `day_index`: the day page is then open and
// its editor has the keyboard. The month is of `year`'s calendar.
std::string open_day_page(int month, int day_index, int year = 1998);

// Presses the note button of day index `day_index` of month `month`, whose
// view is up (also under a day page, whose note buttons stay live).
std::string press_note_button(int month, int day_index, int year = 1998);

}  // namespace app_tests
