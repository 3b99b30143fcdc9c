#include "text/keybrd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "pc/machine.h"
#include "pc/null_host.h"
#include "tests/support/case_name.h"

namespace {

using pc::ScanCode;

// Each test starts on a reset machine, so waiting keystrokes, held modifiers and clock time do not
// carry over from the one before.
class KeyboardAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::reset_machine();
    pc::attach_host(host);
  }
  pc::BiosKeyboard& keyboard() { return pc::machine().keyboard; }
  // Pressing and releasing queues one keystroke; the release adds none, as the count of 0 after a
  // single read shows.
  void strike(ScanCode code) {
    keyboard().key_changed(code, true);
    keyboard().key_changed(code, false);
  }

  pc::NullHost host;
};

// The clock is still at 0 afterwards, which proves that neither read waits for a key.
TEST_F(KeyboardAccess, NoKeystrokeReadsZeroAtOnce) {
  EXPECT_EQ(Get_Scan_Code(), 0);
  EXPECT_EQ(Get_Ascii_Key(), 0);
  EXPECT_EQ(pc::machine().clock_ms, 0u);
}

// The held byte combines kLeftShift and kRightShift, so one case can ask for either key, both or
// none.
struct ScanCase {
  ScanCode key;
  uint8_t held;  // shift flags made by holding Shift keys
  bool caps_lock;
  uint8_t scan_code;
};

void PrintTo(const ScanCase& c, std::ostream* os) {
  *os << "key " << static_cast<int>(c.key) << " flags " << static_cast<int>(c.held)
      << (c.caps_lock ? " caps lock" : "");
}

class ScanCodeOfKey : public KeyboardAccess, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(ScanCodeOfKey, IsTheKeysPositionWhateverTheShiftState) {
  const ScanCase& c = GetParam();
  if (c.held & pc::kLeftShift) keyboard().key_changed(ScanCode::LeftShift, true);
  if (c.held & pc::kRightShift) keyboard().key_changed(ScanCode::RightShift, true);
  keyboard().set_caps_lock(c.caps_lock);
  strike(c.key);
  // The count shows that the read removed the keystroke, and the second read shows that the code
  // is not remembered.
  EXPECT_EQ(Get_Scan_Code(), c.scan_code);
  EXPECT_EQ(keyboard().count(), 0) << "the keystroke is taken";
  EXPECT_EQ(Get_Scan_Code(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, ScanCodeOfKey,
                         ::testing::Values(ScanCase{ScanCode::Esc, 0, false, 1},
                                           ScanCase{ScanCode::Backspace, 0, false, 14},
                                           ScanCase{ScanCode::Enter, 0, false, 28},
                                           ScanCase{ScanCode::A, 0, false, 30},
                                           ScanCase{ScanCode::A, pc::kLeftShift, false, 30},
                                           ScanCase{ScanCode::A, pc::kRightShift, false, 30},
                                           ScanCase{ScanCode::A, 0, true, 30},
                                           ScanCase{ScanCode::F1, 0, false, 59}),
    [](const ::testing::TestParamInfo<ScanCodeOfKey::ParamType>& info) {
      return test_support::case_name(info.index, std::to_string(static_cast<int>(info.param.key)) + "_" + std::to_string(info.param.held) + (info.param.caps_lock ? "_caps" : ""));
    });

// The word 0x00E9 has scan code 0 in its high byte and the character in its low byte. Reading it
// returns 0 but still uses it up, so a result of 0 does not prove that the queue is empty.
TEST_F(KeyboardAccess, KeyWordWithScanCodeZeroIsTakenAndReadsAsNone) {
  // Alt plus digits on the keypad: an ASCII code without a scan code.
  ASSERT_TRUE(keyboard().push(0x00E9));
  strike(ScanCode::B);
  EXPECT_EQ(Get_Scan_Code(), 0);
  EXPECT_EQ(keyboard().count(), 1);
  EXPECT_EQ(Get_Scan_Code(), 48) << "the keystroke behind it comes next";
}

TEST_F(KeyboardAccess, KeystrokesComeInOrderAndOnlyOnce) {
  strike(ScanCode::H);
  strike(ScanCode::I);
  EXPECT_EQ(Get_Scan_Code(), 35);
  EXPECT_EQ(Get_Ascii_Key(), 'i') << "a keystroke taken by one read is gone for the other";
  EXPECT_EQ(Get_Scan_Code(), 0);
}

// Shift is released before the first read and '!' still comes back: the character is fixed when
// the key is struck, not when it is read.
TEST_F(KeyboardAccess, AsciiOfKeys) {
  keyboard().key_changed(ScanCode::LeftShift, true);
  strike(ScanCode::Digit1);
  keyboard().key_changed(ScanCode::LeftShift, false);
  strike(ScanCode::F1);
  strike(ScanCode::Up);
  EXPECT_EQ(Get_Ascii_Key(), '!');
  EXPECT_EQ(Get_Ascii_Key(), 0) << "F1 has no ASCII code";
  EXPECT_EQ(Get_Ascii_Key(), 0) << "Up has no ASCII code";
  EXPECT_EQ(keyboard().count(), 0) << "both were taken";
}

// A zero word and an empty queue give the same return value, so the count is what tells them apart
// here.
TEST_F(KeyboardAccess, AsciiReadTakesAKeyWordThatIsZero) {
  ASSERT_TRUE(keyboard().push(0x0000));
  EXPECT_EQ(Get_Ascii_Key(), 0);
  EXPECT_EQ(keyboard().count(), 0) << "a waiting zero key word is not mistaken for none";
}

// Keys to hold, the Caps Lock state, the mask passed in and the exact value expected back.
struct ControlCase {
  std::vector<ScanCode> held;
  bool caps_lock;
  uint16_t mask;
  uint16_t result;
};

void PrintTo(const ControlCase& c, std::ostream* os) {
  *os << c.held.size() << " keys held" << (c.caps_lock ? ", caps lock" : "") << ", mask "
      << c.mask;
}

class ControlKeys : public KeyboardAccess, public ::testing::WithParamInterface<ControlCase> {};

// The result is the masked bits, not 0 or 1. Since get_user_text shifts on exactly 1, a 2 or 64
// passed straight to it would select the unshifted character.
TEST_P(ControlKeys, GiveTheSelectedBitsThemselves) {
  const ControlCase& c = GetParam();
  for (ScanCode code : c.held) keyboard().key_changed(code, true);
  keyboard().set_caps_lock(c.caps_lock);
  EXPECT_EQ(Get_Control_Keys(c.mask), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, ControlKeys,
    ::testing::Values(ControlCase{{ScanCode::RightShift}, false, 1, 1},
                      ControlCase{{ScanCode::LeftShift}, false, 2, 2},
                      ControlCase{{}, true, 64, 64},
                      ControlCase{{ScanCode::LeftShift}, false, 1, 0},
                      ControlCase{{ScanCode::RightShift}, false, 2, 0},
                      ControlCase{{ScanCode::LeftShift, ScanCode::RightShift}, true, 64, 64},
                      ControlCase{{ScanCode::LeftShift, ScanCode::RightShift}, true, 67, 67},
                      ControlCase{{ScanCode::Ctrl}, false, 1 | 2 | 64, 0},
                      ControlCase{{}, false, 1, 0}, ControlCase{{}, false, 2, 0},
                      ControlCase{{}, false, 64, 0}),
    [](const ::testing::TestParamInfo<ControlKeys::ParamType>& info) {
      return test_support::case_name(info.index, std::to_string(info.param.mask) + (info.param.caps_lock ? "_caps" : ""));
    });

}  // namespace
