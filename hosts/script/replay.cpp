#include "hosts/script/replay.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "pc/kept_file.h"
#include "pc/machine.h"
#include "pc/standard_streams.h"
#include "hosts/kept_text_file.h"
#include "hosts/quoted.h"
#include "hosts/script/script.h"
#include "hosts/script/host.h"

namespace hosts::script {

namespace {

constexpr int kStatusBadScript = 2;
constexpr int kStatusScriptEnded = 3;

constexpr const char* kSummary =
    "Runs the program headless on a virtual clock, with the input that SCRIPT\n"
    "gives at the script's times. The clock advances 1 ms on every mouse read and\n"
    "by the asked time on every delay. One command a line; # starts a comment.\n"
    "\n"
    "  wait MS                   let MS milliseconds of the clock pass (at most a day)\n"
    "  move X Y                  the pointer to screen pixel (X, Y)\n"
    "  down|up|click BUTTON      left, right or middle; click is down, wait 30, up, wait 30\n"
    "  key NAME                  one key, then wait 50; shift+NAME, lshift+NAME, rshift+NAME\n"
    "  type TEXT                 the rest of the line, key by key on a US layout\n"
    "  hold|release lshift|rshift\n"
    "  press|release NAME        one key down (again: a repeat while held) or up, no wait\n"
    "  capslock on|off\n"
    "  shot FILE                 the screen as an indexed PNG\n"
    "  close                     the user closes the window\n"
    "  nodisplay                 first command only: no display can be opened\n"
    "\n"
    "  --notes FILE              before SCRIPT: keep the day pages in the notes book FILE\n"
    "\n"
    "Exit status: the program's own; 3 when the script ends while the program\n"
    "still runs; 2 for a script that cannot be read or has a bad line.\n";

std::string program_name(int argc, char** argv) {
  if (argc < 1 || argv[0] == nullptr) return "replay";
  const char* slash = std::strrchr(argv[0], '/');
  return escaped(slash ? slash + 1 : argv[0]);
}

// Ends the process from inside the program, with what it printed so far
// passed on.
[[noreturn]] void stop(const std::string& name, const std::string& message, int status) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", name.c_str(), message.c_str());
  std::exit(status);
}

// Opens the script for reading, or says why it cannot be read. Only a
// regular file will do: the script is read twice, once to check it and
// once as the clock runs, and a FIFO or a device would block or never end.
std::string open_script(const std::string& path, std::unique_ptr<std::ifstream>& in) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return std::strerror(errno);
  if (S_ISDIR(status.st_mode)) return std::strerror(EISDIR);
  if (!S_ISREG(status.st_mode)) return "not a regular file";
  in = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*in) return std::strerror(errno);
  return "";
}

// Takes "--notes FILE" off the front of the arguments and returns FILE;
// null when they do not start with it. The runner's name moves along, so
// the rest reads the arguments as if the option had not been there.
const char* take_notes_option(int& argc, char**& argv) {
  if (argc < 3 || std::strcmp(argv[1], "--notes") != 0) return nullptr;
  const char* path = argv[2];
  argv[2] = argv[0];
  argv += 2;
  argc -= 2;
  return path;
}

}  // namespace

int replay_main(int argc, char** argv, int (*program)()) {
  // Before the script is opened, which would otherwise take the number of
  // a closed standard stream.
  pc::prepare_standard_streams();
  const char* notes_path = take_notes_option(argc, argv);
  const std::string name = program_name(argc, argv);
  const std::string usage = "usage: " + name + " SCRIPT\n";
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(usage.c_str(), stdout);
    std::fputs(kSummary, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("veldrin-replay %s\n", VELDRIN_VERSION);
    return 0;
  }
  if (argc != 2 || (argv[1][0] == '-' && argv[1][1] != '\0')) {
    std::fputs(usage.c_str(), stderr);
    return kStatusBadScript;
  }
  const std::string script_path = argv[1];
  const std::string shown_path = escaped(script_path);
  std::unique_ptr<std::ifstream> in;
  const std::string unreadable = open_script(script_path, in);
  if (!unreadable.empty()) {
    std::fprintf(stderr, "%s: cannot read %s: %s\n", name.c_str(), shown_path.c_str(),
                 unreadable.c_str());
    return kStatusBadScript;
  }
  ScriptSummary summary;
  std::string error;
  if (!check_script(*in, summary, error)) {
    std::fprintf(stderr, "%s: %s: %s\n", name.c_str(), shown_path.c_str(), error.c_str());
    return kStatusBadScript;
  }

  KeptTextFile notes_book;
  if (notes_path != nullptr) {
    const std::string why = notes_book.open(notes_path);
    if (!why.empty()) {
      std::fprintf(stderr, "%s: cannot keep notes in %s: %s\n", name.c_str(),
                   notes_book.name().c_str(), why.c_str());
      return kStatusBadScript;
    }
    pc::attach_kept_file(&notes_book);
  }
  ScriptHost host(
      std::move(in), summary,
      [&] { stop(name, "the script ended while the program was still running", kStatusScriptEnded); },
      [&](const std::string& failure) {
        stop(name, shown_path + ": " + failure, kStatusBadScript);
      });
  const int status = pc::run_program(host, program);
  pc::attach_kept_file(nullptr);
  std::fflush(stdout);
  return status;
}

}  // namespace hosts::script
