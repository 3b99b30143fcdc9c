// The graphics library's drawing state, in one place, and the checks every
// operation shares. Internal to the library.
#pragma once

#include <string>

#include "gfx/graphlib.h"

namespace graphlib {

// Whether graphics mode is on is the machine's own record of its display
// (pc::Machine::display_open), so a machine reset also ends graphics mode.
struct GraphState {
  int colour = 15;
  int fill_pattern = SOLID_FILL;
  int fill_colour = 15;
  int font = DEFAULT_FONT;      // text is always horizontal
  int char_size = 1;            // after settextstyle's range checks
  int result = grOk;            // what graphresult reports next
  std::string display_failure;  // the host's reason when grNotDetected
  std::string message;          // the text grapherrormsg handed out last
};

GraphState& state();

// The defaults initgraph sets: everything but the result and the reasons.
void set_drawing_defaults(GraphState& s);

// True when graphics mode is on; otherwise records grNoInitGraph, so that a
// call before initgraph or after closegraph changes nothing.
bool require_graphics();

// Colour arguments are taken modulo 16, the palette's size.
inline int palette_index(int colour) { return colour & 0x0F; }

}  // namespace graphlib
