// A fixture for tests that draw: a fresh machine with a host that never
// sends input, in graphics mode, and helpers that check pixels of the
// screen against small pictures and rectangles.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "gfx/graphlib.h"
#include "pc/machine.h"
#include "pc/null_host.h"

class ScreenTest : public ::testing::Test {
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

  static void fill_screen(int colour) { pc::machine().video.clear(static_cast<uint8_t>(colour)); }

  static void fill_rect(int left, int top, int right, int bottom, int colour) {
    for (int y = top; y <= bottom; y++) {
      for (int x = left; x <= right; x++) {
        pc::machine().video.set_pixel(x, y, static_cast<uint8_t>(colour));
      }
    }
  }

  // Every pixel of the rectangle, corners included, must have `colour`.
  static ::testing::AssertionResult rect_is(int left, int top, int right, int bottom, int colour) {
    for (int y = top; y <= bottom; y++) {
      for (int x = left; x <= right; x++) {
        if (pixel(x, y) != colour) {
          return ::testing::AssertionFailure()
                 << "pixel (" << x << ", " << y << ") is " << pixel(x, y) << ", not " << colour
                 << " as in all of (" << left << ", " << top << ")-(" << right << ", " << bottom
                 << ")";
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  // `rows` is a picture of the screen from (left, top), one character a
  // pixel, each character a colour by `legend`.
  static ::testing::AssertionResult picture_is(int left, int top,
                                               const std::vector<std::string>& rows,
                                               const std::map<char, int>& legend) {
    for (size_t r = 0; r < rows.size(); r++) {
      for (size_t c = 0; c < rows[r].size(); c++) {
        int x = left + static_cast<int>(c);
        int y = top + static_cast<int>(r);
        int want = legend.at(rows[r][c]);
        if (pixel(x, y) != want) {
          return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                               << pixel(x, y) << ", want " << want << " ('"
                                               << rows[r][c] << "' in row " << r << ")";
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  static std::vector<uint8_t> snapshot() {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < pc::VideoMemory::kHeight; y++) {
      const uint8_t* row = pc::machine().video.row(y);
      pixels.insert(pixels.end(), row, row + pc::VideoMemory::kWidth);
    }
    return pixels;
  }

  pc::NullHost host_;
};
