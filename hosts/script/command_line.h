// The replay runner: `NAME SCRIPT` runs `program` on the script host, with
// SCRIPT a file, a pipe, or - for standard input; `--help` (`-h`) and
// `--version` answer as veldrin's do. The program's standard output passes
// through; the runner's messages go to standard error. Returns the
// program's status, 3 when the script ends first, 2 for a bad command line
// or a script that cannot be read or has a bad line.
#pragma once

namespace hosts::script {

int replay_main(int argc, char** argv, int (*program)());

}  // namespace hosts::script
