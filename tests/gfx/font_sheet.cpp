// Draws every printable character in both fonts at sizes 1, 4 and 5, plus
// the captions the calendar draws in them, into a screenshot for looking at
// the glyphs. Usage: font_sheet FILE.png
#include <cstdio>
#include <string>

#include "gfx/graphlib.h"
#include "pc/machine.h"
#include "pc/null_host.h"
#include "hosts/screenshot.h"

namespace {

// Draws rows of text down the screen from a running y, which main advances after each row by a
// step chosen for that font and size, then passes the video memory to the screenshot writer.
// draw_row puts a label in the default font at x 4 and the sample at x 60, and leaves its own text
// style and colour set. draw_calendar_captions takes the y below the last row as its top and sets
// every style it needs itself. The host must be attached and initgraph called before the drawing.
void draw_row(int font, int size, int y, const std::string& label, const std::string& text) {
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  setcolor(14);
  outtextxy(4, y, label.c_str());
  settextstyle(font, HORIZ_DIR, size);
  setcolor(15);
  outtextxy(60, y, text.c_str());
}

// The month list as the calendar draws it, with the second item
// highlighted, and weekday headings over a grid's top, to judge the small
// font where it is used.
void draw_calendar_captions(int top) {
  const char* const months[] = {"January", "February", "March", "April", "May", "June"};
  setcolor(15);
  rectangle(30, top, 130, top + 80);
  setfillstyle(SOLID_FILL, 15);
  // The fill starts one pixel inside the frame and stops at colour 15, so the frame must already
  // be drawn in that colour.
  floodfill(31, top + 1, 15);
  settextstyle(SMALL_FONT, HORIZ_DIR, 5);
  for (int i = 0; i < 6; ++i) {
    const int y = top + 5 + 12 * i;
    // The bar is painted before its caption so that the fill can't cover the letters. Item 1 has y
    // = top + 17, which puts its frame at top + 20 to top + 29.
    if (i == 1) {
      setcolor(14);
      rectangle(32, y + 3, 128, y + 12);
      setfillstyle(SOLID_FILL, 14);
      floodfill(33, y + 4, 14);
    }
    setcolor(0);
    outtextxy(50, y, months[i]);
  }

  const char* const days[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                              "Friday", "Saturday", "Sunday"};
  setcolor(7);
  rectangle(150, top, 150 + 7 * 70 + 10, top + 40);
  setfillstyle(SOLID_FILL, 7);
  floodfill(151, top + 1, 7);
  setcolor(0);
  rectangle(155, top + 27, 155 + 7 * 70, top + 40);
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  for (int i = 0; i < 7; ++i) {
    line(155 + 70 * i, top + 30, 155 + 70 * i, top + 40);
    outtextxy(155 + 70 * i + 10, top + 15, days[i]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: font_sheet FILE.png\n");
    return 2;
  }
  pc::NullHost host;
  pc::attach_host(host);
  int driver = DETECT;
  int mode = 0;
  initgraph(&driver, &mode, "");

  std::string all;
  for (int c = ' '; c <= '~'; ++c) all += static_cast<char>(c);
  // The 95 characters split by code into 32 to 63, 64 to 95, and the remaining 31 from 96 to 126.
  const std::string punctuation = all.substr(0, 32);
  const std::string upper = all.substr(32, 32);
  const std::string lower = all.substr(64);

  int y = 4;
  for (const std::string& part : {punctuation, upper, lower}) {
    draw_row(DEFAULT_FONT, 1, y, "8x8 1", part);
    y += 12;
  }
  for (const std::string& part : {punctuation, upper, lower}) {
    draw_row(SMALL_FONT, 4, y, "sm 4", part);
    y += 14;
  }
  for (const std::string& part : {punctuation, upper, lower}) {
    draw_row(SMALL_FONT, 5, y, "sm 5", part);
    y += 16;
  }
  draw_row(DEFAULT_FONT, 4, y, "8x8 4", "Ag&9");
  // A size 4 cell is 8 * 4 = 32 pixels high, so 36 leaves a gap of 4.
  y += 36;
  draw_row(DEFAULT_FONT, 5, y, "8x8 5", "Wed.");
  y += 44;
  draw_row(SMALL_FONT, 4, y, "sm 4", "Monday Tuesday Wednesday Thursday Friday Saturday Sunday");
  y += 14;
  draw_row(SMALL_FONT, 5, y, "sm 5", "January February March April May June");
  y += 16;
  draw_row(SMALL_FONT, 5, y, "sm 5", "July August September October November December");
  y += 16;
  draw_row(DEFAULT_FONT, 1, y, "8x8 1", "Thursday January 1, 1998  The quick brown fox jumps.");
  y += 14;
  draw_row(SMALL_FONT, 10, y, "sm 10", "Veldrin 1998");
  y += 32;
  draw_calendar_captions(y);

  // An empty string means the file was written.
  const std::string problem = hosts::write_screenshot(pc::machine().video, argv[1]);
  closegraph();
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  return 0;
}
