// From exec to the first complete picture, the calendar beside the floor
// program, each started ten times on one Xvfb: the clock starts before the
// process is made and stops at the first reading of the root window that
// shows the window with its whole first picture (for the calendar, the
// desktop, the application area, the title box and the drop button; for
// the floor, its colour in two places). Counters in milliseconds: median,
// min and max for each, and median_over_floor.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/x_driver.h"
#include "tests/hosts/sdl/program_window.h"
#include "tests/hosts/sdl/x_session.h"

namespace {

using Clock = std::chrono::steady_clock;
using window_testing::palette_rgb;
using window_testing::PictureInWindow;
using window_testing::Process;
using window_testing::Xvfb;

constexpr int kStarts = 10;

struct Expected {
  int screen_x;
  int screen_y;
  uint32_t rgb;
};

// Milliseconds until the first complete picture, or a negative number.
double time_to_picture(Xvfb& xvfb, bench::XDriver& x, const std::string& program,
                       const std::vector<Expected>& picture, const std::string& folder) {
  Process::Options options;
  options.set_environment = {xvfb.environment()};
  options.unset_environment = {"WAYLAND_DISPLAY"};
  options.folder = folder;
  const Clock::time_point start = Clock::now();
  Process process({program}, options);
  const auto limit = std::chrono::seconds(10);
  double ms = -1;
  for (;;) {
    window_testing::WindowGeometry where;
    if (x.window_of(process.pid(), where) != 0) {
      const PictureInWindow at = PictureInWindow::for_window(where.width, where.height);
      bool complete = true;
      for (const Expected& e : picture) {
        complete = complete && x.root_pixel(where.x + at.window_x(e.screen_x),
                                            where.y + at.window_y(e.screen_y)) == e.rgb;
      }
      if (complete) {
        ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        break;
      }
    }
    if (Clock::now() - start > limit) break;
  }
  process.send_signal(SIGTERM);
  process.wait_for_exit();
  return ms;
}

void BM_ExecToFirstPicture(benchmark::State& state) {
  const std::vector<Expected> calendar_picture = {
      {5, 5, palette_rgb(1)}, {300, 300, palette_rgb(7)}, {25, 36, palette_rgb(15)},
      {140, 31, palette_rgb(2)}};
  const std::vector<Expected> floor_picture = {{100, 100, palette_rgb(9)},
                                               {600, 400, palette_rgb(9)}};
  for (auto _ : state) {
    Xvfb xvfb(1600, 1200);
    bench::XDriver x(xvfb.display());
    const std::string folder = window_testing::make_temp_folder("veldrin-startup");
    std::vector<double> calendar, floor;
    for (int i = 0; i < kStarts && xvfb.ok() && x.ok(); ++i) {
      calendar.push_back(time_to_picture(xvfb, x, VELDRIN, calendar_picture, folder));
      floor.push_back(time_to_picture(xvfb, x, FLOOR_WINDOW, floor_picture, folder));
    }
    std::filesystem::remove_all(folder);
    for (const double ms : calendar) {
      if (ms < 0) return state.SkipWithError("the calendar's first picture did not show");
    }
    for (const double ms : floor) {
      if (ms < 0) return state.SkipWithError("the floor's first picture did not show");
    }
    if (calendar.empty()) return state.SkipWithError("no X server");
    const bench::Spread c = bench::spread_of(calendar);
    const bench::Spread f = bench::spread_of(floor);
    state.counters["calendar_median_ms"] = c.median;
    state.counters["calendar_min_ms"] = c.min;
    state.counters["calendar_max_ms"] = c.max;
    state.counters["floor_median_ms"] = f.median;
    state.counters["floor_min_ms"] = f.min;
    state.counters["floor_max_ms"] = f.max;
    state.counters["median_over_floor"] = c.median / f.median;
  }
}

BENCHMARK(BM_ExecToFirstPicture)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
