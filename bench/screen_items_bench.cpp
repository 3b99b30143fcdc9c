// What the program's screen items cost: the calendar run in this process
// on the script host through a journey that states many screens (the list
// opened and every month highlighted, a month chosen, a day page opened
// and 40 lines of 52 keys typed into it), once with no reader attached (every
// window and replay without --transcript or a page) and once with a
// reader that takes what it is told and keeps nothing. The first must
// match the cost of the program before it stated anything; the second is
// what a reading host pays. Three repetitions each.
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "app/veldrin.h"
#include "bench/three_runs.h"
#include "hosts/script/host.h"
#include "pc/machine.h"
#include "pc/screen_items.h"

namespace {

struct DiscardingReader : pc::ScreenReader {
  std::size_t told = 0;
  void screen_changed(const pc::Screen& screen) override { told += screen.count; }
  void announced(const char* sentence) override { told += std::strlen(sentence); }
};

std::string journey() {
  std::string script = "wait 20\nmove 140 31\nclick left\n";
  for (int item = 1; item <= 12; ++item) {
    script += "move 80 " + std::to_string(45 + 12 * (item - 1) + 5) + "\nwait 5\n";
  }
  script += "click left\nwait 200\nmove 345 242\nclick left\nwait 100\n";
  for (int line = 0; line < 40; ++line) {
    script += "type abcdefghijklmnopqrstuvwxyz0123456789 ABCDEFGHIJKL\nkey enter\n";
  }
  return script + "key esc\nwait 100\nclose\n";
}

void run_journey(benchmark::State& state, pc::ScreenReader* reader) {
  const std::string script = journey();
  for (auto _ : state) {
    auto in = std::make_unique<std::istringstream>(script);
    hosts::script::ScriptSummary summary;
    std::string error;
    if (!hosts::script::check_script(*in, summary, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    pc::reset_machine();
    pc::read_screen(reader);
    hosts::script::ScriptHost host(std::move(in), summary, [] { std::exit(3); });
    // The printout goes nowhere during the run: standard output is the
    // benchmark's own report.
    std::fflush(stdout);
    const int report = dup(STDOUT_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    dup2(nowhere, STDOUT_FILENO);
    const int status = pc::run_program(host, veldrin_main);
    std::fflush(stdout);
    dup2(report, STDOUT_FILENO);
    close(report);
    close(nowhere);
    if (status != 0) {
      state.SkipWithError("the journey did not end with status 0");
      return;
    }
  }
  pc::read_screen(nullptr);
}

void BM_ScreenItemsUnread(benchmark::State& state) { run_journey(state, nullptr); }
void BM_ScreenItemsRead(benchmark::State& state) {
  DiscardingReader reader;
  run_journey(state, &reader);
  state.counters["items_and_bytes_told"] = static_cast<double>(reader.told);
}

}  // namespace

BENCHMARK(BM_ScreenItemsUnread)
    ->Apply(bench::three_repetitions_with_min_and_max)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenItemsRead)
    ->Apply(bench::three_repetitions_with_min_and_max)
    ->Unit(benchmark::kMillisecond);
