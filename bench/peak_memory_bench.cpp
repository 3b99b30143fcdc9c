// Peak resident memory of the calendar over a whole journey (the month
// list, a month, a day page typed into and closed, the right click that
// ends it): in the window, read from the process's VmHWM just before the
// last click, and in the replay runner, from its VmHWM as it exits.
// Counters in megabytes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/calendar_steps.h"
#include "bench/replay_peak.h"
#include "tests/hosts/sdl/program_window.h"
#include "tests/hosts/sdl/x_session.h"

namespace {

using window_testing::ProgramWindow;

void BM_PeakMemoryWindowJourney(benchmark::State& state) {
  for (auto _ : state) {
    ProgramWindow calendar({VELDRIN}, ProgramWindow::Options{});
    if (!calendar.ok() || !bench::open_day_page(calendar) ||
        !calendar.keys({"h", "e", "l", "l", "o", "Escape"}) || !calendar.output_holds("hello")) {
      return state.SkipWithError("the journey did not run");
    }
    const double kilobytes = bench::peak_kilobytes(calendar.process().pid());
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
    const double kilobytes = bench::replay_peak_kilobytes({script});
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
