// The program's icon, for the window and the page: a calendar sheet in the
// picture's colours, with a blue heading, a grid of days with one marked,
// and the two rings that bind it standing out above its edge.
#pragma once

#include <array>
#include <cstdint>

namespace hosts {

constexpr int kIconSize = 32;

// Row by row from the top, each pixel as 0xAARRGGBB (0 is clear).
std::array<uint32_t, kIconSize * kIconSize> icon_pixels();

}  // namespace hosts
