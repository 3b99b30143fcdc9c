/*
 * Turns the program's screen and its announcements into JSON text and hands both to the page in
 * one call. A new screen replaces one still waiting, while sentences pile up in order. Nothing
 * crosses to the page until tell(), which drops a screen equal to the last one handed over.
 */
#include "hosts/web/page_reader.h"

#include <emscripten.h>

#include <cstdio>

#include "hosts/title.h"

EM_JS(void, web_page_screen, (const char* screen, const char* sentences), {
  Module.page.screenItems(screen ? UTF8ToString(screen) : "", UTF8ToString(sentences));
});

namespace hosts::web {

namespace {

const char* const kRoles[] = {"label", "button", "list", "option", "grid", "heading", "text"};

// Appends text as a quoted JSON string. Control characters other than newline are dropped, since
// JSON allows none of them raw. The cast to unsigned keeps UTF-8 bytes from 0x80 up, which a
// signed char would make negative and so lose.
void add_string(std::string& json, const char* text) {
  json += '"';
  for (; *text != '\0'; ++text) {
    const char c = *text;
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (c == '\n') {
      json += "\\n";
    } else if (static_cast<unsigned char>(c) >= 0x20) {
      json += c;
    }
  }
  json += '"';
}

// Leaves a comma after the number, 12 giving "12,", so the caller must add another value or
// overwrite the comma.
void add_number(std::string& json, int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d,", number);
  json += digits;
}

}  // namespace

// [title, [role, left, top, right, bottom, name, detail, selected, row,
// column, click x (-1: none), click y, text, cursor], ...]
void PageReader::screen_changed(const pc::Screen& screen) {
  screen_ = "[";
  add_string(screen_, titled(kProgramTitle, screen.title, "").c_str());
  for (int i = 0; i < screen.count; ++i) {
    const pc::ScreenItem& item = screen.items[i];
    const bool text = item.role == pc::ItemRole::Text;
    screen_ += ",[";
    add_string(screen_, kRoles[static_cast<int>(item.role)]);
    screen_ += ',';
    add_number(screen_, item.place.left);
    add_number(screen_, item.place.top);
    add_number(screen_, item.place.right);
    add_number(screen_, item.place.bottom);
    add_string(screen_, item.name);
    screen_ += ',';
    add_string(screen_, item.detail);
    screen_ += item.selected ? ",1," : ",0,";
    add_number(screen_, item.row);
    add_number(screen_, item.column);
    add_number(screen_, item.clickable ? item.click_x : -1);
    add_number(screen_, item.click_y);
    add_string(screen_, text ? screen.text.c_str() : "");
    screen_ += ',';
    add_number(screen_, text ? screen.cursor : 0);
    // The comma left after the cursor becomes the item's closing bracket.
    screen_.back() = ']';
  }
  screen_ += ']';
}

void PageReader::announced(const char* sentence) {
  if (!sentences_.empty()) sentences_ += ',';
  add_string(sentences_, sentence);
}

void PageReader::tell() {
  if (screen_ == told_) screen_.clear();
  if (screen_.empty() && sentences_.empty()) return;
  const std::string sentences = "[" + sentences_ + "]";
  web_page_screen(screen_.empty() ? nullptr : screen_.c_str(), sentences.c_str());
  // Kept for the next comparison; when only sentences went, told_ stays as it was.
  if (!screen_.empty()) told_.swap(screen_);
  screen_.clear();
  sentences_.clear();
}

}  // namespace hosts::web
