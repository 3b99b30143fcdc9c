/*
 * Paints a month from back to front: boxes and frames first, then headings and grid lines, then
 * day numbers and note buttons. Later drawing covers earlier, so the order has to stay. Numbers
 * and buttons are placed by the same walk, which starts at the first day's weekday. The button
 * corners recorded on the way are what the event loop tests the pointer against, so they must
 * match what is drawn.
 */
#include "app/monthview.h"

#include "calendar/model.h"
#include "calendar/current_day.h"
#include "app/appstate.h"
#include "gfx/toolkit/gfxfunc1.h"
#include "gfx/graphlib.h"

void draw_calendar(pcaltyp cal, int curmonth) {
  const int horiz_space = 70;
  const int vert_space = 50;
  int x = 75;
  int y = 100;
  int dx[7];
  int dy[6];

  drawbox(20, 20, 150, 40, 15, 15, 0);
  drawbox(135, 24, 145, 38, 2, 7, 0);

  setcolor(0);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  outtextxy(45, 28, caltext[curmonth + 1]);

  drawbox(45, 70, 595, 420, 7, 0, 15);

  setcolor(0);
  rectangle(72, 97, 568, 403);
  rectangle(75, 100, 565, 400);

  // Six passes draw seven headings: the last pass also writes Sunday's,
  // whose column has no line of its own to its right but the border.
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  for (int counter = 0; counter < 6; counter++) {
    outtextxy(x + 10, 85, days[counter]);
    x += horiz_space;
    if (counter == 5) {
      outtextxy(x + 10, 85, days[6]);
    }
    line(x, 100, x, 400);
  }

  for (int counter = 0; counter < 6; counter++) {
    dy[counter] = y + 10;
    y += vert_space;
    line(75, y, 565, y);
  }

  x = 75;
  for (int counter = 0; counter < 7; counter++) {
    dx[counter] = x + 10;
    x += horiz_space;
  }

  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  const month_typ& month = cal->month[curmonth];

  // A 31-day month starting on weekday 6 puts index 0 in row 0, index 1 in row 1 and index 30 in
  // row 5, the last row dy holds.
  int curday = month.start;
  int ystart = 0;
  for (int counter = 0; counter < month.numdays; counter++) {
    outtextxy(dx[curday], dy[ystart], datenums[counter]);
    curday++;
    if (curday > 6) {
      curday = 0;
      ystart++;
    }
  }

  curday = month.start;
  ystart = 0;
  for (int counter = 0; counter < month.numdays; counter++) {
    // In the first cell the button spans x 127 to 142 and y 137 to 147, inside the grid lines at
    // 145 and 150.
    calnotebutx[counter] = dx[curday] + 42;
    calnotebuty[counter] = dy[ystart] + 27;
    drawbox(calnotebutx[counter], calnotebuty[counter], calnotebutx[counter] + 15,
            calnotebuty[counter] + 10, 7, 0, 8);
    curday++;
    if (curday > 6) {
      curday = 0;
      ystart++;
    }
  }
}

void erase_appscreen() { drawbox(20, 50, 619, 440, 7, 15, 0); }
