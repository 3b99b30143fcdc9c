/*
 * Learns a character's shape by drawing it in colour 15 on 0 in the bottom left corner and reading
 * the 64 pixels back.
 */
#include "tests/support/glyphs.h"

#include "gfx/graphlib.h"

namespace testing_support {

std::array<bool, 64> glyph_ink(char c) {
  constexpr int kLeft = 0;
  constexpr int kTop = 472;
  constexpr int kBackground = 0;
  constexpr int kInk = 15;

  unsigned saved[64];
  for (int i = 0; i < 64; ++i) {
    saved[i] = getpixel(kLeft + i % 8, kTop + i / 8);
    putpixel(kLeft + i % 8, kTop + i / 8, kBackground);
  }
  // The drawing colour is saved like the pixels, so the caller's next drawing keeps its colour.
  const int colour = getcolor();
  setcolor(kInk);
  const char text[2] = {c, '\0'};
  outtextxy(kLeft, kTop, text);
  setcolor(colour);

  std::array<bool, 64> ink{};
  for (int i = 0; i < 64; ++i) {
    ink[i] = getpixel(kLeft + i % 8, kTop + i / 8) == kInk;
    putpixel(kLeft + i % 8, kTop + i / 8, static_cast<int>(saved[i]));
  }
  return ink;
}

}  // namespace testing_support
