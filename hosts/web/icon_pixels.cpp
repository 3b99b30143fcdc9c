// Prints the program's icon (hosts/icon.h) for icons.js, which makes the
// page's icons of it: one line per row, each pixel as 8 hex digits
// AARRGGBB. Built for node, at build time only.
#include <cstdio>

#include "hosts/icon.h"

int main() {
  const auto pixels = hosts::icon_pixels();
  for (int y = 0; y < hosts::kIconSize; ++y) {
    for (int x = 0; x < hosts::kIconSize; ++x) {
      std::printf(x == 0 ? "%08x" : " %08x", static_cast<unsigned>(pixels[y * hosts::kIconSize + x]));
    }
    std::printf("\n");
  }
  return 0;
}
