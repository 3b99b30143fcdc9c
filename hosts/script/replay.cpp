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

#include "pc/machine.h"
#include "pc/standard_streams.h"
#include "hosts/quoted.h"
#include "hosts/screenshot.h"
#include "hosts/script/grammar.h"
#include "hosts/script/script.h"
#include "hosts/script/host.h"

namespace hosts::script {

namespace {

constexpr int kStatusBadScript = 2;
constexpr int kStatusScriptEnded = 3;

constexpr const char* kDescription =
    "Runs the program headless on a virtual clock, with the input that SCRIPT\n"
    "gives at the script's times. The clock advances 1 ms on every mouse read and\n"
    "by the asked time on every delay. One command a line; # starts a comment.\n"
    "\n";

constexpr const char* kExitStatus =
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
std::string open_script(const std::string& path, std::unique_ptr<std::ifstream>& in,
                        struct stat& status) {
  if (stat(path.c_str(), &status) != 0) return std::strerror(errno);
  if (S_ISDIR(status.st_mode)) return std::strerror(EISDIR);
  if (!S_ISREG(status.st_mode)) return "not a regular file";
  in = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*in) return std::strerror(errno);
  return "";
}

}  // namespace

int replay_main(int argc, char** argv, int (*program)()) {
  // Before the script is opened, which would otherwise take the number of
  // a closed standard stream.
  pc::prepare_standard_streams();
  const std::string name = program_name(argc, argv);
  const std::string usage = "usage: " + name + " SCRIPT\n";
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(usage.c_str(), stdout);
    std::fputs(kDescription, stdout);
    std::fputs(commands_help().c_str(), stdout);
    std::fputs(kExitStatus, stdout);
    return 0;
  }
  if (argc != 2 || (argv[1][0] == '-' && argv[1][1] != '\0')) {
    std::fputs(usage.c_str(), stderr);
    return kStatusBadScript;
  }
  const std::string script_path = argv[1];
  const std::string shown_path = escaped(script_path);
  std::unique_ptr<std::ifstream> in;
  struct stat script_status {};
  const std::string unreadable = open_script(script_path, in, script_status);
  if (!unreadable.empty()) {
    std::fprintf(stderr, "%s: cannot read %s: %s\n", name.c_str(), shown_path.c_str(),
                 unreadable.c_str());
    return kStatusBadScript;
  }
  ScriptSummary summary;
  std::string error;
  // Every shot is checked before the program starts, so that a script
  // whose shot would be refused runs nothing at all.
  const auto check_shot = [&](const std::string& name) -> std::string {
    struct stat status {};
    if (lstat(name.c_str(), &status) == 0 && status.st_dev == script_status.st_dev &&
        status.st_ino == script_status.st_ino) {
      return "cannot write " + quoted(name) + ": it is the script being replayed";
    }
    return screenshot_refusal(name);
  };
  if (!check_script(*in, summary, error, check_shot)) {
    std::fprintf(stderr, "%s: %s: %s\n", name.c_str(), shown_path.c_str(), error.c_str());
    return kStatusBadScript;
  }
  // The recorder writes whole lines only, so the last one lacks its line
  // end only when the file lost its tail: its last command may be another.
  if (summary.cut_line != 0) {
    std::fprintf(stderr,
                 "%s: %s: line %llu has no line end, so the file was cut short; "
                 "replaying what it holds\n",
                 name.c_str(), shown_path.c_str(),
                 static_cast<unsigned long long>(summary.cut_line));
  }

  ScriptHost host(
      std::move(in), summary,
      [&] { stop(name, "the script ended while the program was still running", kStatusScriptEnded); },
      [&](const std::string& failure) {
        stop(name, shown_path + ": " + failure, kStatusBadScript);
      });
  const int status = pc::run_program(host, program);
  std::fflush(stdout);
  return status;
}

}  // namespace hosts::script
