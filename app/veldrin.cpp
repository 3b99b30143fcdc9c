#include "app/veldrin.h"

#include <cerrno>
#include <cstdio>

#include "app/appstate.h"
#include "calendar/current_day.h"
#include "app/daypage.h"
#include "app/keptpages.h"
#include "calendar/model.h"
#include "app/monthmenu.h"
#include "app/screenitems.h"
#include "gfx/toolkit/gfxfunc1.h"
#include "gfx/graphlib.h"
#include "pc/machine.h"

int activewindow = -1;
int mousepos = -1;
int notes = 0;
int pbuts = 0;

// Box 0 is the drop button, box 1 the month-list area; the edges lie
// outside their boxes.
int funcboxcoordsx[2] = {135, 30};
int funcboxcoordsxx[2] = {145, 130};
int funcboxcoordsy[2] = {24, 40};
int funcboxcoordsyy[2] = {38, 190};

int calnotebutx[31];
int calnotebuty[31];
void* pic = nullptr;

namespace {

const int kLeftAlone = 1;
const int kRightAlone = 2;

void paint_desktop() {
  fillscreen(1, 7);
  drawbox(20, 50, 619, 440, 7, 15, 0);
  drawbox(20, 20, 150, 40, 15, 15, 0);
  drawbox(135, 24, 145, 38, 2, 7, 0);
  setcolor(0);
  outtextxy(45, 28, caltext[0]);
}

bool box_holds_pointer(int k) {
  return funcboxcoordsx[k] < mx && mx < funcboxcoordsxx[k] && funcboxcoordsy[k] < my &&
         my < funcboxcoordsyy[k];
}

void find_function_box() {
  for (int k = 0; k < 2; k++) {
    if (box_holds_pointer(k)) {
      mousepos = k;
      return;
    }
    mousepos = -1;
  }
}

// A note button covers its recorded corner to 15 pixels right and 10 down,
// both ends included. A hit outranks the function boxes: the buttons of
// the first column reach into the month-list area.
void find_note_button() {
  if (activewindow != kMonthView) {
    return;
  }
  for (int i = 0; i < calendar.month[curmonth].numdays; i++) {
    if (calnotebutx[i] - 1 < mx && mx < calnotebutx[i] + 16 && calnotebuty[i] - 1 < my &&
        my < calnotebuty[i] + 11) {
      mousepos = i;
      notes = 1;
    }
  }
}

// `notes` alone tells whether mousepos is a day index or a box number:
// day indexes 0 and 1 share their values with the two boxes.
void respond_mouse() {
  if (notes != 0) {
    if (buttons == kLeftAlone) {
      day_page(mousepos);
    }
    return;
  }
  if (mousepos == 0) {
    open_month_list();
  } else if (mousepos == 1) {
    highlight_month_item();
  }
}

}  // namespace

int veldrin_main() {
  int done = 0;

  // The hosts ask only for years of four digits, which every heading and
  // date of the program has room for; any other is refused the same way.
  const int year = pc::asked_year() != 0 ? pc::asked_year() : kOldYear;
  if (year < 1 || year > 9999) {
    std::fprintf(stderr, "%s: the calendar cannot show the year %d\n",
                 program_invocation_short_name, year);
    return 2;
  }
  init_calstruct(year);
  if (open_kept_pages() != 0) return 2;
  setvideo16();
  paint_desktop();
  getmouse();
  showmouse();
  tell_desktop();

  while (done == 0) {
    trackmouse();
    notes = 0;
    find_function_box();
    find_note_button();
    respond_mouse();
    dismiss_month_list();
    choose_month();
    if (buttons == kRightAlone) {
      done = 1;
    }
    pbuts = buttons;
  }

  closegraph();
  return 0;
}
