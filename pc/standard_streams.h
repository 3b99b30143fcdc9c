// The process's standard streams as the run time keeps them for the
// program: descriptors 0, 1 and 2 always open, and the printout on
// standard output watched for writes that fail.
#pragma once

#include <cstdio>

namespace pc {

// check_printout's report, once a write has failed. Never inlined, so
// that the look of check_printout stays a test of one flag.
[[gnu::noinline]] void report_failed_printout();

// Puts /dev/null on whichever of descriptors 0, 1 and 2 is closed, so that
// no file or connection opened later takes its number and receives what
// the program prints (a window's display connection would then block for
// good). A write to a pipe whose reader has gone fails with EPIPE instead
// of ending the process, so that it is reported as below. Call it before
// anything opens a file; run_program does, and a host that opens files
// before run_program calls it first.
void prepare_standard_streams();

// Looks whether a write of standard output has failed. The first time one
// has, says once on standard error that the printout could not be written
// and why; the program goes on running. The machine looks after each
// service the program calls, so right after any printout; inline, since
// that includes every mouse read of a polling loop.
inline void check_printout() {
  if (ferror_unlocked(stdout)) report_failed_printout();
}

// Flushes standard output and looks a last time. True when a write of it
// failed during the run.
bool printout_failed();

}  // namespace pc
