/*
 * Holds the one GraphState that the drawing calls share, built on first use, and gates those calls
 * on the machine's display being open.
 */
#include "gfx/graphlib_state.h"

#include "pc/machine.h"

namespace graphlib {

GraphState& state() {
  static GraphState the_state;
  return the_state;
}

void set_drawing_defaults(GraphState& s) {
  s.colour = 15;
  s.fill_pattern = SOLID_FILL;
  s.fill_colour = 15;
  s.font = DEFAULT_FONT;
  s.char_size = 1;
}

bool require_graphics() {
  const bool on = pc::machine().display_open;
  if (!on) state().result = grNoInitGraph;
  return on;
}

}  // namespace graphlib
