#include "hosts/sdl/options.h"

#include "hosts/quoted.h"

namespace hosts::sdl {

namespace {

// An option that takes a FILE, as "--name FILE" or "--name=FILE", once.
struct FileOption {
  const char* name;
  std::string WindowOptions::*path;
  const char* without_file;  // what the message says when FILE is missing
};

constexpr FileOption kFileOptions[] = {
    {"--record", &WindowOptions::record_path, "--record needs a FILE to record to"},
    {"--notes", &WindowOptions::notes_path, "--notes needs a FILE to keep the notes in"},
};

// The option of kFileOptions that `argument` is, taking its FILE from the
// argument or the next one; null when it is none of them. `error` says
// what is wrong with it, if anything.
const FileOption* read_file_option(int argc, const char* const* argv, int& i,
                                   std::string& file, std::string& error) {
  const std::string argument = argv[i];
  for (const FileOption& option : kFileOptions) {
    const std::string name = option.name;
    if (argument == name) {
      if (i + 1 < argc) file = argv[++i];
    } else if (argument.rfind(name + "=", 0) == 0) {
      file = argument.substr(name.size() + 1);
    } else {
      continue;
    }
    if (file.empty()) error = option.without_file;
    return &option;
  }
  return nullptr;
}

// "--scale MODE" or "--scale=MODE", MODE whole or sharp. False when
// `argument` is not --scale; `error` says what is wrong with it, if anything.
bool read_scale_option(int argc, const char* const* argv, int& i, Scaling& scaling,
                       std::string& error) {
  const std::string argument = argv[i];
  std::string mode;
  if (argument == "--scale") {
    if (i + 1 < argc) mode = argv[++i];
  } else if (argument.rfind("--scale=", 0) == 0) {
    mode = argument.substr(std::string("--scale=").size());
  } else {
    return false;
  }
  if (mode == "whole") {
    scaling = Scaling::Whole;
  } else if (mode == "sharp") {
    scaling = Scaling::Sharp;
  } else if (mode.empty()) {
    error = "--scale needs whole or sharp";
  } else {
    error = "--scale takes whole or sharp, not " + quoted(mode);
  }
  return true;
}

}  // namespace

const char* const kWindowHelp =
    "usage: veldrin [--record FILE] [--notes FILE] [--scale=whole]\n"
    "\n"
    "Runs the calendar in a window.\n"
    "\n"
    "  --record FILE   also write the session to FILE (replaced if it exists), as a\n"
    "                  script that veldrin-replay plays back with the same pictures\n"
    "                  and printout\n"
    "  --notes FILE    keep the day pages in FILE, a text file (made if missing):\n"
    "                  a page opens with what it held, and Esc saves it\n"
    "  --scale=whole   scale the picture by whole numbers only; by default\n"
    "                  (--scale=sharp) it grows between them, sharply smoothed,\n"
    "                  when the whole multiple would be under 85% of the largest\n"
    "                  picture that fits\n"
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
    "memory) or a page could not be saved; 2 for a bad command line, a FILE that\n"
    "cannot be created, or a notes book that is in use or cannot be read.\n";

std::string parse_window_options(int argc, const char* const* argv, WindowOptions& options) {
  options = WindowOptions{};
  bool scale_given = false;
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
    std::string file;
    std::string error;
    Scaling scaling = Scaling::Sharp;
    if (read_scale_option(argc, argv, i, scaling, error)) {
      if (!error.empty()) return error;
      if (scale_given) return "--scale may be given only once";
      scale_given = true;
      options.scaling = scaling;
      continue;
    }
    const FileOption* option = read_file_option(argc, argv, i, file, error);
    if (option == nullptr && !argument.empty() && argument[0] == '-') {
      return "unknown option " + quoted(argument);
    }
    if (option == nullptr) {
      return "unexpected argument " + quoted(argument) + " (the calendar takes no files)";
    }
    if (!error.empty()) return error;
    std::string& path = options.*(option->path);
    if (!path.empty()) return std::string(option->name) + " may be given only once";
    path = file;
  }
  return "";
}

}  // namespace hosts::sdl
