// The day-page editor: a white writing area with a blinking cursor that
// takes the keyboard until Esc and writes what is typed into the lines of
// the page of calendar->month[curmonth].day[currday].
//
// One rule holds throughout: the cursor stands behind the page's text, and
// the writing area shows exactly that text, each page line starting on a
// row of its own and wrapping at the area's right edge.
#pragma once

#include "calendar/types.h"

// The writing area's rows of character cells: 27 rows from y 95 to 407 of
// 69 cells from x 50 to 594.
constexpr int kPageRows = 27;
constexpr int kRowCells = 69;

// The rows a page line of `length` characters takes: one for each full row
// it fills and one for what follows, the cell behind its last character
// (where the cursor stands, or where a line of exactly 69 wrapped to). A
// page's text fits the writing area when its lines take at most kPageRows.
int rows_of_line(int length);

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
// are null or point at texts the page does not own.
//
// A character key types its character behind the text; Enter starts a new
// page line; Backspace takes the last character off the text and erases
// its cell, or, on an empty line, takes the line break before it and goes
// on at the end of the line above (nothing on the page's first line). A
// key that types no character (Tab, the arrows, the function keys) changes
// nothing. A character or Enter that the writing area has no room for is
// not taken.
//
// When the editor leaves a line (Enter or Esc) that it has written, the
// line is given a copy of its text from the far heap, which the page then
// owns (release it with farfree). A line that Backspace takes off the page
// gets back what the page gave it. When the heap cannot give a copy, the
// program ends with exit status 1.
void text_editor(pcaltyp calendar);

// Edits as text_editor does, after first writing `text` on the page
// through the editor's own handling of each key, as if it had been typed
// with a blink on every line: drawn where typing would draw it, kept in
// the page's lines and the text buffer as typing would keep it, and the
// cursor where typing would leave it, behind the last character. `text`
// holds the page's lines separated by '\n', each of characters of the
// character table (char_key), and fits the writing area (rows_of_line);
// the empty text writes nothing, and the call is text_editor's.
void text_editor_from(pcaltyp calendar, const char* text);

// The page line the editor is on: once text_editor has returned, the last
// line of the page's text.
int editor_line(void);
