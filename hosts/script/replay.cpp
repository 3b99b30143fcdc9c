#include "hosts/script/replay.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>

#include "pc/machine.h"
#include "hosts/script/script.h"
#include "hosts/script/script_host.h"

namespace pc {

namespace {

constexpr int kStatusBadScript = 2;
constexpr int kStatusScriptEnded = 3;

std::string program_name(int argc, char** argv) {
  if (argc < 1 || argv[0] == nullptr) return "replay";
  const char* slash = std::strrchr(argv[0], '/');
  return slash ? slash + 1 : argv[0];
}

// Ends the process from inside the program, with what it printed so far
// passed on.
[[noreturn]] void stop(const std::string& name, const std::string& message, int status) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", name.c_str(), message.c_str());
  std::exit(status);
}

}  // namespace

int replay_main(int argc, char** argv, int (*program)()) {
  const std::string name = program_name(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SCRIPT\n", name.c_str());
    return kStatusBadScript;
  }
  const std::string script_path = argv[1];
  std::ifstream in(script_path);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read %s: %s\n", name.c_str(), script_path.c_str(),
                 std::strerror(errno));
    return kStatusBadScript;
  }
  Script script;
  std::string error;
  if (!parse_script(in, script, error)) {
    std::fprintf(stderr, "%s: %s: %s\n", name.c_str(), script_path.c_str(), error.c_str());
    return kStatusBadScript;
  }

  ScriptHost host(
      std::move(script),
      [&] { stop(name, "the script ended while the program was still running", kStatusScriptEnded); },
      [&](const std::string& failure) {
        stop(name, script_path + ": " + failure, kStatusBadScript);
      });
  const int status = run_program(host, program);
  std::fflush(stdout);
  return status;
}

}  // namespace pc
