// The program's icon: a small calendar sheet in the picture's colours, 32×32
// pixels. The window shows it in the task bar, and the installed icons are
// this picture enlarged by whole numbers, so that every size shows the same
// pixels.
#pragma once

#include <array>
#include <cstdint>

namespace hosts {

constexpr int kIconSize = 32;

// Row after row, as ARGB8888 (alpha in the top byte); 0 is transparent.
using IconPixels = std::array<uint32_t, kIconSize * kIconSize>;

IconPixels icon_pixels();

}  // namespace hosts
