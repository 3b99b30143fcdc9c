// The probe in the window: with --renderer (and then --scale=whole, if
// given) the host always scales the picture with its renderer, as on
// high-DPI displays, and takes keys by position; otherwise veldrin's own
// command line, so --record, --keys and --scale work as for the calendar.
#include <string>

#include "hosts/sdl/host.h"
#include "hosts/sdl/window_main.h"
#include "pc/machine.h"
#include "tests/hosts/sdl/probe_program.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--renderer") {
    const bool whole = argc > 2 && std::string(argv[2]) == "--scale=whole";
    hosts::sdl::SdlHost host(hosts::sdl::SdlHost::Presentation::Renderer, {},
                             pc::KeyMode::Position,
                             whole ? hosts::Scaling::Whole : hosts::Scaling::Sharp);
    return pc::run_program(host, probe_program);
  }
  return hosts::sdl::window_main(argc, argv, probe_program);
}
