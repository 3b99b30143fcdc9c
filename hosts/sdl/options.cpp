/*
 * Turns the command line into WindowOptions in one pass from left to right. The first mistake ends
 * the pass and comes back as a message for the user; an empty string means success. Options with a
 * fixed set of modes are read by their own functions, while those that take a path go through a
 * table that names the field to fill. Help and version only set flags, so a mistake after them is
 * still reported.
 */
#include "hosts/sdl/options.h"

#include "hosts/quoted.h"

namespace hosts::sdl {

namespace {

// An option that takes a value, as "--name VALUE" or "--name=VALUE", once.
struct ValueOption {
  const char* name;
  // A pointer to member, so that one piece of code in parse_window_options can store the value of
  // whichever option matched.
  std::string WindowOptions::*value;
  const char* without_value;  // what the message says when VALUE is missing
};

// Each row's field must start out empty, since a path that is already filled marks the option as
// given before.
constexpr ValueOption kValueOptions[] = {
    {"--record", &WindowOptions::record_path, "--record needs a FILE to record to"},
    {"--notes", &WindowOptions::notes_path, "--notes needs a FILE to keep the notes in"},
};

// Whether argv[i] is the option `name`, taking its value from the argument
// or the next one; `error` says what is wrong with it, if anything.
bool read_value_option(const std::string& name, int argc, const char* const* argv, int& i,
                       std::string& value, std::string& error, const char* without_value) {
  const std::string argument = argv[i];
  if (argument == name) {
    // Moves the caller's index past the value, so the loop doesn't read it again as an option. The
    // next argument is taken whatever it looks like: "--record --notes" records to a file named
    // "--notes".
    if (i + 1 < argc) value = argv[++i];
  } else if (argument.rfind(name + "=", 0) == 0) {
    // The equals sign is part of the match, so "--recorder" isn't taken for "--record";
    // "--record=a=b" gives "a=b", as only the first one is cut off.
    value = argument.substr(name.size() + 1);
  } else {
    return false;
  }
  // A missing value and an empty one ("--record=") end up here alike. The result is still true,
  // because the option was recognised, so callers must look at `error` before using the value.
  if (value.empty()) error = without_value;
  return true;
}

std::string read_key_mode(const std::string& mode, pc::KeyMode& keys) {
  if (mode == "position") {
    keys = pc::KeyMode::Position;
  } else if (mode == "character") {
    keys = pc::KeyMode::Character;
  } else {
    // `keys` is left as it was when the mode is unknown.
    return "--keys takes position or character, not " + quoted(mode);
  }
  return "";
}

// "--scale MODE" or "--scale=MODE", MODE whole or sharp. False when
// `argument` is not --scale; `error` says what is wrong with it, if anything.

std::string read_scaling(const std::string& mode, Scaling& scaling) {
  if (mode == "whole") {
    scaling = Scaling::Whole;
  } else if (mode == "sharp") {
    scaling = Scaling::Sharp;
  } else {
    return "--scale takes whole or sharp, not " + quoted(mode);
  }
  return "";
}

}  // namespace

// The option names and modes are spelled out again in the parsing code, so a change to either has
// to be made in both places.
const char* const kWindowHelp =
    "Usage: veldrin [OPTION]...\n"
    "\n"
    "Runs the calendar in a window.\n"
    "\n"
    "  --keys=position\n"
    "                  read every key by its place on the keyboard and type it as\n"
    "                  on a US layout, as the old PC did, Caps Lock included;\n"
    "                  without it (--keys=character) the calendar gets the\n"
    "                  characters your keyboard types, letters with accents as\n"
    "                  their base letters\n"
    "  --record FILE   also write the session to FILE, a new file or an earlier\n"
    "                  recording (replaced; any other file is refused), as a\n"
    "                  script that veldrin-replay plays back with the same\n"
    "                  pictures and printout\n"
    "  --notes FILE    keep the day pages in FILE, a text file (made if missing):\n"
    "                  a page opens with what it held, and Esc saves it\n"
    "  --scale=whole   scale the picture by whole numbers only; by default\n"
    "                  (--scale=sharp) it grows between them, sharply smoothed,\n"
    "                  when the whole multiple would be under 85% of the largest\n"
    "                  picture that fits\n"
    "  -h, --help      show this and end\n"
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
    "memory), or a page could not be saved, or what it prints or records could\n"
    "not all be written (a full disk); 2 for a bad command line, a FILE that\n"
    "cannot be recorded to, or a notes book that is in use, cannot be read, or\n"
    "may not be written (read-only, or another user's).\n";

std::string parse_window_options(int argc, const char* const* argv, WindowOptions& options) {
  // Clears whatever the caller passed in. After an error, `options` still holds what was read
  // before it.
  options = WindowOptions{};
  // These two options have defaults, so the stored mode can't tell whether the user gave one;
  // "--keys=character" looks the same as no option at all.
  bool keys_seen = false;
  bool scale_seen = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      options.help = true;
      continue;
    }
    if (argument == "--version") {
      options.version = true;
      continue;
    }
    std::string value;
    std::string error;
    if (read_value_option("--keys", argc, argv, i, value, error,
                          "--keys needs a MODE: position or character")) {
      // A missing value is reported ahead of a repetition, and before the empty text could reach
      // read_key_mode as an unknown mode.
      if (!error.empty()) return error;
      if (keys_seen) return "--keys may be given only once";
      keys_seen = true;
      const std::string why = read_key_mode(value, options.keys);
      if (!why.empty()) return why;
      continue;
    }
    if (read_value_option("--scale", argc, argv, i, value, error, "--scale needs whole or sharp")) {
      if (!error.empty()) return error;
      if (scale_seen) return "--scale may be given only once";
      scale_seen = true;
      const std::string why = read_scaling(value, options.scaling);
      if (!why.empty()) return why;
      continue;
    }
    const ValueOption* option = nullptr;
    for (const ValueOption& candidate : kValueOptions) {
      // A candidate that doesn't match leaves `i`, `value` and `error` untouched, so the next one
      // starts afresh.
      if (read_value_option(candidate.name, argc, argv, i, value, error, candidate.without_value)) {
        option = &candidate;
        break;
      }
    }
    // A lone "-" counts as an unknown option too. The check for an empty argument sends "" on to
    // the next message instead.
    if (option == nullptr && !argument.empty() && argument[0] == '-') {
      return "unknown option " + quoted(argument);
    }
    if (option == nullptr) {
      return "unexpected argument " + quoted(argument) + " (the calendar takes no files)";
    }
    if (!error.empty()) return error;
    std::string& kept = options.*(option->value);
    // No flag is needed here: empty values were turned away just above, so a path that isn't empty
    // can only come from an earlier use of the same option.
    if (!kept.empty()) return std::string(option->name) + " may be given only once";
    kept = value;
  }
  return "";
}

}  // namespace hosts::sdl
