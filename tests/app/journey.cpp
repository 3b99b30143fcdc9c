/*
 * Builds replay script text that clicks through to a day page: open_day_page picks the month,
 * waits for its view, then appends press_note_button's click.
 */
#include "tests/app/journey.h"

#include <sstream>

namespace app_tests {

namespace {

// The weekday (0 Monday) of the 1st of each month of 1998.
constexpr int kStartDay[12] = {3, 6, 6, 2, 4, 0, 2, 5, 1, 3, 6, 1};

}  // namespace

std::string press_note_button(int month, int day_index) {
  const int cell = kStartDay[month] + day_index;
  const int column = cell % 7;
  const int row = cell / 7;
  std::ostringstream script;
  // Aims inside the button's face: 31 January is cell 33, column 5, row 4, giving (484, 342).
  script << "move " << 134 + 70 * column << ' ' << 142 + 50 * row << "\nclick left\n";
  return script.str();
}

std::string open_day_page(int month, int day_index) {
  std::ostringstream script;
  script << "move 140 30\nclick left\n";
  script << "move 60 " << 51 + 12 * month << "\nclick left\nwait 200\n";
  script << press_note_button(month, day_index);
  return script.str();
}

}  // namespace app_tests
