/*
 * Turns the text of a notes book into pages and back. Reading goes line by line: lines of the
 * model's year gather in a section, which notes_section_page turns into a page once the next
 * heading or the end of the text closes it, while other years' sections are cut out as raw
 * stretches. Writing joins the earlier stretches, the model year's sections built anew with
 * headings and escapes, and the later stretches. Both directions take the year from the model, so
 * init_calstruct comes first.
 */
#include "calendar/notesbook.h"

#include <cstdio>
#include <vector>

#include "calendar/model.h"

namespace {

const char kHeadingStart[] = "== ";
const char kHeadingEnd[] = " ==";

bool starts_with(const std::string& text, const char* start) {
  return text.compare(0, std::char_traits<char>::length(start), start) == 0;
}

bool is_blank(const std::string& line) {
  return line.find_first_not_of(" \t") == std::string::npos;
}

std::string line_error(int number, const std::string& what) {
  return "line " + std::to_string(number) + ": " + what;
}

std::string iso_date(int year, int month, int day) {
  char date[48];  // "1998-01-05", with room for any ints the format could be given
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month + 1, day + 1);
  return date;
}

// A number of exactly `digits` decimal digits at `at`; -1 when there is none.
int number_at(const std::string& text, std::size_t at, std::size_t digits) {
  if (at + digits > text.size()) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// sizeof counts the closing NUL, hence the - 1: the date starts at column 3 and is 10 characters
// long.
const std::size_t kDateAt = sizeof kHeadingStart - 1;
const std::size_t kDateLength = sizeof "1998-01-05" - 1;

// Reads a line that starts with "==" as a heading: sets `year`, `month`
// and `day` and returns "", or returns why it is not one.
std::string read_heading(const std::string& line, int* year, int* month, int* day) {
  const std::string form =
      "a date heading reads \"== 1998-01-05 Monday ==\" (a page line that starts with "
      "\"==\" is written \"\\==\")";
  // This check comes first because it proves the length, the digits and the dashes, so the fixed
  // offsets below stay inside the line and number_at finds its digits.
  const std::string date = notes_heading_date(line);
  if (date.empty()) return form;
  const std::size_t end = sizeof kHeadingEnd - 1;
  const int year_number = number_at(line, kDateAt, 4);
  const int month_number = number_at(line, kDateAt + 5, 2);
  const int day_number = number_at(line, kDateAt + 8, 2);
  // In "== 1998-01-05 Monday ==", 23 characters long, this takes 23 - 3 - 3 - 10 - 1 = 6
  // characters from column 14: "Monday".
  const std::string weekday =
      line.substr(kDateAt + kDateLength + 1, line.size() - end - kDateAt - kDateLength - 1);
  // The month's range is tested before days_in_month, which uses it as an index into a table of
  // twelve.
  if (year_number < 1 || month_number < 1 || month_number > 12 || day_number < 1 ||
      day_number > days_in_month(year_number, month_number - 1)) {
    return date + " is not a date";
  }
  *year = year_number;
  *month = month_number - 1;
  *day = day_number - 1;
  // The outputs are already set when the weekday turns out wrong; the caller drops the whole book
  // in that case.
  const char* right = weekday_name_in(*year, *month, *day);
  if (weekday != right) return date + " is a " + right + ", not \"" + weekday + "\"";
  return "";
}

std::string unescaped(std::string line) {
  // At most one backslash goes from each end. A lone backslash is used up by the first test, which
  // leaves the empty line it stands for.
  if (!line.empty() && line.front() == '\\') line.erase(0, 1);
  if (!line.empty() && line.back() == '\\') line.pop_back();
  return line;
}

// One page line as the book writes it. `at_end`: no line after it on the
// page holds text.
std::string escaped(const std::string& line, bool at_end) {
  // An empty line inside the page can stay empty, but at the end it would be taken for a separator
  // and trimmed on reading.
  if (line.empty()) return at_end ? "\\" : "";
  std::string out;
  if (line.front() == '\\' || starts_with(line, "==")) out += '\\';
  out += line;
  // A line that is a single backslash meets both conditions and is written as three, of which
  // unescaped takes off the outer two.
  if (line.back() == ' ' || line.back() == '\\') out += '\\';
  return out;
}

}  // namespace

bool notes_line_is_blank(const std::string& line) { return is_blank(line); }

std::string next_notes_line(const std::string& text, std::size_t* at) {
  std::size_t end = text.find('\n', *at);
  if (end == std::string::npos) end = text.size();
  // When the last line has no LF, `at` ends up one past the text's size. Callers therefore loop
  // while `at` is below the size; starting beyond it would make substr throw.
  std::string line = text.substr(*at, end - *at);
  *at = end + 1;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string notes_section_page(std::vector<std::string> lines) {
  while (!lines.empty() && is_blank(lines.back())) lines.pop_back();
  // Blank lines are dropped before the escapes come off, so a lone backslash still counts as text
  // here: "a", "\", "" gives "a" followed by one empty line.
  std::string page;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) page += '\n';
    page += unescaped(lines[i]);
  }
  return page;
}

void clear_notes_book(notesbook_typ* book) {
  for (int month = 0; month < 12; ++month) {
    for (int day = 0; day < 31; ++day) {
      book->page[month][day].clear();
      book->heading_line[month][day] = 0;
    }
  }
  book->others.clear();
}

int read_notes_book(const std::string& text, notesbook_typ* book, std::string* error) {
  clear_notes_book(book);
  const int own_year = calendar_year();
  // The section being read: of the model's year (month >= 0), of another
  // (other_start, where its text starts), or none yet.
  int month = -1;
  int day = -1;
  std::size_t other_start = std::string::npos;
  bool other_earlier = false;
  bool other_joins = false;  // it follows a section on the same side
  std::vector<std::string> section;
  int number = 0;
  std::size_t at = 0;
  // Closes the open stretch of another year, if there is one, by copying the text from its heading
  // up to `end` unchanged. When it joins, others.back() exists, because the section just before it
  // was stored there.
  const auto end_other = [&](std::size_t end) {
    if (other_start == std::string::npos) return;
    const std::string stretch = text.substr(other_start, end - other_start);
    if (other_joins) {
      book->others.back().text += stretch;
    } else {
      book->others.push_back(otheryearsstruct{other_earlier, stretch});
    }
    other_start = std::string::npos;
  };
  while (at < text.size()) {
    const std::size_t line_start = at;
    // Another year's text lines are kept with its section, unread.
    if (other_start != std::string::npos && text.compare(at, 2, "==") != 0) {
      // Skipped lines are still counted, so that line numbers in later errors stay right.
      const std::size_t end = text.find('\n', at);
      at = end == std::string::npos ? text.size() : end + 1;
      ++number;
      continue;
    }
    const std::string line = next_notes_line(text, &at);
    ++number;

    if (!starts_with(line, "==")) {
      if (month >= 0) {
        section.push_back(line);
      } else if (other_start == std::string::npos && !is_blank(line)) {
        *error = line_error(number, "text before the first date heading");
        clear_notes_book(book);
        return 0;
      }
      continue;
    }
    // Remembered before end_other resets other_start and before this heading's own year replaces
    // other_earlier.
    const bool after_other = other_start != std::string::npos;
    const bool after_other_earlier = other_earlier;
    // The finished page must be stored now: read_heading below overwrites `month` and `day`.
    if (month >= 0) book->page[month][day] = notes_section_page(section);
    end_other(line_start);
    section.clear();
    int year = 0;
    std::string wrong = read_heading(line, &year, &month, &day);
    // Only the model's year is checked for a second section of the same date, since each of its
    // dates has just one page to fill. Other years' repeats are kept as they stand.
    if (wrong.empty() && year == own_year && book->heading_line[month][day] != 0) {
      wrong = iso_date(year, month, day) + " has a section already, at line " +
              std::to_string(book->heading_line[month][day]);
    }
    if (!wrong.empty()) {
      *error = line_error(number, wrong);
      clear_notes_book(book);
      return 0;
    }
    if (year == own_year) {
      book->heading_line[month][day] = number;
      continue;
    }
    // With `month` at -1 the lines that follow are not gathered as a page; at most one of `month`
    // and other_start marks an open section.
    month = -1;
    day = -1;
    other_start = line_start;
    other_earlier = year < own_year;
    // With the model at 1998, a 1996 section followed directly by a 1997 one becomes one stretch;
    // 1997 followed by 1999 becomes two.
    other_joins = after_other && after_other_earlier == other_earlier;
  }
  // The last section has no heading after it to close it, so it is closed here.
  if (month >= 0) book->page[month][day] = notes_section_page(section);
  end_other(text.size());
  return 1;
}

namespace {

// The text of the model's year's sections, in date order.
std::string own_year_sections(const notesbook_typ* book) {
  std::string text;
  for (int month = 0; month < 12; ++month) {
    for (int day = 0; day < calendar.month[month].numdays; ++day) {
      const std::string& page = book->page[month][day];
      if (page.empty()) continue;
      if (!text.empty()) text += '\n';
      text += notes_heading(month, day) + '\n';
      // The page's lines, and where the last one that holds text ends.
      std::vector<std::string> lines;
      std::size_t at = 0;
      // Splits at each '\n' and leaves the rest for the push after the loop, so a page ending in
      // '\n' yields a last, empty line.
      for (std::size_t end; (end = page.find('\n', at)) != std::string::npos; at = end + 1) {
        lines.push_back(page.substr(at, end - at));
      }
      lines.push_back(page.substr(at));
      // For the lines "a", "", "b", "" this stops at 3: the empty line in the middle is written
      // empty, the last one as a backslash.
      std::size_t text_lines = lines.size();
      while (text_lines > 0 && lines[text_lines - 1].empty()) --text_lines;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        text += escaped(lines[i], i >= text_lines) + '\n';
      }
    }
  }
  return text;
}

// Puts `sections` after `text`, with a blank line between them unless
// `text` ends with one already.
void append_sections(std::string& text, const std::string& sections) {
  if (sections.empty()) return;
  if (!text.empty()) {
    if (text.back() != '\n') text += '\n';
    const std::size_t end = text.size() - 1;
    // Finds the start of the last line to see whether it is blank. The test for 0 covers a text
    // that is a single LF, where end - 1 would wrap around.
    const std::size_t before = end == 0 ? std::string::npos : text.rfind('\n', end - 1);
    const std::size_t start = before == std::string::npos ? 0 : before + 1;
    std::string last = text.substr(start, end - start);
    if (!last.empty() && last.back() == '\r') last.pop_back();
    if (!is_blank(last)) text += '\n';
  }
  text += sections;
}

}  // namespace

std::string write_notes_book(const notesbook_typ* book) {
  std::string text;
  for (const otheryearsstruct& other : book->others) {
    if (other.earlier) append_sections(text, other.text);
  }
  append_sections(text, own_year_sections(book));
  for (const otheryearsstruct& other : book->others) {
    if (!other.earlier) append_sections(text, other.text);
  }
  return text;
}

std::string notes_heading_date(const std::string& line) {
  const std::size_t end = sizeof kHeadingEnd - 1;
  // The 2 stands for the blank after the date and at least one character of weekday, so the
  // shortest line accepted has 18 characters. The length is tested before the fixed columns are
  // read.
  if (!starts_with(line, kHeadingStart) || line.size() < kDateAt + kDateLength + 2 + end ||
      line.compare(line.size() - end, end, kHeadingEnd) != 0 ||
      line[kDateAt + kDateLength] != ' ') {
    return "";
  }
  for (std::size_t i = kDateAt; i < kDateAt + kDateLength; ++i) {
    const bool dash = i == kDateAt + 4 || i == kDateAt + 7;
    if (dash ? line[i] != '-' : line[i] < '0' || line[i] > '9') return "";
  }
  return line.substr(kDateAt, kDateLength);
}

std::string notes_heading(int month, int day) {
  const int year = calendar_year();
  return kHeadingStart + iso_date(year, month, day) + " " + weekday_name_in(year, month, day) +
         kHeadingEnd;
}
