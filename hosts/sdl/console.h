// The console without a display: what getch reads when graphics mode could
// not be entered.
#pragma once

namespace hosts::sdl {

// Flushes standard output (so that a prompt without a line break is seen;
// when standard input is not a terminal, after ending the line), then
// reads one byte from standard input: from a terminal one key as it is
// pressed, without echo. Returns -1 at once when there is no standard
// input or it is at its end, and -1 when a quit signal arrives while it
// waits.
int read_console_byte();

}  // namespace hosts::sdl
