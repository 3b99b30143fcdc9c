#include "hosts/sdl/options.h"

#include <cstring>

#include "hosts/quoted.h"

namespace hosts::sdl {

namespace {

constexpr const char* kRecord = "--record";

}  // namespace

const char* const kWindowHelp =
    "usage: veldrin [--record FILE]\n"
    "\n"
    "Runs the calendar in a window.\n"
    "\n"
    "  --record FILE   also write the session to FILE, a new file or a regular one\n"
    "                  (replaced), as a script that veldrin-replay plays back with\n"
    "                  the same pictures and printout\n"
    "  --help          show this and end\n"
    "  --version       show the version and end\n"
    "\n"
    "The window keeps these keys for itself:\n"
    "  Alt+Enter       fullscreen on and off\n"
    "  Ctrl+F5         save a screenshot, veldrin-DATE-TIME.png, in the current folder\n"
    "\n"
    "Closing the window or a termination signal ends the calendar as its right\n"
    "button does; a day page being written is ended as Esc ends it, so its lines\n"
    "are printed.\n"
    "\n"
    "Exit status: 0 when the calendar ends; 1 when it cannot run (no display, no\n"
    "memory) or what it prints or records could not all be written (a full disk);\n"
    "2 for a bad command line or a FILE that cannot be recorded to.\n";

std::string parse_window_options(int argc, const char* const* argv, WindowOptions& options) {
  options = WindowOptions{};
  bool recording = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    std::string path;
    if (argument == "--help" || argument == "-h") {
      options.help = true;
      continue;
    }
    if (argument == "--version") {
      options.version = true;
      continue;
    }
    if (argument == kRecord) {
      if (i + 1 == argc) return "--record needs a FILE to record to";
      path = argv[++i];
    } else if (argument.rfind(std::string(kRecord) + "=", 0) == 0) {
      path = argument.substr(std::strlen(kRecord) + 1);
    } else if (!argument.empty() && argument[0] == '-') {
      return "unknown option " + quoted(argument);
    } else {
      return "unexpected argument " + quoted(argument) + " (the calendar takes no files)";
    }
    if (path.empty()) return "--record needs a FILE to record to";
    if (recording) return "--record may be given only once";
    recording = true;
    options.record_path = path;
  }
  return "";
}

}  // namespace hosts::sdl
