// Input to picture on the real window under Xvfb, the calendar beside the
// floor program (floor_window.cpp) in the same run: XTest sends one event,
// then the root window is read back a pixel at a time until the picture
// that answers it shows (answering_window.h). Before each event the
// program is left alone for a few milliseconds, so that it is idle, as
// between a user's movements.
//
// Counters, in milliseconds over the run's events: calendar_* and floor_*
// as median, p99 and max, and p99_over_floor, the calendar's p99 over the
// floor's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/answering_window.h"
#include "bench/three_runs.h"

namespace {

using bench::AnsweringWindow;
using bench::Events;
using bench::Program;

constexpr int kEvents = 250;
constexpr int kScale = 2;
constexpr auto kIdleBeforeEvent = std::chrono::milliseconds(4);

// The milliseconds to each answer; empty when the window did not come up
// or an answer did not show.
std::vector<double> answers(Program program, Events events) {
  AnsweringWindow window(program, events, kScale);
  if (!window.ok()) return {};
  return window.send_events(kEvents, kIdleBeforeEvent);
}

void measure(benchmark::State& state, Events events) {
  for (auto _ : state) {
    const std::vector<double> calendar = answers(Program::Calendar, events);
    if (calendar.empty()) {
      state.SkipWithError("an answer of the calendar did not show");
      return;
    }
    const std::vector<double> floor = answers(Program::Floor, events);
    if (floor.empty()) {
      state.SkipWithError("an answer of the floor did not show");
      return;
    }
    const bench::Spread c = bench::spread_of(calendar);
    const bench::Spread f = bench::spread_of(floor);
    state.counters["calendar_median_ms"] = c.median;
    state.counters["calendar_p99_ms"] = c.p99;
    state.counters["calendar_max_ms"] = c.max;
    state.counters["floor_median_ms"] = f.median;
    state.counters["floor_p99_ms"] = f.p99;
    state.counters["floor_max_ms"] = f.max;
    state.counters["p99_over_floor"] = c.p99 / f.p99;
  }
}

void BM_PointerMoveToHighlight(benchmark::State& state) { measure(state, Events::PointerMoves); }
void BM_KeyToGlyph(benchmark::State& state) { measure(state, Events::Keys); }

BENCHMARK(BM_PointerMoveToHighlight)
    ->Apply(bench::three_runs_with_min_and_max)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_KeyToGlyph)
    ->Apply(bench::three_runs_with_min_and_max)
    ->Unit(benchmark::kSecond);

}  // namespace
