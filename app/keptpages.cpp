#include "app/keptpages.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include "calendar/notesbook.h"
#include "pc/kept_file.h"
#include "text/charfunc.h"
#include "text/charfunm.h"

namespace {

notesbook_typ book;
int book_open = 0;

// A character of the book as a message shows it: printable ASCII in
// quotes, any other byte as its value.
std::string shown(char ch) {
  char text[sizeof "the byte \\xff"];
  if (ch >= 0x20 && ch < 0x7f) {
    std::snprintf(text, sizeof text, "\"%c\"", ch);
  } else {
    std::snprintf(text, sizeof text, "the byte \\x%02x", static_cast<unsigned char>(ch));
  }
  return text;
}

// Why one line of a page cannot be written by the editor; "" when it can.
std::string line_fault(std::string_view line) {
  for (char ch : line) {
    int shift = 0;
    if (char_key(ch, &shift) == 0) return shown(ch) + " is not a character a day page can hold";
  }
  return "";
}

// Why the page of a date cannot be written by the editor, naming the
// book's line; "" when it can. A page holds what its writing area shows.
std::string page_fault(int month, int day) {
  const std::string& page = book.page[month][day];
  if (page.empty()) return "";
  int rows = 0;
  int index = 0;
  for (std::size_t at = 0; at <= page.size(); ++index) {
    std::size_t end = page.find('\n', at);
    if (end == std::string::npos) end = page.size();
    std::string fault = line_fault(std::string_view(page).substr(at, end - at));
    rows += rows_of_line(static_cast<int>(end - at));  // a book is far smaller than INT_MAX
    if (fault.empty() && rows > kPageRows) {
      fault = "the page goes on below its writing area, which shows " +
              std::to_string(kPageRows) + " rows of " + std::to_string(kRowCells) +
              " characters";
    }
    if (!fault.empty()) {
      return "line " + std::to_string(book.heading_line[month][day] + 1 + index) + ": " + fault;
    }
    at = end + 1;
  }
  return "";
}

void refuse(const std::string& why) {
  std::fprintf(stderr, "%s: %s: %s; the notes book is left as it is\n",
               program_invocation_short_name, pc::kept_file_name().c_str(), why.c_str());
}

}  // namespace

int open_kept_pages(void) {
  book_open = 0;
  clear_notes_book(&book);
  if (!pc::kept_file_attached()) return 0;
  std::string text;
  std::string why;
  if (!pc::read_kept_file(text, why) || !read_notes_book(text, &book, &why)) {
    refuse(why);
    return 2;
  }
  for (int month = 0; month < 12; ++month) {
    for (int day = 0; day < 31; ++day) {
      const std::string fault = page_fault(month, day);
      if (!fault.empty()) {
        refuse(fault);
        clear_notes_book(&book);
        return 2;
      }
    }
  }
  book_open = 1;
  return 0;
}

const char* kept_page(int month, int day) { return book.page[month][day].c_str(); }

void keep_page(int month, int day, const char* text) {
  std::string page = text;
  if (book_open == 0 && pc::kept_file_attached()) {
    if (open_kept_pages() != 0 || page.empty()) return;
    const std::string kept = book.page[month][day];
    if (!kept.empty() && kept != page) {
      book.page[month][day] = kept + '\n' + page;
      const bool fits = page_fault(month, day).empty();
      book.page[month][day] = kept;
      if (!fits) {
        const std::string heading = notes_heading(month, day);
        refuse("the page of " + heading.substr(3, heading.size() - 6) +
               " written before the book was kept does not fit after the one the book holds");
        return;
      }
      page = kept + '\n' + page;
    }
  }
  if (book_open == 0 || book.page[month][day] == page) return;
  book.page[month][day] = page;
  pc::write_kept_file(write_notes_book(&book));
}
