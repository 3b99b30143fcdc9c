// The mouse driver as a program sees it: interrupt 33h through int86.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/input.h"
#include "pc/machine.h"
#include "pc/null_host.h"
#include "tests/support/case_name.h"

namespace {

using pc::MouseButton;

// Counts the mouse reads and can deliver input at the moment of a read, as
// a host does that turns its pending events into notifications when polled.
class PollingHost : public pc::NullHost {
 public:
  void take_input() override {
    ++input_looks;
    if (on_take_input) on_take_input();
  }
  int input_looks = 0;
  std::function<void()> on_take_input;
};

// Function 03h's answer: CX, DX, BX.
struct Reading {
  int x, y, buttons;
  bool operator==(const Reading& other) const {
    return x == other.x && y == other.y && buttons == other.buttons;
  }
};

std::ostream& operator<<(std::ostream& os, const Reading& r) {
  return os << "(" << r.x << ", " << r.y << ") buttons " << r.buttons;
}

class MouseDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::reset_machine();
    pc::attach_host(host_);
  }

  // Calls the driver with every other register holding a marker value, so
  // that a register the function must leave alone shows when it changes.
  REGS call(unsigned short function, unsigned short bx = 0x1111, unsigned short cx = 0x2222,
            unsigned short dx = 0x3333) {
    REGS in{};
    in.x.ax = function;
    in.x.bx = bx;
    in.x.cx = cx;
    in.x.dx = dx;
    in.x.si = 0x4444;
    in.x.di = 0x5555;
    in.x.cflag = 0x6666;
    in.x.flags = 0x7777;
    REGS out{};
    last_result_ = int86(0x33, &in, &out);
    return out;
  }

  Reading read() {
    const REGS out = call(0x03);
    return {out.x.cx, out.x.dx, out.x.bx};
  }

  PollingHost host_;
  int last_result_ = 0;
};

TEST_F(MouseDriverTest, ResetReportsAnInstalledThreeButtonDriverAndHidesThePointer) {
  call(0x01);  // visible before the reset
  ASSERT_TRUE(pc::machine().mouse.pointer_visible());

  const REGS out = call(0x00);

  EXPECT_EQ(out.x.ax, 0xFFFF);
  EXPECT_EQ(last_result_, -1);
  EXPECT_EQ(out.x.bx, 3);
  EXPECT_EQ(out.x.cx, 0x2222);
  EXPECT_EQ(out.x.dx, 0x3333);
  EXPECT_EQ(out.x.si, 0x4444);
  EXPECT_EQ(out.x.flags, 0x7777);
  EXPECT_EQ(pc::machine().mouse.hide_counter(), -1);
  EXPECT_FALSE(pc::machine().mouse.pointer_visible());
}

struct HideCase {
  std::string calls;  // after a reset: S show, H hide
  int counter;
};

class HideCounterTest : public MouseDriverTest,
                        public ::testing::WithParamInterface<HideCase> {};

TEST_P(HideCounterTest, ShowsUndoHidesAndNeverRiseAboveVisible) {
  call(0x00);
  for (char c : GetParam().calls) {
    const REGS out = call(c == 'S' ? 0x01 : 0x02);
    EXPECT_EQ(out.x.bx, 0x1111);
    EXPECT_EQ(out.x.cx, 0x2222);
    EXPECT_EQ(out.x.dx, 0x3333);
  }
  EXPECT_EQ(pc::machine().mouse.hide_counter(), GetParam().counter);
  EXPECT_EQ(pc::machine().mouse.pointer_visible(), GetParam().counter == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, HideCounterTest,
    ::testing::Values(HideCase{"", -1},          // the reset hides
                      HideCase{"S", 0},          // one show undoes it
                      HideCase{"SS", 0},         // a second show stays visible
                      HideCase{"SSH", -1},       // so one hide is enough again
                      HideCase{"SHH", -2},       // hides nest
                      HideCase{"SHHS", -1},      // one show undoes one hide
                      HideCase{"SHHSS", 0},      // every hide undone: visible
                      HideCase{"HHHSSSS", 0},    // reset's hide counts too
                      HideCase{"HHHSSS", -1}),
    [](const ::testing::TestParamInfo<HideCounterTest::ParamType>& info) {
      return test_support::case_name(info.index, info.param.calls);
    });

TEST_F(MouseDriverTest, ReadGivesPositionAndButtonsFromOneReading) {
  call(0x00);
  pc::notify_pointer_moved(100, 200);
  pc::notify_button_changed(MouseButton::Left, true);
  pc::notify_button_changed(MouseButton::Middle, true);

  // Each button change is its own reading.
  EXPECT_EQ(read(), (Reading{100, 200, 1}));
  EXPECT_EQ(read(), (Reading{100, 200, 5}));
  EXPECT_EQ(read(), (Reading{100, 200, 5}));
}

TEST_F(MouseDriverTest, ReadLeavesTheOtherRegistersAlone) {
  const REGS out = call(0x03);
  EXPECT_EQ(out.x.ax, 0x0003);
  EXPECT_EQ(out.x.si, 0x4444);
  EXPECT_EQ(out.x.di, 0x5555);
  EXPECT_EQ(out.x.cflag, 0x6666);
  EXPECT_EQ(out.x.flags, 0x7777);
}

TEST_F(MouseDriverTest, PressAndReleaseNotifiedTogetherAreSeenByTwoReads) {
  pc::notify_button_changed(MouseButton::Left, true);
  pc::notify_button_changed(MouseButton::Left, false);

  EXPECT_EQ(read().buttons, 1);
  EXPECT_EQ(read().buttons, 0);
}

TEST_F(MouseDriverTest, MovesAreAppliedUpToTheNextButtonChange) {
  pc::notify_pointer_moved(10, 20);
  pc::notify_pointer_moved(11, 21);
  pc::notify_button_changed(MouseButton::Right, true);
  pc::notify_pointer_moved(30, 40);
  pc::notify_button_changed(MouseButton::Right, false);
  pc::notify_pointer_moved(50, 60);

  EXPECT_EQ(read(), (Reading{11, 21, 2}));
  EXPECT_EQ(read(), (Reading{30, 40, 0}));
  EXPECT_EQ(read(), (Reading{50, 60, 0}));
  EXPECT_EQ(pc::machine().mouse.pointer_x(), 50);
  EXPECT_EQ(pc::machine().mouse.pointer_y(), 60);
}

// A left click and a right press wait for a reading at `read_ms` of the
// program's clock; the reading before was at `previous_read_ms` (none: the
// machine has just started, clock 0). Each later reading is 1 ms on, as a
// mouse read moves the clock on by 1 ms.
struct FoldCase {
  const char* name;
  long previous_read_ms;  // -1: no reading before
  std::uint64_t read_ms;
  std::vector<int> buttons;  // what three readings show
};

void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.name; }

class FoldTest : public MouseDriverTest, public ::testing::WithParamInterface<FoldCase> {};

TEST_P(FoldTest, ChangesTheProgramWasNotReadingForFoldIntoThePresentState) {
  const FoldCase& c = GetParam();
  if (c.previous_read_ms >= 0) {
    pc::machine().clock_ms = static_cast<std::uint64_t>(c.previous_read_ms) - 1;
    read();
  }
  pc::notify_pointer_moved(100, 200);
  pc::notify_button_changed(MouseButton::Left, true);
  pc::notify_button_changed(MouseButton::Left, false);
  pc::notify_pointer_moved(110, 210);
  pc::notify_button_changed(MouseButton::Right, true);

  std::vector<int> seen;
  pc::machine().clock_ms = c.read_ms - 1;
  for (int i = 0; i < 3; ++i) {
    const Reading reading = read();
    seen.push_back(reading.buttons);
    if (reading.buttons == 2) {
      EXPECT_EQ(reading, (Reading{110, 210, 2}));
    }
  }
  EXPECT_EQ(seen, c.buttons);
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, FoldTest,
    ::testing::Values(FoldCase{"NextLoopRead", 1000, 1001, {1, 0, 2}},
                      FoldCase{"AtTheInterval", 1000, 1050, {1, 0, 2}},
                      FoldCase{"JustPastTheInterval", 1000, 1051, {2, 2, 2}},
                      FoldCase{"LongAfter", 1000, 9000, {2, 2, 2}},
                      FoldCase{"SoonAfterPowerOn", -1, 50, {1, 0, 2}},
                      FoldCase{"LongAfterPowerOn", -1, 51, {2, 2, 2}}),
    [](const ::testing::TestParamInfo<FoldCase>& info) { return std::string(info.param.name); });

TEST_F(MouseDriverTest, TheQueueKeepsOnlyTheLatestChangesWhileNothingReads) {
  constexpr int kClicks = 40;
  for (int i = 0; i < kClicks; ++i) {
    pc::notify_pointer_moved(i, i);
    pc::notify_button_changed(MouseButton::Left, true);
    pc::notify_button_changed(MouseButton::Left, false);
  }
  std::vector<Reading> seen;
  while (pc::machine().mouse.input_pending() && seen.size() < 1000) seen.push_back(read());
  EXPECT_LE(seen.size(), pc::MouseDriver::kQueueLimit);
  // The latest clicks are each still seen as a press and a release.
  constexpr int kLatest = 8;
  ASSERT_GE(seen.size(), 2u * kLatest);
  for (int k = 0; k < kLatest; ++k) {
    const int click = kClicks - kLatest + k;
    const std::size_t at = seen.size() - 2 * kLatest + 2 * k;
    EXPECT_EQ(seen[at], (Reading{click, click, 1})) << click;
    EXPECT_EQ(seen[at + 1], (Reading{click, click, 0})) << click;
  }
  EXPECT_FALSE(pc::machine().mouse.input_pending());
}

TEST_F(MouseDriverTest, PositionsAreClampedToTheScreen) {
  pc::notify_pointer_moved(-5, 1000);
  EXPECT_EQ(read(), (Reading{0, 479, 0}));
  pc::notify_pointer_moved(640, -1);
  EXPECT_EQ(read(), (Reading{639, 0, 0}));
}

TEST_F(MouseDriverTest, ReadPollsTheHostFirstAndSeesWhatThePollDelivered) {
  host_.on_take_input = [] {
    pc::notify_pointer_moved(7, 8);
    pc::notify_button_changed(MouseButton::Left, true);
  };
  EXPECT_EQ(read(), (Reading{7, 8, 1}));
  EXPECT_EQ(host_.input_looks, 1);
}

TEST_F(MouseDriverTest, OnlyThePositionReadPollsTheHost) {
  for (unsigned short function : {0x00, 0x01, 0x02, 0x0B, 0x1A}) call(function);
  EXPECT_EQ(host_.input_looks, 0);
}

TEST_F(MouseDriverTest, MotionCountersCountMickeysAndClearOnRead) {
  pc::notify_pointer_moved(330, 250);  // from the start at (320, 240)
  pc::notify_pointer_moved(325, 245);

  REGS out = call(0x0B);
  EXPECT_EQ(out.x.cx, 5);        // 1 mickey per pixel across
  EXPECT_EQ(out.x.dx, 10);       // 2 per pixel down
  EXPECT_EQ(out.x.bx, 0x1111);

  out = call(0x0B);
  EXPECT_EQ(out.x.cx, 0);
  EXPECT_EQ(out.x.dx, 0);

  pc::notify_pointer_moved(300, 200);
  out = call(0x0B);
  EXPECT_EQ(static_cast<short>(out.x.cx), -25);
  EXPECT_EQ(static_cast<short>(out.x.dx), -90);
}

TEST_F(MouseDriverTest, ResetClearsTheMotionCounters) {
  pc::notify_pointer_moved(0, 0);
  call(0x00);
  const REGS out = call(0x0B);
  EXPECT_EQ(out.x.cx, 0);
  EXPECT_EQ(out.x.dx, 0);
}

TEST_F(MouseDriverTest, SensitivityIsStoredAndResetRestoresTheDefaults) {
  const REGS out = call(0x1A, 10, 20, 30);
  EXPECT_EQ(out.x.ax, 0x1A);
  const pc::MouseDriver& mouse = pc::machine().mouse;
  EXPECT_EQ(mouse.sensitivity_horizontal(), 10);
  EXPECT_EQ(mouse.sensitivity_vertical(), 20);
  EXPECT_EQ(mouse.double_speed_threshold(), 30);

  pc::notify_pointer_moved(400, 300);
  EXPECT_EQ(read(), (Reading{400, 300, 0}));  // an absolute pointer is not scaled

  call(0x00);
  EXPECT_EQ(mouse.sensitivity_horizontal(), 50);
  EXPECT_EQ(mouse.sensitivity_vertical(), 50);
  EXPECT_EQ(mouse.double_speed_threshold(), 50);
}

TEST_F(MouseDriverTest, UnknownFunctionsAndInterruptsChangeNoRegister) {
  for (unsigned short function : {0x04, 0x0A, 0x21, 0xFFFF}) {
    const REGS out = call(function);
    EXPECT_EQ(out.x.ax, function);
    EXPECT_EQ(out.x.bx, 0x1111);
    EXPECT_EQ(out.x.cx, 0x2222);
    EXPECT_EQ(out.x.dx, 0x3333);
    EXPECT_EQ(out.x.flags, 0x7777);
  }
  REGS regs{};
  regs.x.ax = 0x0000;
  regs.x.bx = 0x1234;
  EXPECT_EQ(int86(0x10, &regs, &regs), 0);
  EXPECT_EQ(regs.x.bx, 0x1234);
  EXPECT_EQ(pc::machine().mouse.hide_counter(), -1);
}

TEST_F(MouseDriverTest, QuitShowsTheRightButtonAloneOnEveryLaterRead) {
  pc::notify_pointer_moved(50, 60);
  pc::notify_button_changed(MouseButton::Left, true);
  pc::notify_quit();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(read(), (Reading{50, 60, 2}));
}

TEST_F(MouseDriverTest, ARepeatedPressIsNoNewState) {
  pc::notify_button_changed(MouseButton::Left, true);
  pc::notify_button_changed(MouseButton::Left, true);
  pc::notify_button_changed(MouseButton::Left, false);
  EXPECT_EQ(read().buttons, 1);
  EXPECT_EQ(read().buttons, 0);
}

}  // namespace
