// The window's sharp scaling between whole scales, by the CPU: a whole
// picture (after a resize or an uncovering) at the sizes of common
// fullscreen windows, and the small rectangles a blinking cursor and a
// pointer move leave, as the time per draw and drawable pixels per
// second. Beside them, memcpy of as many 32-bit pixels as the whole
// picture, timed in the same run: the floor of any way of filling it.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "hosts/picture_layout.h"
#include "hosts/sdl/sharp_scaler.h"
#include "pc/video_memory.h"

namespace {

using hosts::PictureLayout;
using hosts::Rect;
using hosts::sdl::SharpScaler;
using hosts::Size;

struct Scene {
  explicit Scene(Size window) : layout(window, window) {
    std::array<uint32_t, 16> palette{};
    for (uint32_t i = 0; i < 16; ++i) palette[i] = 0xFF000000u | i * 0x00101010u;
    scaler.set_colours(palette, 0xFF000000u, 0xFFFFFFFFu);
    for (int y = 0; y < pc::VideoMemory::kHeight; ++y) {
      for (int x = 0; x < pc::VideoMemory::kWidth; ++x) {
        video.set_pixel(x, y, static_cast<uint8_t>((x / 8 + y / 16) % 16));
      }
    }
    const Rect picture = layout.picture();
    pixels.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
  }

  // Draws what shows screen rectangle `rect`; returns the drawable pixels.
  int64_t draw(const Rect& rect, pc::PointerPlace pointer) {
    const Rect area = SharpScaler::area(layout, rect);
    const int width = layout.picture().width;
    scaler.draw(video, layout, area, pointer,
                &pixels[static_cast<std::size_t>(area.top) * width + area.left], width * 4);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
    return int64_t{area.width} * area.height;
  }

  PictureLayout layout;
  SharpScaler scaler;
  pc::VideoMemory video;
  std::vector<uint32_t> pixels;
};

// The time per draw is Google Benchmark's own; items are drawable pixels.
void report(benchmark::State& state, int64_t pixels) {
  state.SetItemsProcessed(state.iterations() * pixels);
  state.counters["drawn_pixels"] = static_cast<double>(pixels);
}

const Size kWindows[] = {{1366, 768}, {1920, 1200}, {2880, 1800}};

// The whole picture, with the pointer in it.
void BM_SharpWholePicture(benchmark::State& state) {
  Scene scene(kWindows[state.range(0)]);
  int64_t pixels = 0;
  for (auto _ : state) pixels = scene.draw(Rect{0, 0, 640, 480}, pc::PointerPlace{true, 300, 200});
  report(state, pixels);
}
BENCHMARK(BM_SharpWholePicture)->DenseRange(0, 2)->ArgName("window");

// The day-page editor's blinking cursor: a bar of 2×14 screen pixels.
void BM_SharpCursorBlink(benchmark::State& state) {
  Scene scene(kWindows[state.range(0)]);
  int64_t pixels = 0;
  for (auto _ : state) pixels = scene.draw(Rect{300, 200, 2, 14}, pc::PointerPlace{});
  report(state, pixels);
}
BENCHMARK(BM_SharpCursorBlink)->DenseRange(0, 2)->ArgName("window");

// A pointer move: the arrow's square where it was and where it is.
void BM_SharpPointerMove(benchmark::State& state) {
  Scene scene(kWindows[state.range(0)]);
  int64_t pixels = 0;
  for (auto _ : state) {
    pixels = scene.draw(Rect{300, 200, 12, 19}, pc::PointerPlace{true, 304, 203});
    pixels += scene.draw(Rect{304, 203, 12, 19}, pc::PointerPlace{true, 304, 203});
  }
  report(state, pixels);
}
BENCHMARK(BM_SharpPointerMove)->DenseRange(0, 2)->ArgName("window");

// memcpy of the whole picture's 32-bit pixels.
void BM_MemcpyOfThePicture(benchmark::State& state) {
  const Scene scene(kWindows[state.range(0)]);
  std::vector<uint32_t> from(scene.pixels.size(), 7);
  std::vector<uint32_t> to(scene.pixels.size(), 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), to.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  report(state, static_cast<int64_t>(to.size()));
}
BENCHMARK(BM_MemcpyOfThePicture)->DenseRange(0, 2)->ArgName("window");

}  // namespace
