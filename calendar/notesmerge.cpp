/*
 * Merges two notes texts day by day. read_sections parses each into a map by date, add_notes_file
 * moves the file's pages into the book's map, and written turns that map back into text. Lines
 * keep their escapes all the way through; the unescaped pages serve to compare two days and to
 * show them to the person. A new text is produced only when both inputs parse and no day is left
 * to ask about.
 */
#include "calendar/notesmerge.h"

#include <map>

#include "calendar/notesbook.h"

namespace {

// A date's section: its heading and the lines after it as written, up to
// the last one that holds text (none: the date has no page).
struct Section {
  std::string heading;
  std::vector<std::string> lines;
  int heading_line = 0;
};

// Dates of fixed width, year first, sort as text in date order, which gives both the result and
// `asked` their order.
typedef std::map<std::string, Section> Sections;  // by date, "1998-01-05"

void drop_blank_end(Section* section) {
  std::vector<std::string>& lines = section->lines;
  while (!lines.empty() && notes_line_is_blank(lines.back())) lines.pop_back();
}

// Reads the sections of `text`. Returns "" or, for a text that is not a
// notes book, why, naming its line.
std::string read_sections(const std::string& text, Sections* sections) {
  Section* section = nullptr;
  int number = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::string line = next_notes_line(text, &at);
    ++number;
    const std::string where = "line " + std::to_string(number) + ": ";
    if (line.compare(0, 2, "==") != 0) {
      if (section) {
        section->lines.push_back(line);
      } else if (!notes_line_is_blank(line)) {
        return where + "text before the first date heading";
      }
      continue;
    }
    const std::string date = notes_heading_date(line);
    if (date.empty()) return where + "not a date heading";
    if (section) drop_blank_end(section);
    // Creates an empty section for a new date, whose heading_line of 0 tells it from one already
    // read. Later insertions into the map leave this pointer valid.
    section = &(*sections)[date];
    if (section->heading_line != 0) {
      return where + date + " has a section already, at line " +
             std::to_string(section->heading_line);
    }
    *section = Section{line, {}, number};
  }
  if (section) drop_blank_end(section);
  return "";
}

// The choice `choices` gives for `date`: "book", "file", "both" or "".
std::string choice_for(const std::string& choices, const std::string& date) {
  for (std::size_t at = 0; at < choices.size();) {
    std::size_t end = choices.find('\n', at);
    if (end == std::string::npos) end = choices.size();
    // For "1998-01-05 both" this matches the first 11 characters, date and blank, and returns the
    // other 4. The first line for a date wins.
    if (choices.compare(at, date.size() + 1, date + " ") == 0) {
      return choices.substr(at + date.size() + 1, end - at - date.size() - 1);
    }
    at = end + 1;
  }
  return "";
}

std::string written(const Sections& sections) {
  std::string text;
  for (const auto& dated : sections) {
    if (dated.second.lines.empty()) continue;
    if (!text.empty()) text += '\n';
    text += dated.second.heading + '\n';
    for (const std::string& line : dated.second.lines) text += line + '\n';
  }
  return text;
}

}  // namespace

int add_notes_file(const std::string& book, const std::string& file, const std::string& choices,
                   std::string* result, std::vector<std::string>* asked) {
  asked->clear();
  Sections kept;
  Sections added;
  std::string why = read_sections(book, &kept);
  if (!why.empty()) {
    *result = "the notes book itself is not one (" + why + ")";
    return 0;
  }
  why = read_sections(file, &added);
  if (!why.empty()) {
    *result = "it is not a notes book (" + why + ")";
    return 0;
  }
  bool paged = false;
  for (const auto& dated : added) {
    const std::string& date = dated.first;
    const Section& theirs = dated.second;
    if (theirs.lines.empty()) continue;
    paged = true;
    auto ours = kept.find(date);
    // A heading without text counts as no page, so the file's section replaces it, heading
    // included.
    if (ours == kept.end() || ours->second.lines.empty()) {
      kept[date] = theirs;
      continue;
    }
    // Compared without escapes, so that "a" and "a\", which hold the same text, raise no question.
    const std::string our_page = notes_section_page(ours->second.lines);
    const std::string their_page = notes_section_page(theirs.lines);
    if (our_page == their_page) continue;
    const std::string choice = choice_for(choices, date);
    if (choice == "file") {
      ours->second.lines = theirs.lines;
    } else if (choice == "both") {
      // Blank ends were trimmed on reading, so the file's first line follows directly on the
      // book's last.
      ours->second.lines.insert(ours->second.lines.end(), theirs.lines.begin(), theirs.lines.end());
    } else if (choice != "book") {
      // A missing choice and an unknown word both end here and are asked about.
      asked->push_back(date);
      asked->push_back(our_page);
      asked->push_back(their_page);
    }
  }
  if (!paged) {
    *result = "it holds no day's page";
    return 0;
  }
  // Days settled so far have changed only the local map, which is dropped; the next call starts
  // again from the two texts.
  if (!asked->empty()) {
    result->clear();
    return 0;
  }
  *result = written(kept);
  return 1;
}
