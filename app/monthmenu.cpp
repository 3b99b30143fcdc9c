#include "app/monthmenu.h"

#include <cstdlib>

#include "calendar/model.h"
#include "calendar/current_day.h"
#include "app/appstate.h"
#include "app/monthview.h"
#include "app/screenitems.h"
#include "gfx/toolkit/gfxfunc1.h"
#include "gfx/graphlib.h"
#include "pc/dos.h"

namespace {

// The item found under the pointer last in this opening (1 to 12, 0 for
// none), the item highlighted last (below 1 for none) and its caption's y.
int pos = 0;
int ppos = -1;
int pnewy = 0;

// What the program showed when the list opened, so that closing the list
// without a choice leaves it as it was.
int activewindow_before_list = -1;
int curmonth_before_list = -1;

// The month the list lies over, -1 for the desktop.
int month_under_list() {
  return activewindow_before_list == kMonthView ? curmonth_before_list : -1;
}

const int kFirstItemY = 45;
const int kItemSpacing = 12;
const int kCaptionX = 50;

void draw_list() {
  drawbox(30, 40, 130, 190, 15, 15, 0);
  settextstyle(SMALL_FONT, HORIZ_DIR, 5);
  setcolor(0);
  for (int i = 1; i <= 12; i++) {
    outtextxy(kCaptionX, month_caption_y(i), caltext[i]);
  }
}

// The bar's outline is drawn in the bar's own colour, so the flood from
// inside its top-left corner covers the face and the old caption up to the
// outline; the caption then goes on top again in black.
void paint_bar(int y, int colour, const char* caption) {
  setcolor(colour);
  rectangle(32, y + 3, 128, y + 12);
  setfillstyle(SOLID_FILL, colour);
  floodfill(33, y + 4, colour);
  setcolor(0);
  outtextxy(kCaptionX, y, caption);
}

void close_list() {
  putimage(30, 40, pic, COPY_PUT);
  farfree(pic);
  pic = nullptr;
}

}  // namespace

int month_caption_y(int item) { return kFirstItemY + kItemSpacing * (item - 1); }

void open_month_list() {
  if (buttons != 1 || pbuts == buttons) {
    return;
  }
  // Opened again while open: the block still holds what lies under the
  // list, and the list's own picture must not replace it.
  bool already_open = activewindow == kListOpen;
  if (!already_open) {
    pic = farmalloc(imagesize(20, 40, 150, 190));
    if (pic == nullptr) {
      exit(1);
    }
    activewindow_before_list = activewindow;
    curmonth_before_list = curmonth;
  }
  activewindow = kListOpen;
  pos = 0;
  ppos = -1;

  hidemouse();
  if (!already_open) {
    getimage(30, 40, 135, 190, pic);
  }
  draw_list();
  showmouse();
  tell_month_list_opened(month_under_list());
}

void highlight_month_item() {
  if (activewindow == kListOpen) {
    if (30 < mx && mx < 130) {
      // Neighbouring bands share a row; the later item takes it.
      for (int i = 1; i <= 12; i++) {
        int py = month_caption_y(i);
        if (py - 1 < my && my < py + 13) {
          pos = i;
        }
      }
    }
    if (pos != 0 && pos != ppos) {
      int newy = month_caption_y(pos);
      hidemouse();
      if (ppos >= 1 && ppos <= 12) {
        paint_bar(pnewy, 15, caltext[ppos]);
      }
      paint_bar(newy, 14, caltext[pos]);
      showmouse();
      pnewy = newy;
      curmonth = pos - 1;
      tell_month_highlighted(pos, month_under_list());
    }
  }
  ppos = pos;
  mousepos = pos;
}

void dismiss_month_list() {
  if (activewindow == kListOpen && buttons != 0 && mousepos == -1) {
    hidemouse();
    close_list();
    showmouse();
    activewindow = activewindow_before_list;
    curmonth = curmonth_before_list;
    // The list's captions set the small font; a day page opened from the
    // view under the list writes in the style in force, which was this one.
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    tell_list_closed();
  }
}

void choose_month() {
  if (buttons == 1 && activewindow == kListOpen && curmonth > -1 && mousepos != 0) {
    activewindow = kMonthView;
    hidemouse();
    close_list();
    erase_appscreen();
    delay(100);
    draw_calendar(&calendar, curmonth);
    showmouse();
    tell_month_view();
  }
}
