// The standard 16-colour palette of the graphics mode, by colour index.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

struct Rgb {
  uint8_t r, g, b;
};
extern const std::array<Rgb, 16> kPalette;

}  // namespace pc
