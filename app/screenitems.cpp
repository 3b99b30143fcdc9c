/*
 * Turns the program's state into a list of named, clickable items for a screen reader, followed in
 * most cases by a spoken announcement. The tell functions return at once when nobody reads the
 * screen; otherwise they rebuild the whole item list between begin_screen and show_screen instead
 * of patching the old one. They read activewindow, curmonth and the recorded note button corners,
 * so a caller must bring those up to date, and draw the month, before calling.
 */
#include "app/screenitems.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/appstate.h"
#include "calendar/current_day.h"
#include "app/keptpages.h"
#include "app/monthmenu.h"
#include "calendar/model.h"
#include "pc/screen_items.h"

namespace {

pc::ScreenItem item(pc::ItemRole role, pc::ScreenRect place, const char* name) {
  pc::ScreenItem made;
  made.role = role;
  made.place = place;
  // Cut to the room the name has; the item came zeroed, so it stays ended.
  std::strncpy(made.name, name, sizeof made.name - 1);
  return made;
}

// The click point is passed apart from the place because it may lie outside it, as it does for the
// list of months.
pc::ScreenItem clickable(pc::ItemRole role, pc::ScreenRect place, const char* name, int x, int y) {
  pc::ScreenItem made = item(role, place, name);
  made.clickable = true;
  made.click_x = x;
  made.click_y = y;
  return made;
}

// The title box and its drop button, on every screen but a day page.
void add_title_box(const char* caption) {
  // The label stops at x 134, one short of the drop button's left edge, so the two items do not
  // overlap.
  pc::add_screen_item(item(pc::ItemRole::Label, {21, 21, 134, 39}, caption));
  // The drop button answers a press strictly inside its box.
  pc::add_screen_item(
      clickable(pc::ItemRole::Button, {funcboxcoordsx[0], funcboxcoordsy[0], funcboxcoordsxx[0],
                                       funcboxcoordsyy[0]},
                "Choose a month", 140, 31));
}

// "March 1998", into `title`.
void month_title(int month, char (&title)[pc::kScreenNameSize]) {
  std::snprintf(title, sizeof title, "%s %d", caltext[month + 1], calendar_year());
}

// Relies on draw_calendar having run for this same curmonth, since the corners come from its last
// drawing.
void add_day_buttons() {
  const month_typ& month = calendar.month[curmonth];
  for (int day = 0; day < month.numdays; ++day) {
    // A note button covers its corner to 15 right and 10 down.
    const int x = calnotebutx[day];
    const int y = calnotebuty[day];
    pc::ScreenItem button = clickable(pc::ItemRole::GridButton, {x, y, x + 15, y + 10},
                                      spoken_date(curmonth, day).c_str(), x + 8, y + 5);
    // Without an open notes book kept_page gives an empty string, so no button gets the detail.
    if (*kept_page(curmonth, day) != '\0') std::strcpy(button.detail, "has notes");
    // Gives the same cell as the walk in draw_calendar: with start 4, day index 10 makes 14, so
    // row 2, column 0.
    button.row = (month.start + day) / 7;
    button.column = (month.start + day) % 7;
    pc::add_screen_item(button);
  }
}

void show_desktop() {
  pc::begin_screen(caltext[0]);
  add_title_box(caltext[0]);
  pc::show_screen();
}

void show_month_view() {
  char title[pc::kScreenNameSize];
  month_title(curmonth, title);
  pc::begin_screen(title);
  add_title_box(caltext[curmonth + 1]);
  add_day_buttons();
  pc::show_screen();
}

// The title buffer is filled only when a month lies under the list, and read only then; a
// month_under of -1 takes the desktop's caption instead.
void show_month_list(int highlighted, int month_under) {
  char title[pc::kScreenNameSize];
  const bool over_month = month_under >= 0;
  if (over_month) month_title(month_under, title);
  pc::begin_screen(over_month ? title : caltext[0]);
  add_title_box(over_month ? caltext[month_under + 1] : caltext[0]);
  // A press outside the list and every button closes it.
  pc::add_screen_item(clickable(pc::ItemRole::List, {30, 40, 130, 190}, "Months", 600, 460));
  for (int i = 1; i <= 12; ++i) {
    // A press inside an item's band, and inside the list's area, chooses it.
    const int y = month_caption_y(i);
    // Item 1 covers rows 45 to 56 and item 2 starts at 57. The highlight test also accepts row 57
    // for item 1, so the click goes to row 50, well clear of the shared one. The x range 31 to 129
    // follows the strict test against the edges 30 and 130.
    pc::ScreenItem option =
        clickable(pc::ItemRole::Option, {31, y, 129, y + 11}, caltext[i], 80, y + 5);
    // Items count from 1, so a highlighted value of 0 selects none.
    option.selected = i == highlighted;
    pc::add_screen_item(option);
  }
  pc::show_screen();
}

}  // namespace

void tell_month_list_opened(int month_under) {
  if (!pc::screen_is_read()) return;
  show_month_list(0, month_under);
  pc::announce("List of months open");
}

void tell_month_highlighted(int highlighted, int month_under) {
  if (!pc::screen_is_read()) return;
  show_month_list(highlighted, month_under);
}

void tell_desktop() {
  if (!pc::screen_is_read()) return;
  show_desktop();
  pc::announce("Calendar. Choose a month with the green button, then a day's note button.");
}

void tell_list_closed() {
  if (!pc::screen_is_read()) return;
  // Works only after dismiss_month_list has put back activewindow and curmonth; before that,
  // activewindow would still name the list and the desktop would be described.
  if (activewindow == kMonthView) {
    show_month_view();
  } else {
    show_desktop();
  }
  pc::announce("List closed");
}

void tell_month_view() {
  if (!pc::screen_is_read()) return;
  show_month_view();
  char title[pc::kScreenNameSize];
  month_title(curmonth, title);
  pc::announce(title);
}

void tell_day_page(int day_index) {
  if (!pc::screen_is_read()) return;
  const std::string date = spoken_date(curmonth, day_index);
  pc::begin_screen(date.c_str());
  // The heading in the 8×8 font at (50, 70), as many cells as its caption.
  const int heading_cells = static_cast<int>(date.size());
  // A date of 28 characters gives a heading from x 50 to 273, both ends included.
  pc::add_screen_item(
      item(pc::ItemRole::Heading, {50, 70, 50 + 8 * heading_cells - 1, 77}, date.c_str()));
  pc::add_screen_item(item(pc::ItemRole::Text, {30, 90, 609, 420}, date.c_str()));
  pc::show_screen();
  pc::announce(("Page of " + date + ". Esc ends the page.").c_str(), pc::Happening::DocumentOpened);
}

void tell_page_ended() {
  if (!pc::screen_is_read()) return;
  show_month_view();
  pc::announce("Page ended");
}

void tell_printed(const char* line0, const char* line1, const char* line2) {
  if (!pc::screen_is_read()) return;
  // The three pointers must point at real strings, as std::string cannot be built from null.
  // Wrapping line0 first makes the rest string concatenation.
  pc::announce(("Printed: " + std::string(line0) + " / " + line1 + " / " + line2).c_str(),
               pc::Happening::Printed);
}
