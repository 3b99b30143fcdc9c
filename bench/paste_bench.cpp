// 2,000 characters into a day page: pasted in the real window (an Xvfb of
// its own, the text served on the X clipboard by xclip, Ctrl+V sent
// through XTest), timed from the key until the title bar says the paste
// is done; and typed from a script by the replay runner (`type` lines, a
// key each), timed as the whole run. Counters: seconds of wall time, and
// characters per second.
#include <X11/keysym.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "bench/calendar_steps.h"
#include "bench/three_runs.h"
#include "bench/x_driver.h"
#include "tests/hosts/sdl/program_window.h"
#include "tests/support/replay_run.h"

namespace {

using Clock = std::chrono::steady_clock;
using window_testing::Process;
using window_testing::ProgramWindow;

constexpr int kCharacters = 2000;
// Lines shorter than a row of the page, 41 lines in all.
constexpr int kLineLength = 48;

// kCharacters of text in lines of kLineLength, a line break counting as
// one character.
std::string text_to_type() {
  std::string text;
  const std::string words = "Lunch with Anna at 12:30, then the 4 reports due ";
  while (text.size() < kCharacters) {
    text +=
        text.size() % (kLineLength + 1) == kLineLength ? '\n' : words[text.size() % words.size()];
  }
  return text;
}

void report(benchmark::State& state, double seconds) {
  state.SetIterationTime(seconds);
  state.counters["seconds"] = seconds;
  state.counters["characters_per_s"] = kCharacters / seconds;
}

void BM_PasteIntoTheWindow(benchmark::State& state) {
  const std::string done_title = "Calendar - pasted " + std::to_string(kCharacters) + " characters";
  for (auto _ : state) {
    ProgramWindow calendar({VELDRIN}, ProgramWindow::Options{});
    bench::XDriver x(calendar.x().display());
    if (!calendar.ok() || !x.ok() || !bench::open_day_page(calendar)) {
      state.SkipWithError("the day page did not open");
      return;
    }
    const std::string file = calendar.folder() + "/clipboard.txt";
    std::ofstream(file, std::ios::binary) << text_to_type();
    Process::Options options;
    options.set_environment = {calendar.x().environment()};
    options.folder = calendar.folder();
    Process xclip({"xclip", "-quiet", "-selection", "clipboard", "-i", file}, options);
    if (!window_testing::eventually([&] { return calendar.client().clipboard_owned(); })) {
      state.SkipWithError("xclip did not take the clipboard");
      return;
    }
    x.key(XK_Control_L, true);
    x.key(XK_v, true);
    const Clock::time_point sent = Clock::now();
    x.key(XK_v, false);
    x.key(XK_Control_L, false);
    const bool done = window_testing::eventually(
        [&] { return calendar.client().title(calendar.window()) == done_title; },
        std::chrono::milliseconds(20000));
    const std::chrono::duration<double> elapsed = Clock::now() - sent;
    if (!done) {
      state.SkipWithError(
          ("the paste did not end: " + calendar.client().title(calendar.window())).c_str());
      return;
    }
    report(state, elapsed.count());
  }
}
BENCHMARK(BM_PasteIntoTheWindow)
    ->Apply(bench::three_runs_with_min_and_max)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The same text as `type` lines (a line break as `key enter`), on the 5th
// of January's page.
void BM_TypeFromAScript(benchmark::State& state) {
  std::string script =
      "wait 20\nmove 140 30\nclick left\nmove 60 51\nclick left\nwait 200\n"
      "move 134 192\nclick left\nwait 100\n";
  std::string line;
  for (const char c : text_to_type()) {
    if (c != '\n') {
      line += c;
      continue;
    }
    script += "type " + line + "\nkey enter\n";
    line.clear();
  }
  script += "type " + line + "\nkey esc\nwait 100\nclick right\n";
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const testing_support::ReplayResult result =
        testing_support::run_script(VELDRIN_REPLAY, script);
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    if (result.status != 0) {
      state.SkipWithError(
          ("veldrin-replay ended with status " + std::to_string(result.status) + ": " + result.err)
              .c_str());
      return;
    }
    report(state, elapsed.count());
  }
}
BENCHMARK(BM_TypeFromAScript)
    ->Apply(bench::three_runs_with_min_and_max)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
