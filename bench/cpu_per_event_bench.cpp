// The window's work per input event, the calendar beside the floor program
// (floor_window.cpp), with the picture at 2 and 4 times the screen's size:
// the events and answers of the latency figures (answering_window.h),
// pointer moves between two items of the open month list and keys typed on
// a day page, each sent once the previous one's answer has shown and the
// program has idled 4 ms. Both programs run at once, each on an Xvfb of its
// own, and take turns event by event, so that a change in the machine's
// load falls on both alike. The processor time of all a program's threads
// over its events (scheduled.h, in nanoseconds) is divided by their
// number; it holds whatever else the program does meanwhile: a key's
// release, and on the day page the cursor's blinks.
//
// Counters, in microseconds per event: calendar_cpu_us_per_event,
// floor_cpu_us_per_event, and cpu_over_floor, the one over the other.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/answering_window.h"
#include "bench/scheduled.h"
#include "bench/three_runs.h"

namespace {

using bench::AnsweringWindow;
using bench::Events;
using bench::Program;

constexpr int kEvents = 250;
constexpr auto kIdleBeforeEvent = std::chrono::milliseconds(4);

double cpu_us_since(const bench::Scheduled& before, pid_t pid) {
  return (bench::scheduled(pid).cpu_seconds - before.cpu_seconds) * 1e6 / kEvents;
}

void measure(benchmark::State& state, Events events) {
  const int scale = static_cast<int>(state.range(0));
  for (auto _ : state) {
    AnsweringWindow calendar(Program::Calendar, events, scale);
    if (!calendar.ok()) return state.SkipWithError("the calendar's window did not come up");
    AnsweringWindow floor(Program::Floor, events, scale);
    if (!floor.ok()) return state.SkipWithError("the floor's window did not come up");
    const bench::Scheduled calendar_before = bench::scheduled(calendar.pid());
    const bench::Scheduled floor_before = bench::scheduled(floor.pid());
    for (int i = 0; i < kEvents; ++i) {
      if (calendar.send(i, kIdleBeforeEvent) < 0) {
        return state.SkipWithError("an answer of the calendar did not show");
      }
      if (floor.send(i, kIdleBeforeEvent) < 0) {
        return state.SkipWithError("an answer of the floor did not show");
      }
    }
    const double calendar_us = cpu_us_since(calendar_before, calendar.pid());
    const double floor_us = cpu_us_since(floor_before, floor.pid());
    state.counters["calendar_cpu_us_per_event"] = calendar_us;
    state.counters["floor_cpu_us_per_event"] = floor_us;
    state.counters["cpu_over_floor"] = calendar_us / floor_us;
  }
}

void BM_CpuPerPointerMove(benchmark::State& state) { measure(state, Events::PointerMoves); }
void BM_CpuPerKey(benchmark::State& state) { measure(state, Events::Keys); }

BENCHMARK(BM_CpuPerPointerMove)
    ->ArgName("scale")
    ->Arg(2)
    ->Arg(4)
    ->Apply(bench::three_runs_with_min_and_max)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_CpuPerKey)
    ->ArgName("scale")
    ->Arg(2)
    ->Arg(4)
    ->Apply(bench::three_runs_with_min_and_max)
    ->Unit(benchmark::kSecond);

}  // namespace
