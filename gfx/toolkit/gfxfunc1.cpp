#include "gfx/toolkit/gfxfunc1.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gfx/toolkit/graph7m.h"
#include "gfx/graphlib.h"
#include "pc/dos.h"

int mx = 0;
int my = 0;
int buttons = 0;
int numbuttons = 0;

void setvideo16() {
  int gdriver = DETECT;
  int gmode = 0;
  initgraph(&gdriver, &gmode, "");
  int errorcode = graphresult();
  if (errorcode != grOk) {
    printf("Graphics error: %s\n", grapherrormsg(errorcode));
    printf("Press any key to halt:");
    // The prompt has no line break; it must show before the wait.
    fflush(stdout);
    getch();
    exit(1);
  }
}

void fillscreen(int col, int bdrcol) {
  setcolor(bdrcol);
  rectangle(0, 0, 639, 479);
  setfillstyle(SOLID_FILL, col);
  floodfill(1, 1, bdrcol);
}

void drawbox(int x, int y, int xx, int yy, int fcol, int lbcol, int rtcol) {
  int val = 0;

  setcolor(lbcol);
  line(x, y, x, yy);
  line(x, yy, xx, yy);
  if (lbcol == 0) {
    line(x + 1, y, x + 1, yy);
    line(x, yy + 1, xx, yy + 1);
    val = 1;
  }

  setcolor(rtcol);
  line(x + 1, y, xx, y);
  line(xx, y, xx, yy);
  if (rtcol == 0) {
    line(x + 1, y + 1, xx, y + 1);
    line(xx + 1, y, xx + 1, yy);
    val = 2;
  }

  // The fill's row count depends on the left edge's colour, not on the
  // box's edges, so for some colour schemes it paints over an edge or
  // stops short of it; the boxes of the program are laid out for that.
  setcolor(fcol);
  int vert = (lbcol == 15) ? 1 : 2;
  int count = yy - y - 4;
  for (int counter = 0; counter <= count + vert; counter++) {
    line(x + 2, y + val + counter, xx - 1, y + val + counter);
  }
}

void drawbutton(int state, int width, const char* text, int x, int y, int yy,
                int fcol, int lbcol, int rtcol) {
  int xx = x + width;
  int midx = x + (xx - x) / 2;
  int midy = y + (yy - y) / 2;
  // The label's half width is worked out in unsigned 16-bit arithmetic.
  uint16_t label_width = static_cast<uint16_t>(5 * std::strlen(text));
  uint16_t half_width = static_cast<uint16_t>(label_width / 2);
  int tx = static_cast<int16_t>(static_cast<uint16_t>(midx - half_width));

  int col1 = lbcol;
  int col2 = rtcol;
  if (state == 1) {
    col1 = rtcol;
    col2 = lbcol;
  }
  drawbox(x, y, xx, yy, fcol, col1, col2);

  setcolor(0);
  settextstyle(SMALL_FONT, HORIZ_DIR, 0);
  outtextxy(tx - 3, midy, text);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 0);
}

void getmouse() { Squeeze_Mouse(0, nullptr, nullptr, &numbuttons); }

void showmouse() { Squeeze_Mouse(1, nullptr, nullptr, nullptr); }

void hidemouse() { Squeeze_Mouse(2, nullptr, nullptr, nullptr); }

void trackmouse() { Squeeze_Mouse(3, &mx, &my, &buttons); }
