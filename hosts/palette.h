// The standard 16-colour palette of the graphics mode, by colour index.
#pragma once

#include <array>
#include <cstdint>

namespace hosts {

struct Rgb {
  uint8_t r, g, b;
};
extern const std::array<Rgb, 16> kPalette;

// The palette as opaque 32-bit pixels whose red, green and blue bytes sit
// at the given bit shifts, alpha filling the byte that is left.
std::array<uint32_t, 16> packed_palette(int red_shift, int green_shift, int blue_shift);

}  // namespace hosts
