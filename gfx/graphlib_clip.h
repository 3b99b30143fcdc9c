// Clipped access to the machine's video memory. Internal to the library.
// Coordinates are 64-bit so that callers may offset ints without overflow.
#pragma once

#include "pc/machine.h"

namespace graphlib {

constexpr int kScreenWidth = pc::VideoMemory::kWidth;
constexpr int kScreenHeight = pc::VideoMemory::kHeight;

inline bool on_screen(long long x, long long y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

// Sets one pixel when it lies on the screen; does nothing otherwise. A
// caller that plots many pixels passes the video memory it looked up once.
inline void plot(pc::VideoMemory& video, long long x, long long y, int colour) {
  if (on_screen(x, y)) {
    video.set_pixel(static_cast<int>(x), static_cast<int>(y), static_cast<uint8_t>(colour));
  }
}

inline void plot(long long x, long long y, int colour) {
  plot(pc::machine().video, x, y, colour);
}

}  // namespace graphlib
