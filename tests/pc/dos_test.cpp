// The run-time services over the machine: getch, kbhit, delay, the far
// heap, and entering and leaving the display.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "pc/dos.h"
#include "pc/input.h"
#include "pc/machine.h"
#include "pc/null_host.h"

namespace {

using pc::ScanCode;

// A host whose console holds given characters and that counts how often
// it is asked for input.
class ConsoleHost : public pc::NullHost {
 public:
  void take_input() override { ++takes; }
  // -1 marks the end of the console; getch turns it into 0, as the console test below shows.
  int read_console_char() override {
    if (console.empty()) return -1;
    const int c = console.front();
    console.pop_front();
    return c;
  }
  std::deque<int> console;
  int takes = 0;
};

class DosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::reset_machine();
    pc::attach_host(host_);
  }
  static void press(ScanCode code) {
    pc::notify_key(code, true);
    pc::notify_key(code, false);
  }
  ConsoleHost host_;
};

// With the display open the keystrokes are read and the console's 'x' stays where it is. F5 needs
// two calls, 0 and then 0x3F, so three keys take four calls before the buffer is empty.
TEST_F(DosTest, GetchWithADisplayTakesFromTheBiosBuffer) {
  ASSERT_EQ(pc::open_display(), "");
  press(ScanCode::H);
  press(ScanCode::F5);
  press(ScanCode::Enter);
  host_.console = {'x'};

  EXPECT_EQ(getch(), 'h');
  EXPECT_EQ(getch(), 0);  // a key without ASCII: 0, then its scan code
  EXPECT_EQ(getch(), 0x3F);
  EXPECT_EQ(getch(), '\r');
  EXPECT_EQ(getch(), 0);  // nothing will come: at once
  EXPECT_EQ(host_.console.size(), 1u);
}

// The A in the BIOS buffer is neither returned nor removed, even at the console's end: without a
// display getch does not fall back to the keyboard.
TEST_F(DosTest, GetchWithoutADisplayReadsTheConsole) {
  press(ScanCode::A);
  host_.console = {'q', 0x1B};
  EXPECT_EQ(getch(), 'q');
  EXPECT_EQ(getch(), 0x1B);
  EXPECT_EQ(getch(), 0);  // the console's end
  EXPECT_EQ(pc::machine().keyboard.count(), 1);
}

TEST_F(DosTest, KbhitRemovesNothingAndTakesInputOncePerClockReading) {
  EXPECT_EQ(kbhit(), 0);
  press(ScanCode::Space);
  EXPECT_EQ(kbhit(), 1);
  EXPECT_EQ(kbhit(), 1);
  EXPECT_EQ(host_.takes, 1) << "the clock stood still: only its first call takes input";
  delay(1);
  kbhit();
  // The delay and the kbhit after it share one clock reading, so together they add a single look.
  EXPECT_EQ(host_.takes, 2);
  EXPECT_EQ(pc::machine().keyboard.count(), 1);
}

TEST_F(DosTest, DelaysAndMouseReadsRunTheClockAndKeyboardChecksDoNot) {
  delay(5);
  delay(0);
  delay(120);
  // 5 + 0 + 120 gives 125. Below, the two mouse reads add 1 ms apiece and the keyboard checks
  // nothing, which makes 127.
  EXPECT_EQ(pc::machine().clock_ms, 125u);
  REGS regs{};
  regs.x.ax = 0x03;
  int86(0x33, &regs, &regs);
  int86(0x33, &regs, &regs);
  kbhit();
  _bios_keybrd(_KEYBRD_READY);
  _bios_keybrd(_KEYBRD_SHIFTSTATUS);
  EXPECT_EQ(pc::machine().clock_ms, 127u);
}

// The clock readings at which a host is asked for input.
class ClockWatchingHost : public pc::NullHost {
 public:
  void take_input() override { seen.push_back(pc::clock_ms()); }
  std::vector<std::uint64_t> seen;
};

// The first mouse read moves the clock to 1 before it looks, the delay looks once at its end (6)
// and not at each millisecond, kbhit finds 6 already served, and the last read looks at 7.
TEST_F(DosTest, InputIsTakenWithTheClockAlreadyAdvancedAtEachNewReading) {
  ClockWatchingHost watching;
  pc::attach_host(watching);
  REGS regs{};
  regs.x.ax = 0x03;
  int86(0x33, &regs, &regs);
  delay(5);
  kbhit();  // the same reading as the delay's end
  int86(0x33, &regs, &regs);
  const std::vector<std::uint64_t> expected = {1, 6, 7};
  EXPECT_EQ(watching.seen, expected);
}

// A host whose keyboard gets one key when the clock reaches a given time.
class KeyAtHost : public pc::NullHost {
 public:
  void take_input() override {
    // The test is "at or after" because the clock moves in whole delays: with delays of 5 ms a key
    // due at 12 is delivered at 15. `pressed` keeps later looks from typing it again.
    if (!pressed && key_at_ms > 0 && pc::clock_ms() >= key_at_ms) {
      pc::notify_key(ScanCode::A, true);
      pc::notify_key(ScanCode::A, false);
      pressed = true;
    }
  }
  unsigned long key_at_ms = 0;  // 0: no key comes
  bool pressed = false;
};

struct KeystrokeWaitCase {
  const char* name;
  bool key_before;          // a keystroke waits already when the wait starts
  unsigned long key_at_ms;  // the clock time the key arrives, 0 for none
  unsigned steps;
  // The number of delays that ended with no keystroke waiting, which is what delay_until_keystroke
  // returns.
  unsigned expected_without_key;
  unsigned long expected_clock_ms;
};

class KeystrokeWait : public ::testing::TestWithParam<KeystrokeWaitCase> {};

TEST_P(KeystrokeWait, CountsTheDelaysAsTheLoopOfDelayAndKbhitWould) {
  const KeystrokeWaitCase& c = GetParam();
  pc::reset_machine();
  KeyAtHost host;
  pc::attach_host(host);
  if (c.key_before) {
    pc::notify_key(ScanCode::B, true);
    pc::notify_key(ScanCode::B, false);
  }
  host.key_at_ms = c.key_at_ms;

  // With a key due at 12, the delays ending at 5 and 10 find nothing and the one ending at 15
  // finds it: the result is 2 and the clock stands at 15.
  EXPECT_EQ(delay_until_keystroke(c.steps, 5), c.expected_without_key);
  EXPECT_EQ(pc::machine().clock_ms, c.expected_clock_ms);
  // A key due after the wait has ended is not delivered: one due at 321 is still outstanding when
  // the clock stops at 320.
  const bool key_expected = c.key_before || (c.key_at_ms > 0 && c.key_at_ms <= c.expected_clock_ms);
  EXPECT_EQ(pc::machine().keyboard.count(), key_expected ? 1 : 0) << "the keystroke stays waiting";
}

INSTANTIATE_TEST_SUITE_P(
    DosTest, KeystrokeWait,
    ::testing::Values(
        KeystrokeWaitCase{"NoKeyRunsEveryDelay", false, 0, 64, 64, 320},
        KeystrokeWaitCase{"AWaitingKeyStillTakesOneDelay", true, 0, 64, 0, 5},
        KeystrokeWaitCase{"AKeyEndsTheWaitAfterItsDelay", false, 12, 64, 2, 15},
        KeystrokeWaitCase{"AKeyAtADelaysEndEndsThatDelay", false, 15, 64, 2, 15},
        KeystrokeWaitCase{"AKeyInTheLastDelayCountsAllButOne", false, 318, 64, 63, 320},
        KeystrokeWaitCase{"AKeyAfterTheWaitIsNotSeen", false, 321, 64, 64, 320},
        KeystrokeWaitCase{"NoStepsTakeNoTime", true, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<KeystrokeWaitCase>& info) {
      // GoogleTest builds the test's name from this, so case names must be unique and free of
      // spaces and punctuation.
      return std::string(info.param.name);
    });

TEST_F(DosTest, FarHeapGivesBlocksUpToItsLimit) {
  pc::machine().heap.set_limit(1000);
  void* first = farmalloc(600);
  ASSERT_NE(first, nullptr);
  // 600 + 401 is one byte over the limit, while 600 + 400 fills it exactly. The refused request
  // must not count, or the 400 would fail too.
  EXPECT_EQ(farmalloc(401), nullptr);
  void* second = farmalloc(400);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(pc::machine().heap.bytes_in_use(), 1000u);
  static_cast<char*>(second)[399] = 1;  // the whole block is usable

  farfree(first);
  EXPECT_EQ(pc::machine().heap.bytes_in_use(), 400u);
  void* third = farmalloc(600);
  EXPECT_NE(third, nullptr);
  farfree(second);
  farfree(third);
  farfree(nullptr);
  EXPECT_EQ(pc::machine().heap.bytes_in_use(), 0u);
}

TEST_F(DosTest, FarHeapIsUnlimitedByDefault) {
  void* block = farmalloc(1 << 20);
  EXPECT_NE(block, nullptr);
  farfree(block);
  // Even without a limit, a size that cannot be met gives null.
  EXPECT_EQ(farmalloc(~0ul), nullptr);
}

TEST_F(DosTest, ABlockFromBeforeAResetMayStillBeFreed) {
  void* old_block = farmalloc(100);
  pc::reset_machine();
  pc::attach_host(host_);
  void* block = farmalloc(10);
  // The old block belongs to no current count: subtracting its 100 bytes from the 10 in use would
  // spoil the total.
  farfree(old_block);
  EXPECT_EQ(pc::machine().heap.bytes_in_use(), 10u);
  farfree(block);
  EXPECT_EQ(pc::machine().heap.bytes_in_use(), 0u);
}

TEST_F(DosTest, OpeningTheDisplayClearsTheScreen) {
  pc::machine().video.set_pixel(3, 4, 9);
  EXPECT_EQ(pc::open_display(), "");
  EXPECT_TRUE(pc::machine().display_open);
  EXPECT_EQ(pc::machine().video.pixel(3, 4), 0);
  pc::close_display();
  EXPECT_FALSE(pc::machine().display_open);
}

TEST_F(DosTest, AFailedOpenGivesTheHostsReasonAndChangesNothing) {
  host_.display_failure = "no screen here";
  pc::machine().video.set_pixel(3, 4, 9);
  EXPECT_EQ(pc::open_display(), "no screen here");
  EXPECT_FALSE(pc::machine().display_open);
  EXPECT_EQ(pc::machine().video.pixel(3, 4), 9);
}

// Returns the clock as its result, so the caller can see both that it ran and that it started at
// clock 0.
int program_that_reads_the_clock() {
  delay(42);
  return static_cast<int>(pc::machine().clock_ms);
}

TEST_F(DosTest, RunProgramAttachesTheHostAndReturnsTheResult) {
  pc::reset_machine();
  pc::NullHost other;
  EXPECT_EQ(pc::run_program(other, program_that_reads_the_clock), 42);
  // The host stays attached after the program has returned.
  EXPECT_EQ(pc::machine().host, &other);
}

TEST_F(DosTest, ResetMachineRestoresThePowerOnState) {
  pc::open_display();
  press(ScanCode::A);
  pc::notify_key(ScanCode::LeftShift, true);
  pc::notify_pointer_moved(1, 1);
  REGS regs{};
  regs.x.ax = 0x01;
  // Showing the pointer raises the hide counter from -1 to 0, so the -1 checked below can come
  // only from the reset. The pointer move above is likewise left unread, to be dropped with the
  // rest.
  int86(0x33, &regs, &regs);
  delay(30);

  pc::reset_machine();
  const pc::Machine& m = pc::machine();
  EXPECT_EQ(m.host, nullptr);
  EXPECT_FALSE(m.display_open);
  EXPECT_EQ(m.keyboard.count(), 0);
  EXPECT_EQ(m.keyboard.shift_flags(), 0);
  EXPECT_EQ(m.mouse.hide_counter(), -1);
  EXPECT_EQ(m.mouse.pointer_x(), 320);
  EXPECT_FALSE(m.mouse.input_pending());
  EXPECT_EQ(m.clock_ms, 0u);
}

}  // namespace
