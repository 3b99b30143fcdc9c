// Whole replays of the calendar in this process: any bytes that make a good
// script run the program on the script host. `close` follows the script's
// last line, so that every run ends as a user's would, and every `shot`
// writes one scratch file in the current folder, removed after the run.
// Skipped: bad scripts, `nodisplay` (the program then ends the process)
// and scripts whose clock passes a minute, to keep each run short.
//
// The program's own variables live for the whole process, so each run
// starts where the one before ended, as if its entry were called again; a
// finding is confirmed by replaying its input with veldrin-replay.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/veldrin.h"
#include "hosts/script/grammar.h"
#include "hosts/script/script.h"
#include "hosts/script/host.h"
#include "pc/machine.h"

namespace {

constexpr std::uint64_t kLongestRunMs = 60000;

// The script host's clock passed the grace after `close`: the program did
// not end when the user closed its window.
struct ProgramKeptRunning {};

std::string scratch_shot_name;

// The script with every `shot` writing the scratch file, and `close` after
// its last line.
std::string as_run(const std::string& text) {
  std::istringstream in(text);
  std::string out;
  std::string line;
  while (std::getline(in, line)) {
    std::optional<hosts::script::ScriptCommand> command;
    hosts::script::parse_line(line, command);
    if (command && command->kind == hosts::script::ScriptCommand::Kind::Shot) {
      out += "shot " + scratch_shot_name + "\n";
    } else {
      out += line + "\n";
    }
  }
  return out + "close\n";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A shot is a plain name in the current folder; one of its own for each
  // fuzzing process.
  scratch_shot_name = "veldrin-replay-fuzz-" + std::to_string(getpid()) + ".png";
  // What the program prints is of no interest here.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    std::istringstream in(text);
    hosts::script::ScriptSummary summary;
    std::string error;
    if (!hosts::script::check_script(in, summary, error) || summary.no_display ||
        summary.end_ms > kLongestRunMs) {
      return 0;
    }
  }

  auto script = std::make_unique<std::istringstream>(as_run(text));
  hosts::script::ScriptSummary summary;
  std::string error;
  if (!hosts::script::check_script(*script, summary, error)) __builtin_trap();
  pc::reset_machine();
  pc::ask_year(summary.year);
  hosts::script::ScriptHost host(
      std::move(script), summary, [] { throw ProgramKeptRunning{}; },
      [](const std::string& failure) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        __builtin_trap();
      });
  try {
    pc::run_program(host, veldrin_main);
  } catch (const ProgramKeptRunning&) {
    std::fprintf(stderr, "the program kept running after close\n");
    __builtin_trap();
  }
  pc::reset_machine();
  unlink(scratch_shot_name.c_str());
  return 0;
}
