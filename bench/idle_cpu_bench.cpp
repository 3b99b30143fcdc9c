// How much of one core the real calendar uses while the user does nothing,
// and how often it wakes: at the desktop, and on a day page with the
// editor's cursor blinking. The program polls without pause; the host must
// turn that into sleep.
//
// Each case starts `veldrin` in a window of its own Xvfb (or fullscreen on
// a 1366×768 one, where the picture is scaled sharply by 1.6), lets it settle,
// then reads /proc/PID/task/*/schedstat of the program and of the X server
// over five seconds of idling (scheduled.h): the time its threads ran and
// how many times they were put on a processor, that is woke up. Beside it,
// over the same five seconds, the floor program (floor_window.cpp) idles in
// a window of its own Xvfb, blinking a bar as the cursor does where the
// calendar is on a day page. Counters: cpu_fraction (of one core) and
// wakeups_per_s for the program, xserver_fraction for the work its
// presenting causes in the X server, floor_cpu_fraction and
// floor_wakeups_per_s for the floor, and cpu_over_floor.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "bench/calendar_steps.h"
#include "bench/scheduled.h"
#include "bench/three_runs.h"
#include "tests/hosts/sdl/program_window.h"

namespace {

using bench::Scheduled;
using bench::scheduled;
using window_testing::ProgramWindow;
using Clock = std::chrono::steady_clock;

constexpr auto kSettle = std::chrono::milliseconds(700);
constexpr auto kIdle = std::chrono::seconds(5);

void measure_idle(benchmark::State& state, bool on_day_page, bool laptop_fullscreen = false) {
  for (auto _ : state) {
    ProgramWindow::Options options;
    if (laptop_fullscreen) {
      options.screen_width = 1366;
      options.screen_height = 768;
    }
    ProgramWindow calendar({VELDRIN}, options);
    if (!calendar.ok()) {
      state.SkipWithError("the calendar's window did not appear");
      return;
    }
    if (laptop_fullscreen &&
        !(calendar.move_to(300, 300) && calendar.keys({"alt+Return"}) &&
          window_testing::eventually([&] { return calendar.geometry().width == 1366; }))) {
      state.SkipWithError("the window did not go fullscreen");
      return;
    }
    if (on_day_page && !bench::open_day_page(calendar)) {
      state.SkipWithError("the day page did not open");
      return;
    }
    calendar.move_to(600, 460);
    // The floor at twice the picture's size, or once on the laptop's
    // screen, which twice would not fit.
    std::vector<std::string> floor_command = {FLOOR_WINDOW, laptop_fullscreen ? "1" : "2"};
    if (on_day_page) floor_command.push_back("blink");
    ProgramWindow floor(floor_command, options);
    if (!floor.ok() || !floor.shows(100, 100, 9)) {
      state.SkipWithError("the floor's window did not appear");
      return;
    }
    floor.move_to(600, 460);
    std::this_thread::sleep_for(kSettle);

    const pid_t program = calendar.process().pid();
    const pid_t server = calendar.x().pid();
    const pid_t floor_program = floor.process().pid();
    const Scheduled program_before = scheduled(program);
    const Scheduled server_before = scheduled(server);
    const Scheduled floor_before = scheduled(floor_program);
    const Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(kIdle);
    const Scheduled program_after = scheduled(program);
    const Scheduled server_after = scheduled(server);
    const Scheduled floor_after = scheduled(floor_program);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();

    state.SetIterationTime(wall);
    const double cpu = (program_after.cpu_seconds - program_before.cpu_seconds) / wall;
    const double floor_cpu = (floor_after.cpu_seconds - floor_before.cpu_seconds) / wall;
    state.counters["cpu_fraction"] = cpu;
    state.counters["wakeups_per_s"] = (program_after.runs - program_before.runs) / wall;
    state.counters["xserver_fraction"] =
        (server_after.cpu_seconds - server_before.cpu_seconds) / wall;
    state.counters["floor_cpu_fraction"] = floor_cpu;
    state.counters["floor_wakeups_per_s"] = (floor_after.runs - floor_before.runs) / wall;
    if (floor_cpu > 0) state.counters["cpu_over_floor"] = cpu / floor_cpu;
    for (ProgramWindow* window : {&calendar, &floor}) {
      window->process().send_signal(SIGTERM);
      window->process().wait_for_exit();
    }
  }
}

void BM_IdleAtTheDesktop(benchmark::State& state) { measure_idle(state, false); }
void BM_IdleOnABlinkingDayPage(benchmark::State& state) { measure_idle(state, true); }
void BM_IdleOnABlinkingDayPageScaledSharply(benchmark::State& state) {
  measure_idle(state, true, true);
}

BENCHMARK(BM_IdleAtTheDesktop)
    ->Apply(bench::three_runs_with_min_and_max)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleOnABlinkingDayPage)
    ->Apply(bench::three_runs_with_min_and_max)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleOnABlinkingDayPageScaledSharply)
    ->Apply(bench::three_runs_with_min_and_max)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
