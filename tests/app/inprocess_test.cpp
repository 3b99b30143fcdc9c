// The calendar run in this process on the script host, to see what it holds
// and what the heap gave when it ends. The program's state lives for the
// whole process, so the journey runs once in the test's own process and
// the death tests run in processes of their own (threadsafe style).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "app/appstate.h"
#include "calendar/current_day.h"
#include "app/veldrin.h"
#include "gfx/graphlib.h"
#include "pc/machine.h"
#include "hosts/script/host.h"

namespace {

int run(const std::string& text, std::size_t heap_limit = pc::FarHeap::kUnlimited,
        int year = 0) {
  auto in = std::make_unique<std::istringstream>(text);
  hosts::script::ScriptSummary summary;
  std::string error;
  if (!hosts::script::check_script(*in, summary, error)) {
    ADD_FAILURE() << error;
    return -1;
  }
  pc::reset_machine();
  pc::machine().heap.set_limit(heap_limit);
  pc::ask_year(year);
  hosts::script::ScriptHost host(std::move(in), summary, [] {
    std::fprintf(stderr, "the script ended while the program was still running\n");
    std::exit(3);
  });
  return pc::run_program(host, veldrin_main);
}

int video(int x, int y) { return pc::machine().video.pixel(x, y); }

int expected_february_first_row(int x) {
  if (x == 45 || x == 46) return 0;  // the panel's doubled left edge
  if (x == 72 || x == 75) return 0;  // the outer frame and the grid border
  return 7;
}

// February is chosen; then the list is opened twice over its view, a month
// highlighted, and a right press outside both boxes closes the list and
// ends the program in one turn.
TEST(InProcessJourney, RightPressOutsideClosesTheListAndEndsInTheSameTurn) {
  int status = run(
      "wait 20\n"
      "move 140 30\nclick left\nmove 60 62\nwait 5\nclick left\nwait 150\n"
      "move 140 30\nclick left\nclick left\n"
      "move 60 100\nwait 5\n"
      "move 300 300\ndown right\nwait 10\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(activewindow, 2);
  EXPECT_EQ(curmonth, 1);
  EXPECT_EQ(pic, nullptr);
  EXPECT_EQ(pc::machine().heap.bytes_in_use(), 0u);
  EXPECT_TRUE(pc::machine().mouse.pointer_visible());
  EXPECT_FALSE(pc::machine().display_open);
  for (int x = 30; x <= 135; x++) {
    EXPECT_EQ(video(x, 45), 1) << x;
    EXPECT_EQ(video(x, 60), 7) << x;
    EXPECT_EQ(video(x, 120), expected_february_first_row(x)) << x;
    EXPECT_EQ(video(x, 130), expected_february_first_row(x)) << x;
  }
}

class InProcessDeathTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

const char kOpenAndEnd[] = "wait 20\nmove 140 30\nclick left\nmove 300 300\nclick right\n";

// The block asked for is what the wider rectangle x 20 to 150 needs.
TEST_F(InProcessDeathTest, NoBlockForTheSavedRegionEndsWithStatusOne) {
  const std::size_t size = imagesize(20, 40, 150, 190);
  EXPECT_EXIT(std::exit(run(kOpenAndEnd, size)), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(run(kOpenAndEnd, size - 1), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(run(kOpenAndEnd, 0), ::testing::ExitedWithCode(1), "");
}

// Without a display the program says so and ends with status 1; the
// script holds no key, so the wait for one returns at once.
TEST_F(InProcessDeathTest, GraphicsFailureEndsWithStatusOne) {
  EXPECT_EXIT(run("nodisplay\nwait 20\n"), ::testing::ExitedWithCode(1), "");
}

// A year with more than four digits has no room in the headings: the
// program refuses it before graphics mode, as the hosts refuse it first.
TEST_F(InProcessDeathTest, AYearBeyondFourDigitsIsRefusedWithStatusTwo) {
  EXPECT_EXIT(std::exit(run(kOpenAndEnd, pc::FarHeap::kUnlimited, 10000)),
              ::testing::ExitedWithCode(2), "the calendar cannot show the year 10000\n");
  EXPECT_EXIT(std::exit(run(kOpenAndEnd, pc::FarHeap::kUnlimited, 9999)),
              ::testing::ExitedWithCode(0), "");
}

}  // namespace
