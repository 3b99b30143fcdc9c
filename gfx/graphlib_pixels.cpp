// The drawing colour and single pixels.
#include "gfx/graphlib.h"
#include "gfx/graphlib_clip.h"
#include "gfx/graphlib_state.h"

void setcolor(int colour) {
  if (!graphlib::require_graphics()) return;
  // The reduced value is what gets stored: after setcolor(17), getcolor returns 1.
  graphlib::state().colour = graphlib::palette_index(colour);
}

int getcolor(void) { return graphlib::state().colour; }

void putpixel(int x, int y, int colour) {
  if (!graphlib::require_graphics()) return;
  graphlib::plot(x, y, graphlib::palette_index(colour));
}

// Returns 0 both off the screen and outside graphics mode; only the latter also records
// grNoInitGraph.
unsigned getpixel(int x, int y) {
  if (!graphlib::require_graphics()) return 0;
  if (!graphlib::on_screen(x, y)) return 0;
  return pc::machine().video.pixel(x, y);
}
