// How much of one core the real calendar uses while the user does nothing:
// in the event loop, and on a day page with the editor's cursor blinking.
// The program polls without pause; the host must turn that into sleep.
//
// Each case starts `veldrin` in a window of its own Xvfb, lets it settle,
// then reads the CPU time of the program and of the X server from
// /proc/PID/stat over a few seconds of idling. The figures are fractions of
// one core: cpu_fraction for the program, xserver_fraction for the work
// its presenting causes in the X server.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/hosts/sdl/program_window.h"

namespace {

using window_testing::ProgramWindow;
using Clock = std::chrono::steady_clock;

constexpr auto kSettle = std::chrono::milliseconds(500);
constexpr auto kIdle = std::chrono::seconds(3);

// User plus system time of a process, all its threads, in seconds.
double cpu_seconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return 0;
  // The command name in parentheses may hold blanks; fields follow it.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  unsigned long long user_ticks = 0;
  unsigned long long system_ticks = 0;
  for (int index = 3; fields >> field; ++index) {
    if (index == 14) user_ticks = std::stoull(field);
    if (index == 15) {
      system_ticks = std::stoull(field);
      break;
    }
  }
  return static_cast<double>(user_ticks + system_ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void click_at(ProgramWindow& calendar, int x, int y) {
  calendar.move_to(x, y);
  calendar.click(1);
}

void open_day_page(ProgramWindow& calendar) {
  click_at(calendar, 140, 30);
  calendar.shows(125, 100, 15);
  calendar.move_to(125, 52);
  calendar.shows(36, 52, 14);
  calendar.click(1);
  calendar.shows(72, 200, 0);
  click_at(calendar, 344, 142);
  calendar.shows(300, 300, 15);
}

void measure_idle(benchmark::State& state, bool on_day_page) {
  for (auto _ : state) {
    ProgramWindow calendar({VELDRIN}, ProgramWindow::Options{});
    if (!calendar.ok()) {
      state.SkipWithError("the calendar's window did not appear");
      return;
    }
    if (on_day_page) open_day_page(calendar);
    calendar.move_to(600, 460);
    std::this_thread::sleep_for(kSettle);

    const pid_t program = calendar.process().pid();
    const pid_t server = calendar.x().pid();
    const double program_before = cpu_seconds(program);
    const double server_before = cpu_seconds(server);
    const Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(kIdle);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double program_used = cpu_seconds(program) - program_before;
    const double server_used = cpu_seconds(server) - server_before;

    state.SetIterationTime(wall);
    state.counters["cpu_fraction"] = program_used / wall;
    state.counters["xserver_fraction"] = server_used / wall;
    calendar.process().send_signal(SIGTERM);
    calendar.process().wait_for_exit();
  }
}

void BM_IdleInEventLoop(benchmark::State& state) { measure_idle(state, false); }
void BM_IdleInEditor(benchmark::State& state) { measure_idle(state, true); }

BENCHMARK(BM_IdleInEventLoop)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleInEditor)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
