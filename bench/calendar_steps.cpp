/*
 * Walks the calendar to a known picture, checking a pixel after each change and stopping at the
 * first step that fails.
 */
#include "bench/calendar_steps.h"

namespace bench {

using window_testing::PictureInWindow;
using window_testing::ProgramWindow;
using window_testing::WindowGeometry;

bool open_month_list(ProgramWindow& calendar) {
  return calendar.move_to(kDropButtonX, kDropButtonY) && calendar.click(1) &&
         calendar.shows(125, 100, 15) && calendar.move_to(kItemPointerX, kJanuaryY) &&
         calendar.shows(kBarPixelX, kJanuaryY, 14);
}

bool open_day_page(ProgramWindow& calendar) {
  // (300, 300) lies on a black grid line of the month view, so white there shows that the page has
  // replaced it.
  return open_month_list(calendar) && calendar.click(1) && calendar.shows(72, 200, 0) &&
         calendar.move_to(344, 142) && calendar.click(1) && calendar.shows(300, 300, 15);
}

void root_point(ProgramWindow& window, int screen_x, int screen_y, int& root_x, int& root_y) {
  // Read anew on each call, so the point follows a window that has moved.
  const WindowGeometry where = window.geometry();
  const PictureInWindow picture = PictureInWindow::for_window(where.width, where.height);
  root_x = where.x + picture.window_x(screen_x);
  root_y = where.y + picture.window_y(screen_y);
}

}  // namespace bench
