// Input to picture on the real window under Xvfb, the calendar beside the
// floor program (floor_window.cpp) in the same run: XTest sends one event,
// then the root window is read back a pixel at a time until the picture
// that answers it shows. Before each event the program is left alone for a
// few milliseconds, so that it is idle, as between a user's movements.
//
// Counters, in milliseconds over the run's events: calendar_* and floor_*
// as median, p99 and max, and p99_over_floor, the calendar's p99 over the
// floor's.
#include <X11/keysym.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/calendar_steps.h"
#include "bench/three_runs.h"
#include "bench/x_driver.h"
#include "tests/hosts/sdl/program_window.h"

namespace {

using window_testing::palette_rgb;
using window_testing::ProgramWindow;

constexpr int kEvents = 250;
constexpr auto kIdleBeforeEvent = std::chrono::milliseconds(4);
constexpr uint32_t kYellow = 0xFFFF55;
constexpr uint32_t kWhite = 0xFFFFFF;

// One event's send, the screen pixel and colour that answer it, and what
// follows once it has (a key's release).
struct Answer {
  std::function<void()> send;
  int screen_x;
  int screen_y;
  uint32_t rgb;
  std::function<void()> after = [] {};
};

// Times `events` answers, one after the other; empty when one did not come.
std::vector<double> time_answers(ProgramWindow& window, bench::XDriver& x, int events,
                                 const std::function<Answer(int)>& answer_to) {
  std::vector<double> samples;
  for (int i = 0; i < events; ++i) {
    const Answer answer = answer_to(i);
    int root_x = 0, root_y = 0;
    bench::root_point(window, answer.screen_x, answer.screen_y, root_x, root_y);
    std::this_thread::sleep_for(kIdleBeforeEvent);
    const double ms = x.time_until_shown(answer.send, root_x, root_y, answer.rgb);
    if (ms < 0) {
      std::fprintf(stderr, "no answer to event %d\n", i);
      return {};
    }
    samples.push_back(ms);
    answer.after();
  }
  return samples;
}

// The floor: a pointer move to the window's left half paints its square
// yellow, to its right half white; the M key yellow, the N key white.
std::vector<double> floor_answers(bool keys) {
  ProgramWindow floor({FLOOR_WINDOW}, ProgramWindow::Options{});
  bench::XDriver x(floor.x().display());
  if (!floor.ok() || !x.ok() || !floor.shows(100, 100, 9)) return {};
  int left_x = 0, right_x = 0, middle_y = 0;
  bench::root_point(floor, 300, 240, left_x, middle_y);
  bench::root_point(floor, 340, 240, right_x, middle_y);
  return time_answers(floor, x, kEvents, [&](int i) {
    const bool first = i % 2 == 0;
    Answer answer{{}, 10, 10, first ? kYellow : kWhite};
    if (keys) {
      const unsigned long key = first ? XK_m : XK_n;
      answer.send = [&x, key] { x.key(key, true); };
      answer.after = [&x, key] { x.key(key, false); };
    } else {
      const int to_x = first ? left_x : right_x;
      answer.send = [&x, to_x, middle_y] { x.move_pointer(to_x, middle_y); };
    }
    return answer;
  });
}

// The month list open, the pointer moving between January and February.
std::vector<double> calendar_pointer_answers() {
  ProgramWindow calendar({VELDRIN}, ProgramWindow::Options{});
  bench::XDriver x(calendar.x().display());
  if (!calendar.ok() || !x.ok() || !bench::open_month_list(calendar)) return {};
  return time_answers(calendar, x, kEvents, [&](int i) {
    const int item_y = i % 2 == 0 ? bench::kFebruaryY : bench::kJanuaryY;
    int root_x = 0, root_y = 0;
    bench::root_point(calendar, bench::kItemPointerX, item_y, root_x, root_y);
    return Answer{[&x, root_x, root_y] { x.move_pointer(root_x, root_y); }, bench::kBarPixelX,
                  item_y, kYellow};
  });
}

// A day page, the M key typed again and again: its glyph has a pixel at
// (3, 3) of its cell, clear of the cursor bar at the cell's left.
std::vector<double> calendar_key_answers() {
  ProgramWindow calendar({VELDRIN}, ProgramWindow::Options{});
  bench::XDriver x(calendar.x().display());
  if (!calendar.ok() || !x.ok() || !bench::open_day_page(calendar)) return {};
  return time_answers(calendar, x, kEvents, [&](int i) {
    const int cell_x = bench::kFirstCellX + bench::kCellWidth * (i % bench::kCellsPerRow);
    const int cell_y = bench::kFirstCellY + bench::kRowHeight * (i / bench::kCellsPerRow);
    return Answer{[&x] { x.key(XK_m, true); }, cell_x + 3, cell_y + 3, palette_rgb(0),
                  [&x] { x.key(XK_m, false); }};
  });
}

void measure(benchmark::State& state, bool keys) {
  for (auto _ : state) {
    const std::vector<double> calendar = keys ? calendar_key_answers() : calendar_pointer_answers();
    if (calendar.empty()) {
      state.SkipWithError("an answer of the calendar did not show");
      return;
    }
    const std::vector<double> floor = floor_answers(keys);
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

void BM_PointerMoveToHighlight(benchmark::State& state) { measure(state, false); }
void BM_KeyToGlyph(benchmark::State& state) { measure(state, true); }

BENCHMARK(BM_PointerMoveToHighlight)
    ->Apply(bench::three_runs_with_min_and_max)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_KeyToGlyph)
    ->Apply(bench::three_runs_with_min_and_max)
    ->Unit(benchmark::kSecond);

}  // namespace
