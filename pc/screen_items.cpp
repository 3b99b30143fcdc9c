/*
 * Builds up the machine's one Screen from what the program states and passes it to the attached
 * reader. A new screen and its items stay unreported until show_screen, while a changed text line
 * is reported at once. Without a reader the stored screen is left as it was.
 */
#include "pc/screen_items.h"

#include <algorithm>
#include <cstring>

#include "pc/machine.h"

namespace pc {

namespace {

// The offset in `text` where line `line` starts, with lines added empty
// until there is one.
std::size_t line_start(std::string& text, int line) {
  std::size_t start = 0;
  for (int n = 0; n < line; ++n) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      text += '\n';
      start = text.size();
    } else {
      start = end + 1;
    }
  }
  return start;
}

}  // namespace

void read_screen(ScreenReader* reader) {
  machine().screen_reader = reader;
  machine().screen.count = 0;
  machine().screen.title[0] = '\0';
  machine().screen.text.clear();
  machine().screen.cursor = 0;
}

bool screen_is_read() { return machine().screen_reader != nullptr; }

void begin_screen(const char* title) {
  if (!screen_is_read()) return;
  Screen& screen = machine().screen;
  std::strncpy(screen.title, title, kScreenNameSize - 1);
  // strncpy writes no terminating zero when the title fills all 47 characters.
  screen.title[kScreenNameSize - 1] = '\0';
  screen.count = 0;
  screen.text.clear();
  screen.cursor = 0;
}

void add_screen_item(const ScreenItem& item) {
  Screen& screen = machine().screen;
  if (!screen_is_read() || screen.count == kMostScreenItems) return;
  screen.items[screen.count++] = item;
}

void show_screen() {
  if (!screen_is_read()) return;
  machine().screen_reader->screen_changed(machine().screen);
}

void set_screen_line(int line, const char* text, int column) {
  if (!screen_is_read() || line < 0) return;
  Screen& screen = machine().screen;
  const std::size_t start = line_start(screen.text, line);
  // Replacing to the end also drops the later lines.
  screen.text.replace(start, std::string::npos, text);
  const int length = static_cast<int>(std::strlen(text));
  // The cursor stays within the line: start 4, "abc" and column 9 give 7.
  screen.cursor = static_cast<int>(start) + std::max(0, std::min(column, length));
  show_screen();
}

void announce(const char* sentence, Happening happening) {
  if (!screen_is_read()) return;
  machine().screen_reader->announced(sentence);
  if (happening != Happening::Other) machine().screen_reader->happened(happening);
}

void refuse_keystroke(const char* sentence) {
  // The typist is asked first, so a refusal counts even with no reader.
  if (machine().typist.keystroke_refused()) announce(sentence);
}

}  // namespace pc
