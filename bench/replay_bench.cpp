// How fast the replay runner's clock runs: `veldrin-replay` in a child
// process on a script that lets an hour of the clock pass while the
// calendar idles in its event loop, and while it blinks the cursor on a day
// page. The program reads the mouse once per millisecond of the clock, so
// the figure (virtual_ms_per_s: milliseconds of the clock per second of
// wall time) is the cost of one read through the machine and the script
// host. A third case replays a long script without a display whose wait
// for a key used to scan the rest of the script on every millisecond.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "tests/support/replay_run.h"

namespace {

constexpr unsigned long kHourMs = 3600000;

// The 5th of January's note button, as the journeys press it.
constexpr const char* kOpenADayPage =
    "move 140 30\nclick left\nmove 60 51\nclick left\nwait 200\nmove 134 192\nclick left\n";

// Times whole runs of the script; false (and the benchmark skipped) when a
// run ends with another status than the one expected.
bool time_replays(benchmark::State& state, const std::string& script, int expected_status) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const testing_support::ReplayResult result =
        testing_support::run_script(VELDRIN_REPLAY, script);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(elapsed.count());
    if (result.status != expected_status) {
      state.SkipWithError(("veldrin-replay ended with status " + std::to_string(result.status) +
                           ": " + result.err).c_str());
      return false;
    }
  }
  return true;
}

void replay(benchmark::State& state, const std::string& script, unsigned long clock_ms) {
  if (!time_replays(state, script, 0)) return;
  state.counters["virtual_ms_per_s"] =
      benchmark::Counter(static_cast<double>(clock_ms), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ReplayIdleInTheEventLoop(benchmark::State& state) {
  replay(state, "wait 20\nwait " + std::to_string(kHourMs) + "\nclick right\n", kHourMs);
}
BENCHMARK(BM_ReplayIdleInTheEventLoop)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReplayBlinkingOnADayPage(benchmark::State& state) {
  replay(state,
         std::string("wait 20\n") + kOpenADayPage + "wait " + std::to_string(kHourMs) +
             "\nkey esc\nwait 100\nclick right\n",
         kHourMs);
}
BENCHMARK(BM_ReplayBlinkingOnADayPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// The program without a display prints its error and waits for one key.
void BM_ReplayLongScriptWithoutADisplay(benchmark::State& state) {
  std::string script = "nodisplay\nwait 100000\n";
  for (int i = 0; i < 100000; ++i) script += "move 1 1\n";
  script += "key a\n";
  if (!time_replays(state, script, 1)) return;
  state.counters["script_lines_per_s"] =
      benchmark::Counter(100003, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReplayLongScriptWithoutADisplay)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
