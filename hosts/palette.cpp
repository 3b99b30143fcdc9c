#include "hosts/palette.h"

namespace hosts {

const std::array<Rgb, 16> kPalette = {{
    {0x00, 0x00, 0x00},  // black
    {0x00, 0x00, 0xAA},  // blue
    {0x00, 0xAA, 0x00},  // green
    {0x00, 0xAA, 0xAA},  // cyan
    {0xAA, 0x00, 0x00},  // red
    {0xAA, 0x00, 0xAA},  // magenta
    {0xAA, 0x55, 0x00},  // brown
    {0xAA, 0xAA, 0xAA},  // light grey
    {0x55, 0x55, 0x55},  // dark grey
    {0x55, 0x55, 0xFF},  // light blue
    {0x55, 0xFF, 0x55},  // light green
    {0x55, 0xFF, 0xFF},  // light cyan
    {0xFF, 0x55, 0x55},  // light red
    {0xFF, 0x55, 0xFF},  // light magenta
    {0xFF, 0xFF, 0x55},  // yellow
    {0xFF, 0xFF, 0xFF},  // white
}};

std::array<uint32_t, 16> packed_palette(int red_shift, int green_shift, int blue_shift) {
  const uint32_t alpha = ~((0xFFu << red_shift) | (0xFFu << green_shift) | (0xFFu << blue_shift));
  std::array<uint32_t, 16> pixels{};
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = alpha | (uint32_t{kPalette[i].r} << red_shift) |
                (uint32_t{kPalette[i].g} << green_shift) | (uint32_t{kPalette[i].b} << blue_shift);
  }
  return pixels;
}

}  // namespace hosts
