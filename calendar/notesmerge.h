// Adding a notes file's days to a notes book (calendar/notesbook.h): the
// page's Import. It works on the two texts alone, telling sections apart by
// their headings' dates, whatever year they name; the program's reading
// of the result then judges its dates and pages as it judges any book.
//
// Days only in the file are added, days only in the book stay as they
// are, and a day both hold with the same text stays. A day both hold with
// different texts is the person's choice, one line of `choices` each:
//
//     1998-01-05 book     keep the book's page
//     1998-01-05 file     take the file's page
//     1998-01-05 both     the book's page, then the file's on the next line
//
// The result holds its sections in date order, one blank line between,
// the book's own sections as they were written.
#pragma once

#include <string>
#include <vector>

// Returns 1 when the file's days are added: `result` holds the new book
// (the same text when the file adds nothing). Else returns 0 and the book
// stays as it is: `asked` holds, for each day of both books whose texts
// differ and that `choices` does not settle, in date order, its date
// ("1998-01-05"), the book's page and the file's page, three entries a
// day; or, when there is nothing to ask, `result` says why the file
// changes nothing (it holds no pages, or it is not a notes book, naming
// its line).
int add_notes_file(const std::string& book, const std::string& file, const std::string& choices,
                   std::string* result, std::vector<std::string>* asked);
