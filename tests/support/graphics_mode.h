// For tests that draw: a fresh machine in graphics mode on a host of the
// test's choosing, and a copy of the whole screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pc/host.h"
#include "pc/null_host.h"

namespace testing_support {

// Puts the machine into its power-on state, attaches `host` and enters
// graphics mode; the result says whether initgraph succeeded.
::testing::AssertionResult enter_graphics_mode(pc::Host& host);
// Leaves graphics mode and puts the machine back into its power-on state.
void leave_graphics_mode();

// The colour index of every pixel, row after row.
std::vector<uint8_t> screen_snapshot();
int screen_pixel(int x, int y);
// Stores straight into video memory, past the graphics library.
void paint_screen(int colour);
void paint_rectangle(int left, int top, int right, int bottom, int colour);

// A fixture in graphics mode on a host that never sends input.
class GraphicsModeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(enter_graphics_mode(host_)); }
  void TearDown() override { leave_graphics_mode(); }

  static int pixel(int x, int y) { return screen_pixel(x, y); }
  static std::vector<uint8_t> snapshot() { return screen_snapshot(); }
  static void clear_screen(int colour) { paint_screen(colour); }
  // Every pixel of the rectangle, corners included, takes `colour`.
  static void paint(int left, int top, int right, int bottom, int colour) {
    paint_rectangle(left, top, right, bottom, colour);
  }

  pc::NullHost host_;
};

}  // namespace testing_support
