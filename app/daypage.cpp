#include "app/daypage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/keptpages.h"
#include "app/appstate.h"
#include "calendar/current_day.h"
#include "calendar/model.h"
#include "app/monthview.h"
#include "app/screenitems.h"
#include "gfx/toolkit/gfxfunc1.h"
#include "gfx/graphlib.h"
#include "pc/dos.h"
#include "text/charfunm.h"

namespace {

// The texts every new page starts with. The page points at them without
// owning them.
char seedtext0[] = "gidday";
char seedtext1[] = "fuku";
char seedtext2[] = "shit man";

bool is_seed_text(const char* text) {
  return text == seedtext0 || text == seedtext1 || text == seedtext2;
}

// A page owns every line text that is not a seed text: the copies the
// editor made of what was typed.
void release_page(ppage* page) {
  for (text_typ& page_line : page->line) {
    if (page_line.ttext != nullptr && !is_seed_text(page_line.ttext)) farfree(page_line.ttext);
  }
  farfree(page);
}

// Files an empty page under the record, in place of the page it held. When
// the heap cannot give one, the program ends with exit status 1.
ppage* new_page(daypg_typ& record) {
  ppage* page = static_cast<ppage*>(farmalloc(sizeof(ppage)));
  if (page == nullptr) std::exit(1);
  std::memset(page, 0, sizeof(ppage));
  if (record.page != nullptr) release_page(record.page);
  record.page = page;
  return page;
}

// The page's whole text as the editor left it: its lines up to the one the
// editor ended on, joined by '\n'. A line the editor never wrote on (a seed
// text, or none) is an empty line.
std::string page_text(const ppage* page) {
  std::string text;
  for (int i = 0; i <= editor_line(); ++i) {
    const char* line_text = page->line[i].ttext;
    if (i > 0) text += '\n';
    if (line_text != nullptr && !is_seed_text(line_text)) text += line_text;
  }
  return text;
}

}  // namespace

void day_page(int day_index) {
  currday = calendar.month[curmonth].start;
  for (int counter = 0; counter < day_index; ++counter) {
    ++currday;
    if (currday > 6) currday = 0;
  }

  // The day piece is at most " 31, " and the year four digits, so the
  // longest heading, "Wednesday September 30, 1998", fits; buf has room
  // for any int.
  char date[30];
  char buf[sizeof " -2147483648, "];
  std::strcpy(date, days[currday]);
  std::strcat(date, " ");
  std::strcat(date, caltext[curmonth + 1]);
  std::snprintf(buf, sizeof buf, " %d, ", day_index + 1);
  std::strcat(date, buf);
  std::snprintf(buf, sizeof buf, "%d", calendar_year());
  std::strcat(date, buf);

  hidemouse();
  // The page is filed under its weekday's record, not its date's, as the
  // old program files it: two dates of a month on the same weekday (the 5th
  // and the 12th of January) share one record, and each opening replaces
  // the page that record held. That is the old program's design, kept on
  // purpose; the editor finds the page through the same curmonth and currday.
  ppage* page = new_page(calendar.month[curmonth].day[currday]);
  erase_appscreen();
  setcolor(0);
  outtextxy(50, 70, date);
  page->line[0].ttext = seedtext0;
  page->line[1].ttext = seedtext1;
  page->line[2].ttext = seedtext2;
  tell_day_page(day_index);
  text_editor_from(&calendar, kept_page(curmonth, day_index));
  keep_page(curmonth, day_index, page_text(page).c_str());
  showmouse();
  notes = 0;

  std::printf("%s", page->line[0].ttext);
  std::printf("\n%s", page->line[1].ttext);
  std::printf("\n%s", page->line[2].ttext);
  // A terminal shows the lines at once, not when the program ends.
  std::fflush(stdout);
  tell_printed(page->line[0].ttext, page->line[1].ttext, page->line[2].ttext);
  tell_page_ended();
}
