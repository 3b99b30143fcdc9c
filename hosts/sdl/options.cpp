#include "hosts/sdl/options.h"

#include <cstring>

#include "hosts/quoted.h"

namespace hosts::sdl {

namespace {

constexpr const char* kRecord = "--record";
constexpr const char* kKeys = "--keys";

bool starts_with(const std::string& text, const std::string& start) {
  return text.rfind(start, 0) == 0;
}

std::string read_key_mode(const std::string& mode, pc::KeyMode& keys) {
  if (mode == "position") {
    keys = pc::KeyMode::Position;
  } else if (mode == "character") {
    keys = pc::KeyMode::Character;
  } else if (mode.empty()) {
    return "--keys needs a MODE: position or character";
  } else {
    return "--keys takes position or character, not " + quoted(mode);
  }
  return "";
}

}  // namespace

const char* const kWindowHelp =
    "usage: veldrin [--keys=position] [--record FILE]\n"
    "\n"
    "Runs the calendar in a window.\n"
    "\n"
    "  --keys=position\n"
    "                  read every key by its place on the keyboard and type it as\n"
    "                  on a US layout, as the old PC did, Caps Lock included;\n"
    "                  without it (--keys=character) the calendar gets the\n"
    "                  characters your keyboard types, letters with accents as\n"
    "                  their base letters\n"
    "  --record FILE   also write the session to FILE (replaced if it exists), as a\n"
    "                  script that veldrin-replay plays back with the same pictures\n"
    "                  and printout\n"
    "  --help          show this and end\n"
    "  --version       show the version and end\n"
    "\n"
    "The window keeps these keys for itself:\n"
    "  Alt+Enter       fullscreen on and off\n"
    "  Ctrl+F5         save a screenshot, veldrin-DATE-TIME.png, in the current folder\n"
    "  Ctrl+V, Shift+Insert\n"
    "                  paste the clipboard into the day page being written, one\n"
    "                  character at a time (the title bar shows how far it got);\n"
    "                  any key or click stops it\n"
    "\n"
    "Closing the window or a termination signal ends the calendar as its right\n"
    "button does; a day page being written is ended as Esc ends it, so its lines\n"
    "are printed.\n"
    "\n"
    "Exit status: 0 when the calendar ends; 1 when it cannot run (no display, no\n"
    "memory); 2 for a bad command line or a FILE that cannot be created.\n";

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
    if (argument == kKeys || starts_with(argument, std::string(kKeys) + "=")) {
      std::string mode;
      if (argument != kKeys) {
        mode = argument.substr(std::strlen(kKeys) + 1);
      } else if (i + 1 < argc) {
        mode = argv[++i];
      }
      const std::string why = read_key_mode(mode, options.keys);
      if (!why.empty()) return why;
      continue;
    }
    if (argument == kRecord) {
      if (i + 1 == argc) return "--record needs a FILE to record to";
      path = argv[++i];
    } else if (starts_with(argument, std::string(kRecord) + "=")) {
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
