// The day-page editor: a white writing area with a blinking cursor that
// takes the keyboard until Esc and writes what is typed into the lines of
// the page of calendar->month[curmonth].day[currday].
#pragma once

#include "calendar/types.h"

// The editor's state. Every call starts with the cursor at the top left of
// the writing area (50, 95), on page line 0, with an empty text buffer,
// and text_editor_from then writes its text from there.
extern int done;           // 1 once Esc has been read in this call
extern int x;              // left edge of the cell the next character takes
extern int y;              // top of the current text row
extern int ss;             // 1 in a pass that found Shift or Caps Lock on
extern int key;            // scan code read in the current pass, 0 for none
extern int counter;        // delays of the current blink half without a key
extern int shift_status1;  // right Shift: 1 while held
extern int shift_status2;  // left Shift: 2 while held
extern int shift_status3;  // Caps Lock: 64 while on

// Edits the page of calendar->month[curmonth].day[currday] until Esc. The
// caller hides the mouse pointer and gives the record a page whose lines
// are null or point at texts the page does not own. When the editor leaves
// a line (Enter or Esc) that it has written, the line is given a copy of
// its text from the far heap, which the page then owns (release it with
// farfree). When the heap cannot give a copy, the program ends with exit
// status 1.
void text_editor(pcaltyp calendar);

// Edits as text_editor does, after first writing `text` on the page
// through the editor's own handling of each key, as if it had been typed
// with a blink on every line: drawn where typing would draw it, kept in
// the page's lines and the text buffer as typing would keep it, and the
// cursor where typing would leave it, behind the last character. `text`
// holds the page's lines separated by '\n', at most 50 lines, each of
// characters of the character table (char_key) and shorter than the text
// buffer; the empty text writes nothing, and the call is text_editor's.
void text_editor_from(pcaltyp calendar, const char* text);

// The page line the editor is on: once text_editor has returned, the last
// line of the page that it reached.
int editor_line(void);
