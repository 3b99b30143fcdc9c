// The notes book: the text of each date's day page, as a plain text file
// that a person can read, search and edit, and back.
//
// The file holds one section per date, in date order, of any number of
// years; a run reads the pages of the model's year (calendar_year) and
// keeps every other year's sections as they stand, byte for byte. A
// section starts with a heading line that names the date and its weekday,
//
//     == 1998-01-05 Monday ==
//
// and the page's lines follow, one file line each, as they were typed.
// Three escapes keep every page exact, also for lines that look like a
// heading, empty lines at a page's end and blanks at a line's end: a
// backslash at the very start and one at the very end of a text line are
// not part of the text. The writer adds one in front of a line that begins
// with a backslash or with "==", one behind a line that ends with a blank
// or a backslash, and writes an empty line at the end of a page as a lone
// backslash. Blank lines (empty, or only blanks and tabs) at the end of a
// section, and before the first heading, separate and are not text; a
// section without text is a date without a page. Lines end in LF, or CR LF.
#pragma once

#include <string>
#include <vector>

// Sections of another year than the model's, as the text read holds them:
// from a heading to the next heading or the end, line ends and blank lines
// included. Consecutive sections of years on the same side of the model's
// year are one stretch.
struct otheryearsstruct {
  bool earlier;      // of years before the model's
  std::string text;  // exactly as read
};

// The book as the program holds it. A page's text is its lines joined by
// '\n'; the empty text is a date without a page.
struct notesbookstruct {
  std::string page[12][31];  // by month index and day index, of the model's year
  int heading_line[12][31];  // line of the date's heading in the text read, 0 for none
  std::vector<otheryearsstruct> others;  // in the order read
};
typedef notesbookstruct notesbook_typ;

// Empties the book: no page for any date of any year.
void clear_notes_book(notesbook_typ* book);

// Reads the text of a book into `book`. Returns 1 when it reads; else 0,
// with `error` naming the first line that cannot be read and why
// ("line 7: ..."), and `book` cleared. The model (init_calstruct) must be
// filled: the dates of its year are checked against it, and every other
// year's headings against the Gregorian calendar.
int read_notes_book(const std::string& text, notesbook_typ* book, std::string* error);

// The text of `book`: the earlier years' sections as read, then a section
// for every date of the model's year whose page is not empty, in date
// order, then the later years' sections as read; one blank line between
// sections (added behind another year's section only where it has none),
// the last line ending in LF unless another year's section ended the text
// read without one. The empty book is the empty text. read_notes_book
// reads it back exactly.
std::string write_notes_book(const notesbook_typ* book);

// The date, "1998-01-05", of a line of a heading's form, "== YYYY-MM-DD
// Weekday ==", whatever date and weekday it names (but some weekday); ""
// for any other line.
std::string notes_heading_date(const std::string& line);

// The heading of the section of day index `day` of month `month` of the
// model's year: "== 1998-01-05 Monday ==".
std::string notes_heading(int month, int day);

// Whether a line of a book's text is blank: between sections, and at a
// section's end, it separates and is not text.
bool notes_line_is_blank(const std::string& line);

// The line of a book's text that starts at `at`, without its LF or CR
// LF; `at` moves past it.
std::string next_notes_line(const std::string& text, std::size_t* at);

// The page a section's lines hold, as the book writes them after the
// heading (a line's CR already taken off): the blank lines at its end
// separate, the others are text, their escapes taken off.
std::string notes_section_page(std::vector<std::string> lines);
