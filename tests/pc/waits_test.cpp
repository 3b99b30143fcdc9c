// The machine's rules of time on a host with time of its own: when it
// blocks, when it shows the picture, how the clock counts real waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "pc/dos.h"
#include "pc/input.h"
#include "pc/machine.h"
#include "pc/null_host.h"

namespace {

using pc::ScanCode;

// A host on a time of its own that passes only in its waits: a wait jumps
// to the next input's arrival or to its deadline, whichever comes first.
// What the machine asks of it is logged.
class RealTimeHost : public pc::NullHost {
 public:
  void take_input() override {
    log.push_back("take");
    while (!arrivals.empty() && arrivals.front().first <= now) {
      const std::function<void()> input = std::move(arrivals.front().second);
      arrivals.erase(arrivals.begin());
      input();
    }
  }
  // While `declining`, a host that shows at most one picture a display
  // frame, as the page does: it says no and the rows stay changed.
  bool present(const pc::VideoMemory& video, pc::PointerPlace) override {
    if (declining) {
      log.push_back("declined rows " + std::to_string(video.changed_top()) + "-" +
                    std::to_string(video.changed_bottom()));
      return false;
    }
    log.push_back("present rows " + std::to_string(video.changed_top()) + "-" +
                  std::to_string(video.changed_bottom()));
    return true;
  }
  double now_ms() override { return now; }
  bool wait(double deadline_ms) override {
    ++waits;
    double until = deadline_ms == kNoDeadline ? std::numeric_limits<double>::infinity() : deadline_ms;
    if (!arrivals.empty()) until = std::min(until, arrivals.front().first);
    if (until == std::numeric_limits<double>::infinity()) {
      ADD_FAILURE() << "blocked with nothing that could end the wait";
      return false;
    }
    now = std::max(now, until);
    return true;
  }
  bool keystroke_may_come() const override { return true; }

  // `input` arrives at `at_ms` of the host's time; in order of time.
  void arrive(double at_ms, std::function<void()> input) {
    // Only the front entry is ever examined, so an input queued behind a later one would be held
    // back until that later time.
    arrivals.emplace_back(at_ms, std::move(input));
  }

  double now = 0;
  int waits = 0;
  bool declining = false;
  std::vector<std::string> log;
  std::vector<std::pair<double, std::function<void()>>> arrivals;
};

void press(ScanCode code) {
  pc::notify_key(code, true);
  pc::notify_key(code, false);
}

// Function 3 of the mouse interrupt returns the buttons as bits in bx (1 left, 2 right) and the
// position in cx and dx.
REGS read_mouse() {
  REGS regs{};
  regs.x.ax = 0x03;
  int86(0x33, &regs, &regs);
  return regs;
}

class Waits : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::reset_machine();
    pc::attach_host(host_);
    ASSERT_EQ(pc::open_display(), "");
  }
  RealTimeHost host_;
};

TEST_F(Waits, AnIdleMouseReadBlocksUntilInputAndTheReadSeesIt) {
  host_.arrive(500, [] { pc::notify_pointer_moved(10, 20); });
  const REGS regs = read_mouse();
  EXPECT_EQ(regs.x.cx, 10);
  EXPECT_EQ(regs.x.dx, 20);
  // One wait carries the host from 0 straight to 500, which shows that the read slept instead of
  // polling.
  EXPECT_EQ(host_.waits, 1);
  EXPECT_EQ(host_.now, 500);
  EXPECT_EQ(pc::clock_ms(), 1u) << "a blocked read is still one read of the clock";
}

// Press and release are both queued before the first read. The reads must return them one at a
// time, 1 and then 0, or a quick click would be lost to the program.
TEST_F(Waits, AMouseReadWithInputWaitingDoesNotBlock) {
  pc::notify_button_changed(pc::MouseButton::Left, true);
  pc::notify_button_changed(pc::MouseButton::Left, false);
  EXPECT_EQ(read_mouse().x.bx, 1);
  EXPECT_EQ(read_mouse().x.bx, 0) << "the release was still waiting";
  EXPECT_EQ(host_.waits, 0);
}

TEST_F(Waits, ThePictureIsShownBeforeNewInputIsTaken) {
  host_.arrive(0, [] { pc::notify_pointer_moved(1, 1); });
  read_mouse();
  ASSERT_GE(host_.log.size(), 2u);
  EXPECT_EQ(host_.log[0], "present rows 0-480") << "the cleared screen of entering graphics mode";
  EXPECT_EQ(host_.log[1], "take");
}

TEST_F(Waits, AKeyboardCheckWithAKeystrokeWaitingShowsNothing) {
  kbhit();  // shows the cleared screen of entering graphics mode
  host_.log.clear();
  pc::machine().video.set_pixel(3, 3, 4);
  press(ScanCode::A);
  kbhit();
  EXPECT_TRUE(host_.log.empty()) << "the program is about to take the key and draw its answer";
  _bios_keybrd(_KEYBRD_READ);
  kbhit();
  EXPECT_EQ(host_.log, (std::vector<std::string>{"present rows 3-4"}))
      << "with none waiting the change is shown; at the same clock reading no input is taken";
}

TEST_F(Waits, ADelaySleepsUntilItsEndAndTakesInputOnTheWay) {
  host_.arrive(20, [] { press(ScanCode::A); });
  delay(50);
  EXPECT_EQ(host_.now, 50);
  EXPECT_EQ(pc::clock_ms(), 50u);
  // The delay lets the key into the buffer but does not consume it, and it does not end early
  // because of it.
  EXPECT_EQ(pc::machine().keyboard.count(), 1);
  EXPECT_EQ(host_.waits, 2) << "woken by the key, then on to the delay's end";
}

// The page's path: a host that declines a picture is asked again after
// the next wait, with every change since the picture it last showed.
TEST_F(Waits, APictureTheHostDeclinesIsOfferedAgainAfterTheWaitWithEveryChange) {
  kbhit();  // shows the cleared screen of entering graphics mode
  host_.log.clear();
  host_.declining = true;
  pc::machine().video.set_pixel(3, 10, 4);
  host_.arrive(30, [this] {
    host_.declining = false;
    pc::machine().video.set_pixel(3, 20, 4);
  });
  delay(50);
  // Declined at the delay's start and before its wait; after the wait
  // (the frame came with the input), shown with both changes.
  EXPECT_EQ(host_.log, (std::vector<std::string>{"declined rows 10-11", "take", "declined rows 10-11",
                                                 "take", "present rows 10-21", "take"}));
  EXPECT_FALSE(pc::machine().video.changed()) << "the picture shown counts as shown";
}

struct BlinkCase {
  const char* name;
  double key_at_ms;  // negative: none comes
  unsigned expected_without_key;
  // The machine's clock moves by whole delays while the host's time stops at the key, so this can
  // be ahead of expected_now_ms.
  std::uint64_t expected_clock_ms;
  double expected_now_ms;
};

class HalfBlink : public Waits, public ::testing::WithParamInterface<BlinkCase> {};

// The call stands for 64 delays of 5 ms, 320 ms in all. A key at 12 falls in the third delay, from
// 10 to 15: two delays passed without a key, the clock reads 15 and the host 12. A key at 318
// falls in the last one, from 315 to 320, which gives 63, 320 and 318.
TEST_P(HalfBlink, SleepsOnceUntilAKeystrokeOrItsEndAndCountsTheDelaysTimeReached) {
  const BlinkCase& c = GetParam();
  if (c.key_at_ms >= 0) host_.arrive(c.key_at_ms, [] { press(ScanCode::A); });
  EXPECT_EQ(delay_until_keystroke(64, 5), c.expected_without_key);
  EXPECT_EQ(pc::clock_ms(), c.expected_clock_ms);
  EXPECT_EQ(host_.now, c.expected_now_ms);
  EXPECT_EQ(host_.waits, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, HalfBlink,
    ::testing::Values(BlinkCase{"NoKeySleepsThroughEveryDelay", -1, 64, 320, 320},
                      BlinkCase{"AKeyInTheThirdDelayCountsItWhole", 12, 2, 15, 12},
                      BlinkCase{"AKeyInTheLastDelayCountsAllButOne", 318, 63, 320, 318}),
    [](const ::testing::TestParamInfo<BlinkCase>& info) { return std::string(info.param.name); });

TEST_F(Waits, GetchBlocksUntilAKeyAndCountsAMillisecondPerLook) {
  host_.arrive(100, [] { press(ScanCode::Q); });
  EXPECT_EQ(getch(), 'q');
  EXPECT_EQ(host_.waits, 1);
  // The 100 ms spent blocked are not added to the machine's clock.
  EXPECT_EQ(pc::clock_ms(), 1u);
}

TEST_F(Waits, NothingBlocksOnceQuitWasAsked) {
  pc::notify_quit();
  EXPECT_EQ(read_mouse().x.bx, 2) << "the right button alone";
  delay(1000);
  EXPECT_EQ(delay_until_keystroke(64, 5), 0u) << "Esc is waiting";
  EXPECT_EQ(getch(), 0x1B);
  EXPECT_EQ(host_.waits, 0);
  EXPECT_EQ(host_.now, 0);
  // The delay's 1000 ms are counted in full although the host's time never left 0. The remaining 6
  // ms come from the other calls together.
  EXPECT_EQ(pc::clock_ms(), 1006u) << "the clock still counts what the program asked";
}

}  // namespace
