// The replay runner: `NAME SCRIPT` runs `program` on the script host. The
// program's standard output passes through; the runner's messages go to
// standard error. Returns the program's status, 3 when the script ends
// first, 2 for a script that cannot be read or has a bad line.
#pragma once

namespace hosts::script {

int replay_main(int argc, char** argv, int (*program)());

}  // namespace hosts::script
