// How fast the replay runner's clock runs: `veldrin-replay` in a child
// process on a script that lets an hour of the clock pass while the
// calendar idles in its event loop, and while it blinks the cursor on a day
// page. Each case also runs its script without the hour and divides the
// hour by the difference in wall time, so that the figure is the clock's
// alone, without the runner's start and the journey to the day page (a
// few milliseconds, over a third of the blinking case's whole run). While
// the program idles it reads the mouse once per millisecond of the clock,
// so virtual_ms_per_s (milliseconds of the clock per second of wall time)
// is there the cost of one read through the machine and the script host;
// on the day page most of the clock passes in the editor's blink delays.
// A third case replays a long script without a display whose wait for a
// key used to scan the rest of the script on every millisecond
// (script_lines_per_s).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/three_runs.h"
#include "tests/support/replay_run.h"

namespace {

constexpr unsigned long kHourMs = 3600000;

// The 5th of January's note button, as the journeys press it.
constexpr const char* kOpenADayPage =
    "move 140 30\nclick left\nmove 60 51\nclick left\nwait 200\nmove 134 192\nclick left\n";

// The wall seconds of one run of `script`, or a negative number (and the
// benchmark skipped) when the run ends with another status than expected.
double timed_replay(benchmark::State& state, const std::string& script, int expected_status) {
  const auto start = std::chrono::steady_clock::now();
  const testing_support::ReplayResult result = testing_support::run_script(VELDRIN_REPLAY, script);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  if (result.status != expected_status) {
    state.SkipWithError(("veldrin-replay ended with status " + std::to_string(result.status) +
                         ": " + result.err).c_str());
    return -1;
  }
  return elapsed.count();
}

// The clock's hour between `before` and `after`, timed as the difference
// between the script with it and without it.
void replay_an_hour(benchmark::State& state, const std::string& before, const std::string& after) {
  const std::string with_hour = before + "wait " + std::to_string(kHourMs) + "\n" + after;
  const std::string without = before + after;
  double hour_seconds = 0;
  for (auto _ : state) {
    const double with_seconds = timed_replay(state, with_hour, 0);
    const double without_seconds = timed_replay(state, without, 0);
    if (with_seconds < 0 || without_seconds < 0) return;
    state.SetIterationTime(with_seconds - without_seconds);
    hour_seconds += with_seconds - without_seconds;
  }
  state.counters["virtual_ms_per_s"] =
      static_cast<double>(kHourMs) * static_cast<double>(state.iterations()) / hour_seconds;
}

void BM_ReplayIdleInTheEventLoop(benchmark::State& state) {
  replay_an_hour(state, "wait 20\n", "click right\n");
}
BENCHMARK(BM_ReplayIdleInTheEventLoop)
    ->Apply(bench::three_repetitions_with_min_and_max)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ReplayBlinkingOnADayPage(benchmark::State& state) {
  replay_an_hour(state, std::string("wait 20\n") + kOpenADayPage,
                 "key esc\nwait 100\nclick right\n");
}
BENCHMARK(BM_ReplayBlinkingOnADayPage)
    ->Apply(bench::three_repetitions_with_min_and_max)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The program without a display prints its error and waits for one key.
// The script's lines: nodisplay, a wait, the moves and the key.
constexpr int kMoves = 100000;
constexpr double kLongScriptLines = kMoves + 3;

void BM_ReplayLongScriptWithoutADisplay(benchmark::State& state) {
  std::string script = "nodisplay\nwait 100000\n";
  for (int i = 0; i < kMoves; ++i) script += "move 1 1\n";
  script += "key a\n";
  double total_seconds = 0;
  for (auto _ : state) {
    const double seconds = timed_replay(state, script, 1);
    if (seconds < 0) return;
    state.SetIterationTime(seconds);
    total_seconds += seconds;
  }
  state.counters["script_lines_per_s"] =
      kLongScriptLines * static_cast<double>(state.iterations()) / total_seconds;
}
BENCHMARK(BM_ReplayLongScriptWithoutADisplay)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
