// Starting with a book of full pages: every date of the years the book
// takes with a page that fills the writing area, 27 lines of 68
// characters, each line a row with its cursor's cell (a year of them is
// 0.7 MB). The replay runner is started with
// the book and ended at once from the desktop, and so is the floor
// (floor_book.cpp), which reads the same file and splits it into lines;
// each also with an empty book, so that what taking in the book costs
// stands apart from the programs' own start. Eleven runs of each, in turn.
// Counters: the medians in milliseconds (calendar_ms, calendar_empty_ms,
// floor_ms, floor_empty_ms), book_over_floor, the calendar's cost of the
// book over the floor's, and the runner's peak resident memory with the
// book and with the empty one beside the book's size, in megabytes
// (peak_rss_mb, peak_rss_empty_mb, book_mb, peak_over_book_mb).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/replay_peak.h"
#include "calendar/model.h"
#include "tests/hosts/sdl/x_session.h"
#include "text/charfunm.h"

namespace {

constexpr int kFirstYear = 1998;
constexpr int kRuns = 11;
// A row of the writing area each, the cell behind the line's end left for
// the cursor.
constexpr int kPageLines = kPageRows;
constexpr int kLineCharacters = kRowCells - 1;

// The book's text: `years` years from kFirstYear, every date with a full
// page of letters and blanks, never a blank at a line's end.
std::string full_book(int years) {
  std::string book;
  int line_number = 0;
  for (int year = kFirstYear; year < kFirstYear + years; ++year) {
    for (int month = 0; month < 12; ++month) {
      for (int day = 0; day < days_in_month(year, month); ++day) {
        char heading[64];
        std::snprintf(heading, sizeof heading, "== %04d-%02d-%02d %s ==\n", year, month + 1,
                      day + 1, weekday_name_in(year, month, day));
        book += heading;
        for (int line = 0; line < kPageLines; ++line, ++line_number) {
          for (int i = 0; i < kLineCharacters; ++i) {
            book += i % 8 == 7 && i + 1 < kLineCharacters ? ' ' : char('a' + (line_number + i) % 26);
          }
          book += '\n';
        }
        book += '\n';
      }
    }
  }
  return book;
}

double ms_to_run(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return -1;
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

void BM_StartWithAFullBook(benchmark::State& state) {
  const int years = static_cast<int>(state.range(0));
  const std::string folder = window_testing::make_temp_folder("veldrin-book");
  const std::string book = folder + "/book.txt";
  const std::string empty = folder + "/empty.txt";
  const std::string script = folder + "/end.txt";
  const std::string text = full_book(years);
  std::ofstream(book) << text;
  std::ofstream(empty) << "";
  std::ofstream(script) << "move 600 460\nclick right\nwait 200\n";
  for (auto _ : state) {
    const std::vector<std::vector<std::string>> commands = {
        {VELDRIN_REPLAY, "--notes", book, script},
        {VELDRIN_REPLAY, "--notes", empty, script},
        {FLOOR_BOOK, book},
        {FLOOR_BOOK, empty},
    };
    std::vector<std::vector<double>> times(commands.size());
    for (int run = 0; run < kRuns; ++run) {
      for (std::size_t i = 0; i < commands.size(); ++i) {
        const double ms = ms_to_run(commands[i]);
        if (ms < 0) return state.SkipWithError("a run did not end with status 0");
        times[i].push_back(ms);
      }
    }
    const double calendar = median(times[0]), calendar_empty = median(times[1]);
    const double floor = median(times[2]), floor_empty = median(times[3]);
    state.counters["calendar_ms"] = calendar;
    state.counters["calendar_empty_ms"] = calendar_empty;
    state.counters["floor_ms"] = floor;
    state.counters["floor_empty_ms"] = floor_empty;
    state.counters["book_over_floor"] = (calendar - calendar_empty) / (floor - floor_empty);
    const double peak = bench::replay_peak_kilobytes({"--notes", book, script});
    const double peak_empty = bench::replay_peak_kilobytes({"--notes", empty, script});
    if (peak < 0 || peak_empty < 0) return state.SkipWithError("the runner did not end with status 0");
    const double book_mb = text.size() / (1024.0 * 1024.0);
    state.counters["peak_rss_mb"] = peak / 1024;
    state.counters["peak_rss_empty_mb"] = peak_empty / 1024;
    state.counters["book_mb"] = book_mb;
    state.counters["peak_over_book_mb"] = peak / 1024 - book_mb;
  }
  std::filesystem::remove_all(folder);
}

// The years the book takes: one, and ten, of which a run shows the first
// and keeps the other nine as text.
BENCHMARK(BM_StartWithAFullBook)->ArgName("years")->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
