// The main of veldrin: its command line, then `program` on the SDL host,
// recorded when asked, with the notes book as the machine's kept file when
// one is given. Returns the exit status: the program's own, or 0 after
// --help and --version, 2 for a bad command line, a recording file that
// cannot be created or a notes book that cannot be used (said before any
// window opens).
#pragma once

namespace hosts::sdl {

int window_main(int argc, char** argv, int (*program)());

}  // namespace hosts::sdl
