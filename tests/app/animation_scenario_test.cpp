// A replay written as an animated GIF (veldrin-replay --gif): a journey's
// frames, with the arrow where the program showed it, ending on the
// replay's last picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "hosts/pointer.h"
#include "tests/support/animation.h"
#include "tests/support/replay_run.h"

namespace {

using testing_support::Animation;
using testing_support::read_animation;

TEST(AnimationScenario, AJourneyIsFramesOfItsPicturesEndingOnTheLastWithTheArrow) {
  // Open the list, choose January, wait a minute doing nothing, shoot.
  const std::string script =
      "move 140 30\nclick left\nmove 60 51\nwait 100\nclick left\nwait 200\nmove 300 300\n"
      "wait 60000\nshot end.png\n";
  std::string dir;
  testing_support::RunOptions options;
  options.arguments = {"--gif", "journey.gif"};
  const testing_support::ReplayResult result =
      testing_support::run_script(VELDRIN_REPLAY, script, &dir, testing_support::Output::Captured,
                                  options);
  EXPECT_EQ(result.status, 3) << result.err;
  const Animation animation = read_animation(dir + "/journey.gif");
  const testing_support::Screenshot end = testing_support::read_screenshot(dir + "/end.png");
  testing_support::remove_folder(dir);
  ASSERT_TRUE(animation.ok);
  ASSERT_TRUE(end.ok);

  EXPECT_TRUE(animation.loops);
  // The list opening, January highlighted, the month, the arrow moved.
  EXPECT_GE(animation.frames.size(), 4u);
  int total_cs = 0;
  for (const testing_support::AnimationFrame& frame : animation.frames) {
    EXPECT_LE(frame.delay_cs, 100) << "no frame is longer than a second";
    total_cs += frame.delay_cs;
  }
  EXPECT_LT(total_cs, 60 * 100) << "the idle minute is shortened";

  // The last picture is the shot, with the arrow at (300, 300) over it.
  int arrow_pixels = 0;
  for (int y = 0; y < end.height; ++y) {
    for (int x = 0; x < end.width; ++x) {
      const char cell = hosts::pointer_cell(hosts::kArrowPointer, x - 300, y - 300);
      const int expected = cell == 'X' ? 0 : cell == '.' ? 15 : end.at(x, y);
      if (cell != ' ') ++arrow_pixels;
      ASSERT_EQ(animation.at(x, y), expected) << "at (" << x << ", " << y << ")";
    }
  }
  EXPECT_GT(arrow_pixels, 0);
}

// A disk that fills while the animation is written: said once, the run
// fails, and nothing is left of the animation, neither at its name nor
// beside it.
TEST(AnimationScenario, AnAnimationTheDiskCannotHoldIsSaidAndLeavesNothing) {
  std::string dir;
  testing_support::RunOptions options;
  options.arguments = {"--gif", "journey.gif"};
  options.largest_file_bytes = 4096;
  const testing_support::ReplayResult result = testing_support::run_script(
      VELDRIN_REPLAY, "move 140 30\nclick left\nwait 200\nclose\n", &dir,
      testing_support::Output::Captured, options);
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  testing_support::remove_folder(dir);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "veldrin-replay: cannot write \"journey.gif\": File too large; nothing "
                        "was written there\n");
  EXPECT_EQ(names, std::set<std::string>{"script.txt"});
}

}  // namespace
