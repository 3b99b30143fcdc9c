// What the scheduler has counted for a process, from
// /proc/PID/task/*/schedstat summed over its threads: the time they ran on
// a processor, in nanoseconds, and how many times they were put on one
// (woke up).
#pragma once

#include <sys/types.h>

namespace bench {

struct Scheduled {
  double cpu_seconds = 0;
  double runs = 0;
};

// All zero when the process is gone.
Scheduled scheduled(pid_t pid);

}  // namespace bench
