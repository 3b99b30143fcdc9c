#include "text/charfunm.h"

#include <cstdlib>
#include <cstring>

#include "calendar/model.h"
#include "calendar/current_day.h"
#include "gfx/toolkit/gfxfunc1.h"
#include "gfx/graphlib.h"
#include "pc/dos.h"
#include "pc/screen_items.h"
#include "text/charfunc.h"
#include "text/keybrd.h"

int done = 0;
int x = 50;
int y = 95;
int ss = 0;
int key = 0;
int counter = 0;
int shift_status1 = 0;
int shift_status2 = 0;
int shift_status3 = 0;

namespace {

constexpr int kEsc = 1;
constexpr int kBackspace = 14;
constexpr int kEnter = 28;

constexpr int kLeftLimit = 50;
constexpr int kFirstRowY = 95;
constexpr int kCellWidth = 8;
constexpr int kRowHeight = 12;
constexpr int kBlinkDelays = 64;
constexpr int kBlinkDelayMs = 5;
constexpr int kPageLines = sizeof(pagetyp::line) / sizeof(pagetyp::line[0]);
// Said to a screen reader when a key finds no room on the page.
constexpr const char* kPageFull = "The page is full";

// Every page line starts a row, so a page's text that fits the writing area
// never has more lines than the page, nor a line longer than the buffer.
static_assert(kPageRows <= kPageLines, "a text that fits the area fits the page");
static_assert(kPageRows * kRowCells <= kStringSize, "a line that fits the area fits the buffer");

// Index of the page line that receives the text.
int curline = 0;
// The writing area's row on which that line starts.
int line_row = 0;

// What each page line held when the call began: a line that Backspace
// takes off the page gets it back.
char* given_text[kPageLines];

text_typ& current_line(pcaltyp cal) {
  return cal->month[curmonth].day[currday].page->line[curline];
}

void draw_cursor(int colour) {
  setcolor(colour);
  line(x, y, x, y + 8);
  line(x + 1, y, x + 1, y + 8);
}

// Half a blink: up to 64 delays of 5 ms, each followed by a look at the
// keyboard, ended after the delay that finds a keystroke waiting. The run
// time offers the loop as one wait, so that a host on real time sleeps
// through it instead of waking every 5 ms.
void blink_wait(void) {
  counter = static_cast<int>(delay_until_keystroke(kBlinkDelays, kBlinkDelayMs));
}

// Puts the cursor behind the current line's text.
void place_cursor(void) {
  const int length = text_length();
  x = kLeftLimit + kCellWidth * (length % kRowCells);
  y = kFirstRowY + kRowHeight * (line_row + length / kRowCells);
}

// The line stops referring to the shared buffer, which is about to start
// again, and keeps a copy of what was typed on it.
void keep_line_text(pcaltyp cal) {
  text_typ& page_line = current_line(cal);
  if (page_line.ttext != string) return;
  char* copy = static_cast<char*>(farmalloc(std::strlen(string) + 1));
  if (copy == nullptr) std::exit(1);
  std::strcpy(copy, string);
  page_line.ttext = copy;
}

// Backspace on an empty line: the line leaves the page, getting back what
// the page gave it, and the line above takes the buffer again, with the
// cursor behind its text. Nothing on the screen changes: an empty line
// shows nothing.
void join_line_above(pcaltyp cal) {
  current_line(cal).ttext = given_text[curline];
  --curline;
  text_typ& above = current_line(cal);
  if (above.ttext == given_text[curline]) {
    clear_text();
  } else {
    set_text(above.ttext);
    farfree(above.ttext);
    above.ttext = string;
  }
  line_row -= rows_of_line(text_length());
  place_cursor();
}

void erase_left(pcaltyp cal) {
  if (text_length() > 0) {
    drop_last_char();
    place_cursor();
    erase_char(x, y);
  } else if (curline > 0) {
    join_line_above(cal);
  }
}

// Starts the next page line on the row after this one's, when the area has
// that row.
void new_line(pcaltyp cal) {
  const int rows = rows_of_line(text_length());
  if (line_row + rows + rows_of_line(0) > kPageRows) {
    pc::refuse_keystroke(kPageFull);
    return;
  }
  keep_line_text(cal);
  line_row += rows;
  ++curline;
  clear_text();
  place_cursor();
}

// Types the key's character behind the text, when the area has room for it
// and for the cursor's cell behind it.
void type_character(pcaltyp cal) {
  if (line_row + rows_of_line(text_length() + 1) > kPageRows) {
    pc::refuse_keystroke(kPageFull);
    return;
  }
  current_line(cal).ttext = get_user_text(x, y, ss, key, 0);
  place_cursor();
}

// The line being written, for a host that reads the screen: the text
// buffer, with the cursor behind it.
void tell_line(void) {
  if (pc::screen_is_read()) pc::set_screen_line(curline, string, text_length());
}

// What a pass does with the key it took (`key`, with `ss` for the shift).
// A pass without a key gives the current line the text buffer, so the line
// counts as written on, empty as it may be; it changes nothing the screen
// states, so the cursor's blinks leave the screen's line untold.
void act_on_key(pcaltyp cal) {
  if (key == 0) {
    current_line(cal).ttext = string;
  } else if (key == kEsc) {
    done = 1;
    keep_line_text(cal);
  } else if (key == kBackspace) {
    erase_left(cal);
  } else if (key == kEnter) {
    new_line(cal);
  } else if (is_text_key(key)) {
    type_character(cal);
  }
  ss = 0;
  if (key != 0) tell_line();
}

void one_pass(pcaltyp cal) {
  draw_cursor(0);
  blink_wait();
  draw_cursor(15);
  blink_wait();

  key = Get_Scan_Code();
  shift_status1 = Get_Control_Keys(1);
  shift_status2 = Get_Control_Keys(2);
  shift_status3 = Get_Control_Keys(64);
  if (shift_status1 != 0 || shift_status2 != 0 || shift_status3 != 0) ss = 1;
  act_on_key(cal);
}

// One key taken as a pass takes it.
void take_key(pcaltyp cal, int scan_code, int shift) {
  key = scan_code;
  ss = shift;
  act_on_key(cal);
}

// Writes `text` as the passes would have written it, typed key by key
// with a blink on every line: a keyless pass before each line's first key
// gives the line the text buffer, so a line left empty has the empty text,
// as on a page where the cursor stood for a blink.
void write_on(pcaltyp cal, const char* text) {
  take_key(cal, 0, 0);
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '\n') {
      take_key(cal, kEnter, 0);
      take_key(cal, 0, 0);
    } else {
      int shift = 0;
      const int scan_code = char_key(*c, &shift);
      take_key(cal, scan_code, shift);
    }
  }
}

}  // namespace

void text_editor(pcaltyp calendar) { text_editor_from(calendar, ""); }

int rows_of_line(int length) { return length / kRowCells + 1; }

void text_editor_from(pcaltyp calendar, const char* text) {
  done = 0;
  curline = 0;
  line_row = 0;
  clear_text();
  place_cursor();
  for (int i = 0; i < kPageLines; ++i) {
    given_text[i] = calendar->month[curmonth].day[currday].page->line[i].ttext;
  }
  drawbox(30, 90, 609, 420, 15, 15, 0);
  tell_line();
  if (*text != '\0') write_on(calendar, text);
  while (done == 0) one_pass(calendar);
}

int editor_line(void) { return curline; }
