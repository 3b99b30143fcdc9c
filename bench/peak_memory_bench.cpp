// Peak resident memory of the calendar over a whole journey (the month
// list, a month, a day page typed into and closed, the right click that
// ends it): in the window, read from the process's VmHWM just before the
// last click, and in the replay runner, from its VmHWM as it exits.
// Counters in megabytes.
#include <benchmark/benchmark.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>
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

// The replay runner's VmHWM in kilobytes, read while the kernel holds it
// at its exit (ptrace's exit stop), or a negative number when it did not
// end with status 0. The finished child's ru_maxrss would not do: it keeps
// the resident size the child had before its exec, the copy of this
// benchmark's own memory that fork made, which grows over a run of all
// the benchmarks.
double replay_peak_kilobytes(const std::string& script) {
  const pid_t child = fork();
  if (child == 0) {
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    const int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, STDOUT_FILENO);
    execl(VELDRIN_REPLAY, VELDRIN_REPLAY, script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (child < 0) return -1;
  int status = 0;
  // A traced child stops with SIGTRAP once its exec has succeeded.
  if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) return -1;
  ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
  double kilobytes = -1;
  int signal_to_pass = 0;
  for (;;) {
    ptrace(PTRACE_CONT, child, nullptr, signal_to_pass);
    if (waitpid(child, &status, 0) != child) return -1;
    if (WIFEXITED(status) || WIFSIGNALED(status)) break;
    const bool exiting = status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8));
    if (exiting) kilobytes = peak_kilobytes(child);
    signal_to_pass = exiting ? 0 : WSTOPSIG(status);
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? kilobytes : -1;
}

void BM_PeakMemoryReplayJourney(benchmark::State& state) {
  const std::string folder = window_testing::make_temp_folder("veldrin-rss");
  const std::string script = folder + "/journey.txt";
  std::ofstream(script) << kJourneyScript;
  for (auto _ : state) {
    const double kilobytes = replay_peak_kilobytes(script);
    if (kilobytes < 0) {
      state.SkipWithError("the replay did not end with status 0");
      break;
    }
    state.counters["peak_rss_mb"] = kilobytes / 1024;
  }
  std::filesystem::remove_all(folder);
}

BENCHMARK(BM_PeakMemoryWindowJourney)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_PeakMemoryReplayJourney)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
