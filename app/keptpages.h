// The day pages kept in the notes book (calendar/notesbook.h), when the
// machine offers the program a kept file (pc/kept_file.h): the book is read
// once at start, and each page is saved under its date when it ends.
// Without a kept file nothing here reads, writes or prints anything.
#pragma once

// Reads the book from the kept file, if one is attached. Returns 0 when
// none is, or when the book reads and every page in it is one the editor
// can write. Else says on standard error why, naming the book's line, and
// returns 2: the book is refused and left as it is.
int open_kept_pages(void);

// The kept text of the page of day index `day` of month `month`, its lines
// separated by '\n': "" when the date has none or no book is attached.
const char* kept_page(int month, int day);

// Keeps `text` as the page of day index `day` of month `month` and saves
// the whole book, when a book is attached and the text is new. A book
// attached since the run started (the page's notes turned on while a page
// was being written) is opened here: the page goes into it, after the page
// it holds for that date, if any, which the writer did not see; when the
// two do not fit on one page the book's stays and the refusal is said. An
// empty page then leaves the book's as it is. A save that
// fails is said once on standard error and fails the run (status 1); the
// calendar goes on and tries again at the next page.
void keep_page(int month, int day, const char* text);
