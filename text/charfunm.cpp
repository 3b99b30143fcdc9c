#include "text/charfunm.h"

#include <cstdlib>
#include <cstring>

#include "calendar/appstate.h"
#include "gfx/gfxfunc1.h"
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
constexpr int kRightLimit = 600;
constexpr int kFirstRowY = 95;
constexpr int kCellWidth = 8;
constexpr int kRowHeight = 12;
constexpr int kBlinkDelays = 64;
constexpr int kBlinkDelayMs = 5;
constexpr int kLastLine = 49;

// Index of the page line that receives the text.
int curline = 0;

// Where each character of the buffer was drawn, by its index: Backspace
// takes a character off the text only when it erases that character's cell.
int cellx[kStringSize];
int celly[kStringSize];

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

void erase_left(void) {
  x -= kCellWidth;
  erase_char(x, y);
  int last = text_length() - 1;
  if (last >= 0 && cellx[last] == x && celly[last] == y) drop_last_char();
}

void new_line(pcaltyp cal) {
  if (curline == kLastLine) return;
  keep_line_text(cal);
  x = kLeftLimit;
  y += kRowHeight;
  ++curline;
  clear_text();
}

void enter_character(pcaltyp cal) {
  // A full buffer takes nothing more: the character is neither drawn nor
  // stored, and the cursor stays.
  if (is_text_key(key) && text_full()) return;
  int index = text_length();
  current_line(cal).ttext = get_user_text(x, y, ss, key, 0);
  if (text_length() > index) {
    cellx[index] = x;
    celly[index] = y;
  }
  if (key != 0) x += kCellWidth;
}

// The line being written, for a host that reads the screen: the text
// buffer, with the cursor behind it.
void tell_line(void) {
  if (pc::screen_is_read()) pc::set_screen_line(curline, string, text_length());
}

// What a pass does with the key it took (`key`, with `ss` for the shift).
void act_on_key(pcaltyp cal) {
  switch (key) {
    case kEsc:
      done = 1;
      keep_line_text(cal);
      break;
    case kBackspace:
      erase_left();
      break;
    case kEnter:
      new_line(cal);
      break;
    default:
      enter_character(cal);
      break;
  }

  if (x < kLeftLimit) {
    x = kRightLimit;
    y -= kRowHeight;
  }
  if (x > kRightLimit) {
    x = kLeftLimit;
    y += kRowHeight;
  }
  ss = 0;
  tell_line();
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

void text_editor_from(pcaltyp calendar, const char* text) {
  done = 0;
  x = kLeftLimit;
  y = kFirstRowY;
  curline = 0;
  clear_text();
  drawbox(30, 90, 609, 420, 15, 15, 0);
  tell_line();
  if (*text != '\0') write_on(calendar, text);
  while (done == 0) one_pass(calendar);
}

int editor_line(void) { return curline; }
