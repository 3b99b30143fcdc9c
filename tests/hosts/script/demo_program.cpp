// A small program for the replay runner's scenario tests, written against
// the old platform calls the way the calendar is: it enters graphics mode,
// draws a mark where the left button goes down, prints the keys typed, and
// ends on the right button (status 0) or the middle one (exit(1)).
#include <cstdio>
#include <cstdlib>

#include "gfx/graphlib.h"
#include "pc/dos.h"
#include "hosts/script/command_line.h"

namespace {

struct MouseReading {
  int x, y, buttons;
};

void mouse_function(int function) {
  REGS regs;
  regs.x.ax = static_cast<unsigned short>(function);
  int86(0x33, &regs, &regs);
}

MouseReading read_mouse() {
  REGS regs;
  regs.x.ax = 0x03;
  int86(0x33, &regs, &regs);
  return {regs.x.cx, regs.x.dx, regs.x.bx};
}

// A yellow 5×5 outline round (x, y) with a red centre.
void draw_mark(int x, int y) {
  mouse_function(0x02);
  setcolor(14);
  rectangle(x - 2, y - 2, x + 2, y + 2);
  putpixel(x, y, 4);
  mouse_function(0x01);
}

// Prints one keystroke; 'd' also keeps the program busy for a while, so
// that input arrives while it does not read the mouse.
void take_key() {
  const int c = getch();
  if (c == 0) {
    std::printf("key 0 %d\n", getch());
    return;
  }
  std::printf("key %d\n", c);
  if (c == 'd') delay(200);
}

int demo_main() {
  int driver = DETECT;
  int mode = 0;
  initgraph(&driver, &mode, "");
  const int error = graphresult();
  if (error != grOk) {
    std::printf("Graphics error: %s\n", grapherrormsg(error));
    std::printf("Press any key to halt:");
    std::printf(" %d\n", getch());
    return 1;
  }
  setcolor(1);
  rectangle(0, 0, 639, 479);
  mouse_function(0x00);
  mouse_function(0x01);

  int previous_buttons = 0;
  for (;;) {
    const MouseReading mouse = read_mouse();
    if (mouse.buttons == 1 && previous_buttons == 0) {
      draw_mark(mouse.x, mouse.y);
      std::printf("left %d %d\n", mouse.x, mouse.y);
    }
    if (mouse.buttons == 2) break;
    if (mouse.buttons == 4) {
      std::printf("middle\n");
      std::exit(1);
    }
    while (kbhit()) take_key();
    previous_buttons = mouse.buttons;
  }
  closegraph();
  std::printf("bye\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return hosts::script::replay_main(argc, argv, demo_main); }
