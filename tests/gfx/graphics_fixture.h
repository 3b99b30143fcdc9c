// A fresh machine in graphics mode for the graphics library's tests, and
// checks that hold a whole screen against a rule.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "gfx/graphlib.h"
#include "pc/machine.h"
#include "tests/support/graphics_mode.h"

constexpr int kWidth = pc::VideoMemory::kWidth;
constexpr int kHeight = pc::VideoMemory::kHeight;

using Pixel = std::pair<int, int>;  // (x, y)
using PixelSet = std::set<Pixel>;
// The colour a pixel must have, by its position.
using ScreenRule = std::function<int(int x, int y)>;

class GraphicsTest : public testing_support::GraphicsModeTest {
 protected:
  static void set(int x, int y, int colour) {
    pc::machine().video.set_pixel(x, y, static_cast<uint8_t>(colour));
  }

  // The whole screen against `rule`; reports the first few pixels that
  // differ.
  static ::testing::AssertionResult screen_is(const ScreenRule& rule) {
    int wrong = 0;
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const int want = rule(x, y);
        if (pixel(x, y) != want) {
          if (wrong < 8) {
            result << "(" << x << ", " << y << ") is " << pixel(x, y) << ", want " << want << "; ";
          }
          ++wrong;
        }
      }
    }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return result << wrong << " pixels differ";
  }

  // `drawn` in `colour`, every other pixel of the screen `background`.
  static ::testing::AssertionResult screen_shows(const PixelSet& drawn, int colour,
                                                 int background) {
    return screen_is([&](int x, int y) { return drawn.count({x, y}) ? colour : background; });
  }

  // The pixels of the screen, or of the window (left, top)-(right, bottom)
  // inclusive, that have `colour`.
  static PixelSet pixels_of(int colour, int left = 0, int top = 0, int right = kWidth - 1,
                            int bottom = kHeight - 1) {
    PixelSet found;
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        if (pixel(x, y) == colour) found.insert({x, y});
      }
    }
    return found;
  }
};
