// Squeeze_Mouse's command table and the mouse services over the machine's
// driver.

#include <gtest/gtest.h>

#include "gfx/toolkit/gfxfunc1.h"
#include "gfx/toolkit/graph7m.h"
#include "pc/machine.h"
#include "pc/null_host.h"

namespace {

// Drives Squeeze_Mouse by command number, and the services built around it, against the machine's
// own mouse driver. Each test starts from a reset machine with a host attached, feeds movement and
// presses straight into the driver, and reads the result through the command's pointers or through
// the globals numbuttons, mx, my and buttons. Visibility is a nesting counter that stands at -1
// after a reset: a hide lowers it, a show raises it, and the pointer appears at 0.
class MouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::reset_machine();
    pc::attach_host(host_);
  }
  // Runs while host_ still exists, because the fixture's members are destroyed only after
  // TearDown.
  void TearDown() override { pc::reset_machine(); }

  static pc::MouseDriver& driver() { return pc::machine().mouse; }

  pc::NullHost host_;
};

TEST_F(MouseTest, ResetReportsDriverAndButtonCountAndHidesThePointer) {
  // Moves the counter off its resting -1, so the last check proves that command 0 put it back.
  driver().show();
  int n = -7;
  EXPECT_EQ(Squeeze_Mouse(0, nullptr, nullptr, &n), -1);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(driver().hide_counter(), -1);
}

TEST_F(MouseTest, ShowAndHideTakeNullPointersAndNest) {
  Squeeze_Mouse(0, nullptr, nullptr, &numbuttons);
  EXPECT_EQ(Squeeze_Mouse(2, nullptr, nullptr, nullptr), 1);
  // Hidden at -1 to begin with, so one hide gives -2. The first show only gets back to -1, still
  // hidden, and the second brings the pointer up.
  EXPECT_EQ(driver().hide_counter(), -2);
  EXPECT_EQ(Squeeze_Mouse(1, nullptr, nullptr, nullptr), 1);
  EXPECT_FALSE(driver().pointer_visible());
  EXPECT_EQ(Squeeze_Mouse(1, nullptr, nullptr, nullptr), 1);
  EXPECT_TRUE(driver().pointer_visible());
}

TEST_F(MouseTest, PositionAndButtonsComeThroughTheirOwnPointers) {
  driver().pointer_moved(123, 456);
  driver().button_changed(pc::MouseButton::Right, true);
  int x = -1;
  int y = -1;
  int b = -1;
  EXPECT_EQ(Squeeze_Mouse(3, &x, &y, &b), 1);
  EXPECT_EQ(x, 123);
  EXPECT_EQ(y, 456);
  EXPECT_EQ(b, 2);
}

// The driver counts 8 mickeys per 8 pixels across and 16 per 8 down, so
// equal moves give unequal counts and a swap of CX and DX shows.
TEST_F(MouseTest, MotionCountersComeThroughXAndYAndLeaveButtonsAlone) {
  int start_x = 0;
  int start_y = 0;
  int b = 0;
  Squeeze_Mouse(3, &start_x, &start_y, &b);
  int x = 0;
  int y = 0;
  // Reading the counters empties them, so only the move that follows is counted.
  Squeeze_Mouse(11, &x, &y, &b);
  driver().pointer_moved(start_x + 16, start_y - 8);
  b = 99;
  EXPECT_EQ(Squeeze_Mouse(11, &x, &y, &b), 1);
  EXPECT_EQ(x, 16);
  // 8 pixels up at 16 mickeys per 8 pixels is -16, while 16 pixels across is 16.
  EXPECT_EQ(y, -16);
  EXPECT_EQ(b, 99);
}

TEST_F(MouseTest, SensitivityIsSetFromTheThreeIntegers) {
  int horizontal = 30;
  int vertical = 40;
  int threshold = 60;
  EXPECT_EQ(Squeeze_Mouse(26, &horizontal, &vertical, &threshold), 1);
  EXPECT_EQ(driver().sensitivity_horizontal(), 30);
  EXPECT_EQ(driver().sensitivity_vertical(), 40);
  EXPECT_EQ(driver().double_speed_threshold(), 60);
  // The three pointers are inputs here, and the command must not write to them.
  EXPECT_EQ(horizontal, 30);
  EXPECT_EQ(vertical, 40);
  EXPECT_EQ(threshold, 60);
}

TEST_F(MouseTest, UnknownCommandIssuesNothingAndTouchesNoPointer) {
  driver().pointer_moved(10, 20);
  for (int command : {4, 7, 10, 12, 25, 27, -1}) {
    int x = 111;
    int y = 222;
    int b = 333;
    Squeeze_Mouse(command, &x, &y, &b);
    EXPECT_EQ(x, 111) << command;
    EXPECT_EQ(y, 222) << command;
    EXPECT_EQ(b, 333) << command;
    EXPECT_EQ(driver().hide_counter(), -1) << command;
    // The movement queued before the loop is still waiting, so none of these commands polled the
    // driver.
    EXPECT_TRUE(driver().input_pending()) << command;
  }
}

TEST_F(MouseTest, ServicesKeepTheMouseState) {
  numbuttons = 0;
  getmouse();
  EXPECT_EQ(numbuttons, 3);
  EXPECT_FALSE(driver().pointer_visible());
  showmouse();
  EXPECT_TRUE(driver().pointer_visible());
  hidemouse();
  hidemouse();
  // The show had raised the counter to 0, so two hides take it to -2 and two shows are needed to
  // undo them.
  EXPECT_EQ(driver().hide_counter(), -2);
  showmouse();
  showmouse();

  driver().pointer_moved(5, 6);
  driver().button_changed(pc::MouseButton::Left, true);
  driver().button_changed(pc::MouseButton::Right, true);
  trackmouse();
  EXPECT_EQ(mx, 5);
  EXPECT_EQ(my, 6);
  // One poll takes in the move and the first press but stops before the second press. The right
  // button therefore shows only on the next call, as 1 + 2 = 3.
  EXPECT_EQ(buttons, 1);
  trackmouse();
  EXPECT_EQ(buttons, 3);
}

}  // namespace
