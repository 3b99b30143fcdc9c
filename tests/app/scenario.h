// Scenario tests: the calendar run through the replay runner, with its
// screenshots compared to rules and to pictures drawn in-process on a
// machine of the test's own.
#pragma once

#include <string>
#include <vector>

#include "tests/support/replay_run.h"
#include "tests/gfx/screen_test.h"

struct Replay {
  testing_support::ReplayResult result;
  std::string dir;

  testing_support::Screenshot shot(const std::string& name) const {
    return testing_support::read_screenshot(dir + "/" + name);
  }
};

// The script replayed, with `arguments` given before its name (--year
// 2027, say).
inline Replay replay(const std::string& script, const std::vector<std::string>& arguments = {}) {
  testing_support::RunOptions options;
  options.arguments = arguments;
  Replay run;
  run.result = testing_support::run_script(VELDRIN_REPLAY, script, &run.dir,
                                           testing_support::Output::Captured, options);
  return run;
}

struct Pixel {
  int x;
  int y;
  int colour;
  const char* what;
};

class ScenarioTest : public ScreenTest {
 protected:
  // Puts a screenshot into the test's video memory, to draw on top of it.
  static void show(const testing_support::Screenshot& shot) {
    for (int y = 0; y < pc::VideoMemory::kHeight; y++) {
      for (int x = 0; x < pc::VideoMemory::kWidth; x++) {
        pc::machine().video.set_pixel(x, y, shot.at(x, y));
      }
    }
  }

  static ::testing::AssertionResult pixels_are(const testing_support::Screenshot& shot,
                                               const std::vector<Pixel>& table) {
    if (!shot.ok) return ::testing::AssertionFailure() << "no screenshot";
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    bool failed = false;
    for (const Pixel& p : table) {
      if (shot.at(p.x, p.y) != p.colour) {
        if (!failed) result = ::testing::AssertionFailure();
        failed = true;
        result << "\n  " << p.what << ": (" << p.x << ", " << p.y << ") is "
               << int(shot.at(p.x, p.y)) << ", want " << p.colour;
      }
    }
    return result;
  }

  // The shot matches `other` everywhere, or everywhere outside the
  // rectangle (left, top)-(right, bottom) when one is given.
  static ::testing::AssertionResult same(const testing_support::Screenshot& shot,
                                         const testing_support::Screenshot& other, int left = 1,
                                         int top = 1, int right = 0, int bottom = 0) {
    if (!shot.ok || !other.ok) return ::testing::AssertionFailure() << "no screenshot";
    for (int y = 0; y < shot.height; y++) {
      for (int x = 0; x < shot.width; x++) {
        bool excluded = x >= left && x <= right && y >= top && y <= bottom;
        if (!excluded && shot.at(x, y) != other.at(x, y)) {
          return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                               << int(shot.at(x, y)) << ", not "
                                               << int(other.at(x, y));
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  // The rectangle of the shot matches the test's video memory.
  static ::testing::AssertionResult region_is_screen(const testing_support::Screenshot& shot,
                                                     int left, int top, int right, int bottom) {
    if (!shot.ok) return ::testing::AssertionFailure() << "no screenshot";
    for (int y = top; y <= bottom; y++) {
      for (int x = left; x <= right; x++) {
        if (shot.at(x, y) != pixel(x, y)) {
          return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                               << int(shot.at(x, y)) << ", want " << pixel(x, y);
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  static ::testing::AssertionResult is_screen(const testing_support::Screenshot& shot) {
    return region_is_screen(shot, 0, 0, pc::VideoMemory::kWidth - 1,
                            pc::VideoMemory::kHeight - 1);
  }
};
