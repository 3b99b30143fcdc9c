#include "hosts/icon.h"

namespace hosts {

namespace {

constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kBlue = 0xFF0000AA;
constexpr uint32_t kGrey = 0xFFAAAAAA;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kYellow = 0xFFFFFF55;

// A sheet with a blue heading and a grid of 4×4 days, one of them marked.
uint32_t sheet_pixel(int x, int y) {
  const bool outline = x == 1 || x == kIconSize - 2 || y == 3 || y == kIconSize - 2;
  if (x < 1 || x > kIconSize - 2 || y < 3 || y > kIconSize - 2) return kClear;
  if (outline) return kBlack;
  if (y < 10) return kBlue;
  const int cell_x = (x - 2) % 7;
  const int cell_y = (y - 10) % 5;
  if (cell_x == 6 || cell_y == 4) return kGrey;
  if ((x - 2) / 7 == 2 && (y - 10) / 5 == 1) return kYellow;
  return kWhite;
}

}  // namespace

std::array<uint32_t, kIconSize * kIconSize> icon_pixels() {
  std::array<uint32_t, kIconSize * kIconSize> pixels{};
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) pixels[y * kIconSize + x] = sheet_pixel(x, y);
  }
  // The rings that bind the sheet stand out above its edge.
  for (int ring_x : {8, 22}) {
    for (int y = 1; y < 6; ++y) {
      pixels[y * kIconSize + ring_x] = kBlack;
      pixels[y * kIconSize + ring_x + 1] = kBlack;
    }
  }
  return pixels;
}

}  // namespace hosts
