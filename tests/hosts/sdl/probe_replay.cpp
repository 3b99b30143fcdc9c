// The probe in the replay runner: veldrin-replay's main with the probe as
// its program.
#include "hosts/script/command_line.h"
#include "tests/hosts/sdl/probe_program.h"

int main(int argc, char** argv) { return hosts::script::replay_main(argc, argv, probe_program); }
