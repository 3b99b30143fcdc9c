// Steps of the calendar's journey that the window benchmarks share, driven
// through the window tests' tools, and the places they use.
#pragma once

#include "tests/hosts/sdl/program_window.h"

namespace bench {

// The drop button, and the month list's first two items with the pixel of
// each item's bar that turns yellow while it is highlighted.
constexpr int kDropButtonX = 140, kDropButtonY = 30;
constexpr int kItemPointerX = 125;
constexpr int kJanuaryY = 52, kFebruaryY = 64;
constexpr int kBarPixelX = 36;
// Where the editor puts the first character of a day page, and its cells.
constexpr int kFirstCellX = 50, kFirstCellY = 95, kCellWidth = 8, kRowHeight = 12;
constexpr int kCellsPerRow = 69;

// Opens the month list and highlights January.
bool open_month_list(window_testing::ProgramWindow& calendar);
// From the desktop: January's view, then the page of the day whose note
// button is at (344, 142), with the editor's cursor blinking.
bool open_day_page(window_testing::ProgramWindow& calendar);

// A screen pixel's middle as a point of the root window.
void root_point(window_testing::ProgramWindow& window, int screen_x, int screen_y, int& root_x,
                int& root_y);

}  // namespace bench
