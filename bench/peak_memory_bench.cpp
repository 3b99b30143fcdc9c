// Peak resident memory of the calendar over a whole journey (the month
// list, a month, a day page typed into and closed, the right click that
// ends it): in the window, read from the process's VmHWM just before the
// last click, and in the replay runner, from the kernel's account of the
// finished child (ru_maxrss). Counters in megabytes.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/calendar_steps.h"
#include "tests/hosts/sdl/program_window.h"
#include "tests/hosts/sdl/x_session.h"

namespace {

using window_testing::ProgramWindow;

// VmHWM of a running process, in kilobytes.
double peak_kilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string field;
  while (status >> field) {
    if (field == "VmHWM:") {
      double kilobytes = 0;
      status >> kilobytes;
      return kilobytes;
    }
  }
  return -1;
}

void BM_PeakMemoryWindowJourney(benchmark::State& state) {
  for (auto _ : state) {
    ProgramWindow calendar({VELDRIN}, ProgramWindow::Options{});
    if (!calendar.ok() || !bench::open_day_page(calendar) ||
        !calendar.keys({"h", "e", "l", "l", "o", "Escape"}) || !calendar.output_holds("hello")) {
      return state.SkipWithError("the journey did not run");
    }
    const double kilobytes = peak_kilobytes(calendar.process().pid());
    calendar.move_to(600, 460);
    calendar.click(3);
    calendar.process().wait_for_exit();
    state.counters["peak_rss_mb"] = kilobytes / 1024;
  }
}

constexpr const char* kJourneyScript =
    "move 140 30\nclick left\nwait 100\nmove 125 52\nwait 50\nclick left\nwait 300\n"
    "move 344 142\nclick left\nwait 500\ntype hello\nkey esc\nwait 800\n"
    "move 600 460\nclick right\nwait 200\n";

void BM_PeakMemoryReplayJourney(benchmark::State& state) {
  const std::string folder = window_testing::make_temp_folder("veldrin-rss");
  const std::string script = folder + "/journey.txt";
  std::ofstream(script) << kJourneyScript;
  for (auto _ : state) {
    const pid_t child = fork();
    if (child == 0) {
      const int null_fd = open("/dev/null", O_WRONLY);
      dup2(null_fd, STDOUT_FILENO);
      execl(VELDRIN_REPLAY, VELDRIN_REPLAY, script.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      state.SkipWithError("the replay did not end with status 0");
      break;
    }
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024;
  }
  std::filesystem::remove_all(folder);
}

BENCHMARK(BM_PeakMemoryWindowJourney)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_PeakMemoryReplayJourney)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
