// The replay runner's peak resident memory, for the benchmarks that start
// it: read from /proc while the kernel holds the runner at its exit.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace bench {

// VmHWM of a running process, in kilobytes; negative when it cannot be read.
double peak_kilobytes(pid_t pid);

// `veldrin-replay ARGUMENTS...` run to its end, its standard output
// thrown away: its VmHWM in kilobytes, read at its exit stop under ptrace,
// or a negative number when it did not end with status 0. The finished
// child's ru_maxrss would not do: it keeps the resident size the child had
// before its exec, the copy of this benchmark's own memory that fork made,
// which grows over a run of all the benchmarks.
double replay_peak_kilobytes(const std::vector<std::string>& arguments);

}  // namespace bench
