// veldrin's command line: --help, --version, --keys=position,
// --record FILE, --notes FILE and --scale=whole.
#pragma once

#include <string>

#include "hosts/picture_layout.h"
#include "pc/typist.h"

namespace hosts::sdl {

struct WindowOptions {
  bool help = false;
  bool version = false;
  pc::KeyMode keys = pc::KeyMode::Character;
  std::string record_path;  // empty: no recording
  std::string notes_path;   // empty: no notes book
  Scaling scaling = Scaling::Sharp;
};

// Reads the arguments after the program's name. Returns an empty string
// when they are good, else what is wrong, as a sentence for the user.
std::string parse_window_options(int argc, const char* const* argv, WindowOptions& options);

// What --help prints: the usage, the options, the keys the window keeps
// and the exit statuses.
extern const char* const kWindowHelp;

}  // namespace hosts::sdl
