/*
 * Builds replay script lines that open a day's page: the month list, the month, then the note
 * button.
 */
#include "tests/app/journey.h"

#include <sstream>

#include "calendar/model.h"

namespace app_tests {

std::string press_note_button(int month, int day_index, int year) {
  const int cell = first_weekday(year, month) + day_index;
  const int column = cell % 7;
  const int row = cell / 7;
  std::ostringstream script;
  // January 1998's index 4 is cell 7: `move 134 192`, inside the button's face from (127, 187).
  script << "move " << 134 + 70 * column << ' ' << 142 + 50 * row << "\nclick left\n";
  return script.str();
}

std::string open_day_page(int month, int day_index, int year) {
  std::ostringstream script;
  script << "move 140 30\nclick left\n";
  script << "move 60 " << 51 + 12 * month << "\nclick left\nwait 200\n";
  script << press_note_button(month, day_index, year);
  return script.str();
}

}  // namespace app_tests
