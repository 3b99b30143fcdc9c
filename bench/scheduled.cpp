/*
 * Walks the process's task folder and sums one schedstat reading per thread, turning nanoseconds
 * into seconds.
 */
#include "bench/scheduled.h"

#include <dirent.h>

#include <fstream>
#include <string>

namespace bench {

Scheduled scheduled(pid_t pid) {
  Scheduled total;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* folder = opendir(tasks.c_str());
  if (folder == nullptr) return total;
  while (const dirent* entry = readdir(folder)) {
    if (entry->d_name[0] == '.') continue;
    // Time on a processor in nanoseconds, time waiting for one, times run.
    std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
    unsigned long long on_cpu_ns = 0, waiting_ns = 0, runs = 0;
    // A thread can end between the listing and this read; its file then yields no numbers and the
    // thread adds nothing.
    if (stat >> on_cpu_ns >> waiting_ns >> runs) {
      total.cpu_seconds += static_cast<double>(on_cpu_ns) / 1e9;
      total.runs += static_cast<double>(runs);
    }
  }
  closedir(folder);
  return total;
}

}  // namespace bench
