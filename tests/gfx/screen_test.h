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
#include "tests/support/graphics_mode.h"

class ScreenTest : public testing_support::GraphicsModeTest {
 protected:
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
};
