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
#include "pc/null_host.h"

constexpr int kWidth = pc::VideoMemory::kWidth;
constexpr int kHeight = pc::VideoMemory::kHeight;

using Pixel = std::pair<int, int>;  // (x, y)
using PixelSet = std::set<Pixel>;
// The colour a pixel must have, by its position.
using ScreenRule = std::function<int(int x, int y)>;

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::reset_machine();
    pc::attach_host(host_);
    int driver = DETECT;
    int mode = 0;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), grOk);
  }

  void TearDown() override {
    closegraph();
    pc::reset_machine();
  }

  static int pixel(int x, int y) { return pc::machine().video.pixel(x, y); }
  static void set(int x, int y, int colour) {
    pc::machine().video.set_pixel(x, y, static_cast<uint8_t>(colour));
  }
  static void clear_screen(int colour) { pc::machine().video.clear(static_cast<uint8_t>(colour)); }
  // Every pixel of the rectangle, corners included, takes `colour`.
  static void paint(int left, int top, int right, int bottom, int colour) {
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) set(x, y, colour);
    }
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

  static std::vector<uint8_t> snapshot() {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < kHeight; ++y) {
      const uint8_t* row = pc::machine().video.row(y);
      pixels.insert(pixels.end(), row, row + kWidth);
    }
    return pixels;
  }

  pc::NullHost host_;
};
