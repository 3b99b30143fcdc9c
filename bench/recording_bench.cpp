// What recording costs the machine's thread in a storm of input: inputs
// (pointer moves, buttons and keys, a millisecond of the clock apart)
// recorded through the recorder into its file, each call timed. Beside
// it, the same lines written the way the recorder used to, one write()
// each on the machine's thread, each write timed: how long the medium
// would have held the calendar up. Two media: a file in a fresh folder of
// the temporary folder (200,000 inputs), and a slow one, a pipe whose
// reader takes 4 KiB every 5 ms, as a disk that falls behind (50,000
// inputs). Counters in microseconds: *_worst_us the longest call, *_p99_us
// the 99th percentile, *_median_us; recorded_lines the lines written.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "hosts/recorder.h"
#include "hosts/recording_file.h"
#include "pc/input.h"
#include "pc/machine.h"
// After the machine's headers: Xlib's names (Status) would clash with theirs.
#include "bench/three_runs.h"
#include "bench/x_driver.h"
#include "tests/hosts/sdl/x_session.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFileInputs = 200000;
constexpr int kSlowMediumInputs = 50000;

double microseconds_since(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

void report(benchmark::State& state, const std::string& name, std::vector<double> samples) {
  const bench::Spread spread = bench::spread_of(std::move(samples));
  state.counters[name + "_worst_us"] = spread.max;
  state.counters[name + "_p99_us"] = spread.p99;
  state.counters[name + "_median_us"] = spread.median;
}

// The storm's i-th input, as the host would notify it.
void notify_input(int i) {
  pc::machine().clock_ms += 1;
  switch (i % 4) {
    case 0:
      pc::notify_pointer_moved(i % 640, (i / 640) % 480);
      break;
    case 1:
      pc::notify_button_changed(pc::MouseButton::Left, i % 8 == 1);
      break;
    default:
      pc::notify_key(pc::ScanCode::A, i % 4 == 2);
      break;
  }
}

// The storm recorded into `fd` through the recorder's file, each call
// timed; the lines written come back in `lines`.
std::vector<double> record_storm(int fd, int inputs, std::vector<std::string>& lines,
                                 std::string& failure) {
  pc::reset_machine();
  std::vector<double> calls;
  calls.reserve(static_cast<std::size_t>(inputs));
  // A wait and a command an input at most, the comment and the last wait.
  lines.reserve(2 * static_cast<std::size_t>(inputs) + 2);
  hosts::RecordingFile file(fd);
  {
    struct CopyingSink : hosts::RecordingSink {
      CopyingSink(hosts::RecordingFile& file, std::vector<std::string>& lines)
          : file(file), lines(lines) {}
      bool write_line(const std::string& line) override {
        lines.push_back(line);
        return file.write_line(line);
      }
      hosts::RecordingFile& file;
      std::vector<std::string>& lines;
    } sink(file, lines);
    hosts::Recorder recorder(sink);
    pc::observe_input(&recorder);
    for (int i = 0; i < inputs; ++i) {
      const Clock::time_point start = Clock::now();
      notify_input(i);
      calls.push_back(microseconds_since(start));
    }
    pc::observe_input(nullptr);
    recorder.finish();
  }
  file.finish();
  failure = file.failure();
  return calls;
}

// The lines written to `fd` one write() each, each timed.
std::vector<double> write_directly(int fd, const std::vector<std::string>& lines) {
  std::vector<double> writes;
  writes.reserve(lines.size());
  for (const std::string& line : lines) {
    const Clock::time_point start = Clock::now();
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return {};
    writes.push_back(microseconds_since(start));
  }
  return writes;
}

void BM_RecordingStormIntoAFile(benchmark::State& state) {
  for (auto _ : state) {
    const std::string folder = window_testing::make_temp_folder("veldrin-recording-bench");
    std::string why;
    std::unique_ptr<hosts::RecordingFile> opened =
        hosts::RecordingFile::open(folder + "/check.txt", why);
    if (!opened) return state.SkipWithError(why.c_str());
    opened.reset();
    std::vector<std::string> lines;
    std::string failure;
    const int recorded = ::open((folder + "/session.txt").c_str(), O_WRONLY | O_CREAT, 0666);
    std::vector<double> calls = record_storm(recorded, kFileInputs, lines, failure);
    if (!failure.empty()) return state.SkipWithError(failure.c_str());
    const int direct = ::open((folder + "/direct.txt").c_str(), O_WRONLY | O_CREAT, 0666);
    std::vector<double> writes = write_directly(direct, lines);
    ::close(direct);
    std::filesystem::remove_all(folder);
    if (writes.empty()) return state.SkipWithError("a direct write failed");
    state.counters["recorded_lines"] = static_cast<double>(lines.size());
    report(state, "recorder", std::move(calls));
    report(state, "direct_write", std::move(writes));
  }
}

// A pipe whose reader takes 4 KiB every 5 ms until the pipe closes.
class SlowMedium {
 public:
  SlowMedium() {
    if (pipe(ends_) != 0) return;
    reader_ = std::thread([this] {
      char buffer[4096];
      while (::read(ends_[0], buffer, sizeof buffer) > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  }
  ~SlowMedium() {
    if (reader_.joinable()) reader_.join();
    ::close(ends_[0]);
  }
  bool ok() const { return reader_.joinable(); }
  // The writing end, for whoever closes it when done.
  int fd() const { return ends_[1]; }

 private:
  int ends_[2] = {-1, -1};
  std::thread reader_;
};

void BM_RecordingStormIntoASlowMedium(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::string> lines;
    std::string failure;
    std::vector<double> calls;
    {
      SlowMedium medium;
      if (!medium.ok()) return state.SkipWithError("no pipe");
      calls = record_storm(medium.fd(), kSlowMediumInputs, lines, failure);
    }
    if (!failure.empty()) return state.SkipWithError(failure.c_str());
    std::vector<double> writes;
    {
      SlowMedium medium;
      if (!medium.ok()) return state.SkipWithError("no pipe");
      writes = write_directly(medium.fd(), lines);
      ::close(medium.fd());
    }
    if (writes.empty()) return state.SkipWithError("a direct write failed");
    state.counters["recorded_lines"] = static_cast<double>(lines.size());
    report(state, "recorder", std::move(calls));
    report(state, "direct_write", std::move(writes));
  }
}

// The checks' share: a session of 100,000 readings of the clock a
// millisecond apart, an input at each and the picture changed and shown
// after it, so a check falls due at every chance the recorder allows
// (four a second of the clock). Each reading's call of the recorder is
// timed, the fingerprints among them; counters: checks, check_bytes and
// check_share_percent (of the recording's bytes), *_us for the calls.
void BM_RecordingChecks(benchmark::State& state) {
  constexpr int kReadings = 100000;
  for (auto _ : state) {
    pc::reset_machine();
    struct CountingSink : hosts::RecordingSink {
      bool write_line(const std::string& line) override {
        bytes += line.size();
        if (line.rfind("check ", 0) == 0) {
          ++checks;
          check_bytes += line.size();
        }
        return true;
      }
      std::size_t bytes = 0, checks = 0, check_bytes = 0;
    } sink;
    std::vector<double> calls;
    calls.reserve(kReadings);
    hosts::Recorder recorder(sink);
    pc::observe_input(&recorder);
    pc::VideoMemory& video = pc::machine().video;
    for (int i = 0; i < kReadings; ++i) {
      notify_input(i);
      video.set_pixel(i % 640, (i / 640) % 480, static_cast<std::uint8_t>(i % 16));
      const Clock::time_point start = Clock::now();
      recorder.taking_input(video, static_cast<std::uint64_t>(i) + 1);
      calls.push_back(microseconds_since(start));
    }
    pc::observe_input(nullptr);
    recorder.finish();
    state.counters["checks"] = static_cast<double>(sink.checks);
    state.counters["check_bytes"] = static_cast<double>(sink.check_bytes);
    state.counters["check_share_percent"] =
        100.0 * static_cast<double>(sink.check_bytes) / static_cast<double>(sink.bytes);
    report(state, "reading", std::move(calls));
  }
}

BENCHMARK(BM_RecordingChecks)
    ->Apply(bench::three_runs_with_min_and_max)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordingStormIntoAFile)
    ->Apply(bench::three_runs_with_min_and_max)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordingStormIntoASlowMedium)
    ->Apply(bench::three_runs_with_min_and_max)
    ->Unit(benchmark::kMillisecond);

}  // namespace
