// The graphics library's operations as pixels per second, each beside a
// memcpy of the whole screen's 640×480 bytes timed in the same run: the
// counter of_memcpy is the operation's rate over memcpy's, so 0.25 means a
// quarter of memcpy's speed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "gfx/toolkit/gfxfunc1.h"
#include "gfx/graphlib.h"
#include "pc/machine.h"
#include "pc/null_host.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = pc::VideoMemory::kWidth;
constexpr int kHeight = pc::VideoMemory::kHeight;
constexpr double kScreenPixels = double{kWidth} * kHeight;

// Two screens' worth of bytes for memcpy, in one block made once. (Two
// separate heap blocks of this size can copy ten times slower on this
// machine, depending on where they land; one block copies fast wherever it
// lies, which makes the yardstick steady and the ratios err on the low
// side.)
struct CopyBuffers {
  static constexpr size_t kBytes = size_t{kWidth} * kHeight;
  std::vector<unsigned char> block = std::vector<unsigned char>(2 * kBytes, 7);
  void copy() {
    std::memcpy(block.data() + kBytes, block.data(), kBytes);
    benchmark::DoNotOptimize(block.data());
    benchmark::ClobberMemory();
  }
};

CopyBuffers& copy_buffers() {
  static CopyBuffers buffers;
  return buffers;
}

// memcpy of one screen's bytes, in bytes (pixels) per second: the best of
// several batches, so a moment of noise does not set the yardstick.
double memcpy_pixels_per_second() {
  static const double rate = [] {
    constexpr int kBatch = 500;
    double best = 0;
    for (int batch = 0; batch < 20; ++batch) {
      const Clock::time_point start = Clock::now();
      for (int i = 0; i < kBatch; ++i) copy_buffers().copy();
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      best = std::max(best, kBatch * kScreenPixels / seconds);
    }
    return best;
  }();
  return rate;
}

void enter_graphics() {
  static pc::NullHost host;
  pc::reset_machine();
  pc::attach_host(host);
  int driver = DETECT;
  int mode = 0;
  initgraph(&driver, &mode, "");
}

// Reports `pixels` per iteration as a rate and as a share of memcpy's.
void report(benchmark::State& state, double pixels) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * pixels));
  state.counters["pixels_per_s"] =
      benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["memcpy_pixels_per_s"] = memcpy_pixels_per_second();
  state.counters["of_memcpy"] = benchmark::Counter(
      pixels / memcpy_pixels_per_second(), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Memcpy(benchmark::State& state) {
  for (auto _ : state) copy_buffers().copy();
  report(state, kScreenPixels);
}

// The desktop's fill: the whole screen inside a frame of its edge pixels.
void BM_FloodFillScreen(benchmark::State& state) {
  enter_graphics();
  setcolor(7);
  rectangle(0, 0, kWidth - 1, kHeight - 1);
  int colour = 1;
  for (auto _ : state) {
    setfillstyle(SOLID_FILL, colour);
    floodfill(1, 1, 7);
    colour = colour == 1 ? 2 : 1;
  }
  report(state, double{kWidth - 2} * (kHeight - 2));
}

void BM_GetimageScreen(benchmark::State& state) {
  enter_graphics();
  std::vector<unsigned char> block(imagesize(0, 0, kWidth - 1, kHeight - 1));
  for (auto _ : state) {
    getimage(0, 0, kWidth - 1, kHeight - 1, block.data());
    benchmark::ClobberMemory();
  }
  report(state, kScreenPixels);
}

void BM_PutimageScreen(benchmark::State& state) {
  enter_graphics();
  std::vector<unsigned char> block(imagesize(0, 0, kWidth - 1, kHeight - 1));
  getimage(0, 0, kWidth - 1, kHeight - 1, block.data());
  for (auto _ : state) {
    putimage(0, 0, block.data(), COPY_PUT);
    benchmark::ClobberMemory();
  }
  report(state, kScreenPixels);
}

// A 640-pixel line: across the screen (arg 0) or corner to corner (arg 1).
void BM_Line640(benchmark::State& state) {
  enter_graphics();
  const bool slanted = state.range(0) == 1;
  int colour = 1;
  for (auto _ : state) {
    setcolor(colour);
    if (slanted) {
      line(0, 0, kWidth - 1, kHeight - 1);
    } else {
      line(0, 240, kWidth - 1, 240);
    }
    colour = colour == 1 ? 2 : 1;
  }
  report(state, kWidth);
}

// The application area's box, as the desktop and every cleared page draw it.
void BM_DrawboxApplicationArea(benchmark::State& state) {
  enter_graphics();
  for (auto _ : state) drawbox(20, 50, 619, 440, 7, 15, 0);
  report(state, double{619 - 20 + 1} * (440 - 50 + 1));
}

// A day page's heading in the default font (arg 0) or a month caption in
// the small stroked font (arg 1); the rate counts the pixels of the text's
// box.
void BM_Outtextxy(benchmark::State& state) {
  enter_graphics();
  const bool small = state.range(0) == 1;
  const char* text = small ? "September" : "Wednesday September 30, 1998";
  settextstyle(small ? SMALL_FONT : DEFAULT_FONT, HORIZ_DIR, small ? 5 : 1);
  const double pixels = static_cast<double>(textwidth(text)) * textheight(text);
  int colour = 1;
  for (auto _ : state) {
    setcolor(colour);
    outtextxy(50, 70, text);
    colour = colour == 1 ? 2 : 1;
  }
  report(state, pixels);
}

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_FloodFillScreen);
BENCHMARK(BM_GetimageScreen);
BENCHMARK(BM_PutimageScreen);
BENCHMARK(BM_Line640)->ArgName("slanted")->Arg(0)->Arg(1);
BENCHMARK(BM_DrawboxApplicationArea);
BENCHMARK(BM_Outtextxy)->ArgName("small_font")->Arg(0)->Arg(1);

}  // namespace
