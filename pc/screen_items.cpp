#include "pc/screen_items.h"

#include <algorithm>

#include "pc/machine.h"

namespace pc {

namespace {

ScreenItem* text_item(Screen& screen) {
  for (ScreenItem& item : screen.items) {
    if (item.role == ItemRole::Text) return &item;
  }
  return nullptr;
}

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
  machine().screen = Screen{};
}

bool screen_is_read() { return machine().screen_reader != nullptr; }

void begin_screen(const std::string& title) {
  if (!screen_is_read()) return;
  machine().screen.title = title;
  machine().screen.items.clear();
}

void add_screen_item(const ScreenItem& item) {
  if (!screen_is_read()) return;
  machine().screen.items.push_back(item);
}

void show_screen() {
  if (!screen_is_read()) return;
  machine().screen_reader->screen_changed(machine().screen);
}

void set_screen_line(int line, const std::string& text, int column) {
  if (!screen_is_read() || line < 0) return;
  ScreenItem* item = text_item(machine().screen);
  if (item == nullptr) return;
  const std::size_t start = line_start(item->text, line);
  item->text.replace(start, std::string::npos, text);
  item->cursor = static_cast<int>(start) + std::max(0, std::min(column, static_cast<int>(text.size())));
  show_screen();
}

void announce(const std::string& sentence) {
  if (!screen_is_read()) return;
  machine().screen_reader->announced(sentence);
}

}  // namespace pc
