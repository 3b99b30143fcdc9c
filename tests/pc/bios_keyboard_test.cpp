// The BIOS keyboard: key words by key and shift state, the 15-keystroke
// buffer, the shift flags, and interrupt 16h and _bios_keybrd over them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "pc/bios_keyboard.h"
#include "pc/dos.h"
#include "pc/input.h"
#include "pc/machine.h"
#include "pc/null_host.h"
#include "tests/support/case_name.h"

namespace {

using pc::ScanCode;

// Key words are compared as text so that a failure shows them in the form the tables use, e.g.
// 1E61. Short values are padded to four digits.
std::string hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

// A key word has the scan code in its high byte and the character in its low byte: 0x1E61 is scan
// code 1E with 61h, a small a. The exceptions are keys that report another code under Shift or
// Alt.
struct KeyWordCase {
  ScanCode code;
  uint8_t flags;
  uint16_t key_word;
};

class KeyWordTest : public ::testing::TestWithParam<KeyWordCase> {};

TEST_P(KeyWordTest, MatchesTheBiosOnAUsLayout) {
  // Calls the translation directly with given flags, so no machine, host or buffer takes part.
  const KeyWordCase& c = GetParam();
  // Both numbers are turned into int for the message, as a uint8_t would print as a character.
  EXPECT_EQ(hex(pc::key_word_for(c.code, c.flags)), hex(c.key_word))
      << "scan code " << static_cast<int>(c.code) << ", flags " << int{c.flags};
}

constexpr uint8_t kNone = 0;
constexpr uint8_t kLShift = pc::kLeftShift;
constexpr uint8_t kRShift = pc::kRightShift;
constexpr uint8_t kCaps = pc::kCapsLockOn;
constexpr uint8_t kCtrl = pc::kCtrl;
constexpr uint8_t kAlt = pc::kAlt;

// Ctrl gives the letter's place in the alphabet, 01 for A and 1A for Z, with or without Shift. Alt
// gives character zero and wins over Ctrl when both are held.
INSTANTIATE_TEST_SUITE_P(
    Letters, KeyWordTest,
    ::testing::Values(KeyWordCase{ScanCode::A, kNone, 0x1E61},
                      KeyWordCase{ScanCode::A, kLShift, 0x1E41},
                      KeyWordCase{ScanCode::A, kRShift, 0x1E41},
                      KeyWordCase{ScanCode::A, kCaps, 0x1E41},
                      KeyWordCase{ScanCode::A, kCaps | kLShift, 0x1E61},  // Shift undoes Caps
                      KeyWordCase{ScanCode::Q, kNone, 0x1071},
                      KeyWordCase{ScanCode::P, kNone, 0x1970},
                      KeyWordCase{ScanCode::L, kLShift, 0x264C},
                      KeyWordCase{ScanCode::Z, kNone, 0x2C7A},
                      KeyWordCase{ScanCode::M, kCaps, 0x324D},
                      KeyWordCase{ScanCode::A, kCtrl, 0x1E01},
                      KeyWordCase{ScanCode::Z, kCtrl | kLShift, 0x2C1A},
                      KeyWordCase{ScanCode::A, kAlt, 0x1E00},
                      KeyWordCase{ScanCode::A, kAlt | kCtrl, 0x1E00}),
    [](const ::testing::TestParamInfo<KeyWordTest::ParamType>& info) {
      return test_support::case_name(info.index, std::to_string(static_cast<int>(info.param.code)) + "_" + std::to_string(info.param.flags));
    });

// Ctrl+2 is a real key word with character zero, 0x0300, while Ctrl+1 gives 0x0000, as the
// modifier keys do. Alt+1 has 78h in its high byte in place of the key's own 02.
INSTANTIATE_TEST_SUITE_P(
    DigitsAndPunctuation, KeyWordTest,
    ::testing::Values(KeyWordCase{ScanCode::Digit1, kNone, 0x0231},
                      KeyWordCase{ScanCode::Digit1, kLShift, 0x0221},
                      KeyWordCase{ScanCode::Digit1, kCaps, 0x0231},  // Caps leaves digits
                      KeyWordCase{ScanCode::Digit0, kNone, 0x0B30},
                      KeyWordCase{ScanCode::Digit0, kRShift, 0x0B29},
                      KeyWordCase{ScanCode::Digit2, kLShift, 0x0340},
                      KeyWordCase{ScanCode::Digit2, kCtrl, 0x0300},
                      KeyWordCase{ScanCode::Digit1, kCtrl, 0x0000},
                      KeyWordCase{ScanCode::Digit1, kAlt, 0x7800},
                      KeyWordCase{ScanCode::Minus, kNone, 0x0C2D},
                      KeyWordCase{ScanCode::Minus, kLShift, 0x0C5F},
                      KeyWordCase{ScanCode::Equals, kLShift, 0x0D2B},
                      KeyWordCase{ScanCode::LeftBracket, kNone, 0x1A5B},
                      KeyWordCase{ScanCode::RightBracket, kLShift, 0x1B7D},
                      KeyWordCase{ScanCode::Semicolon, kLShift, 0x273A},
                      KeyWordCase{ScanCode::Apostrophe, kNone, 0x2827},
                      KeyWordCase{ScanCode::Apostrophe, kLShift, 0x2822},
                      KeyWordCase{ScanCode::Grave, kLShift, 0x297E},
                      KeyWordCase{ScanCode::Backslash, kNone, 0x2B5C},
                      KeyWordCase{ScanCode::Comma, kLShift, 0x333C},
                      KeyWordCase{ScanCode::Period, kCaps, 0x342E},
                      KeyWordCase{ScanCode::Slash, kLShift, 0x353F},
                      KeyWordCase{ScanCode::Space, kNone, 0x3920},
                      KeyWordCase{ScanCode::Space, kLShift, 0x3920}),
    [](const ::testing::TestParamInfo<KeyWordTest::ParamType>& info) {
      return test_support::case_name(info.index, std::to_string(static_cast<int>(info.param.code)) + "_" + std::to_string(info.param.flags));
    });

// Keys without a character keep a zero low byte and are told apart by the high byte alone. Shift
// moves F1 from 3B to 54 and takes the character from Tab, but leaves Enter and Right as they are.
// The modifier keys themselves give 0x0000.
INSTANTIATE_TEST_SUITE_P(
    ControlAndFunctionKeys, KeyWordTest,
    ::testing::Values(KeyWordCase{ScanCode::Enter, kNone, 0x1C0D},
                      KeyWordCase{ScanCode::Enter, kLShift, 0x1C0D},
                      KeyWordCase{ScanCode::Esc, kNone, 0x011B},
                      KeyWordCase{ScanCode::Backspace, kNone, 0x0E08},
                      KeyWordCase{ScanCode::Tab, kNone, 0x0F09},
                      KeyWordCase{ScanCode::Tab, kLShift, 0x0F00},
                      KeyWordCase{ScanCode::F1, kNone, 0x3B00},
                      KeyWordCase{ScanCode::F10, kNone, 0x4400},
                      KeyWordCase{ScanCode::F1, kLShift, 0x5400},
                      KeyWordCase{ScanCode::F11, kNone, 0x8500},
                      KeyWordCase{ScanCode::F12, kNone, 0x8600},
                      KeyWordCase{ScanCode::Home, kNone, 0x4700},
                      KeyWordCase{ScanCode::Up, kNone, 0x4800},
                      KeyWordCase{ScanCode::PageUp, kNone, 0x4900},
                      KeyWordCase{ScanCode::Left, kNone, 0x4B00},
                      KeyWordCase{ScanCode::Right, kLShift, 0x4D00},
                      KeyWordCase{ScanCode::End, kNone, 0x4F00},
                      KeyWordCase{ScanCode::Down, kCaps, 0x5000},
                      KeyWordCase{ScanCode::PageDown, kNone, 0x5100},
                      KeyWordCase{ScanCode::Insert, kNone, 0x5200},
                      KeyWordCase{ScanCode::Delete, kNone, 0x5300},
                      KeyWordCase{ScanCode::LeftShift, kNone, 0x0000},
                      KeyWordCase{ScanCode::Ctrl, kNone, 0x0000},
                      KeyWordCase{ScanCode::Alt, kNone, 0x0000},
                      KeyWordCase{ScanCode::CapsLock, kNone, 0x0000}),
    [](const ::testing::TestParamInfo<KeyWordTest::ParamType>& info) {
      return test_support::case_name(info.index, std::to_string(static_cast<int>(info.param.code)) + "_" + std::to_string(info.param.flags));
    });

class BiosKeyboardTest : public ::testing::Test {
 protected:
  // The machine is reached through pc::machine() and outlives a single test, so it is reset before
  // each one; otherwise keystrokes and flags would carry over. The host is attached after the
  // reset.
  void SetUp() override {
    pc::reset_machine();
    pc::attach_host(host_);
  }
  // The down event makes the keystroke; the release adds none but ends the hold, which matters for
  // Caps Lock.
  static void press(ScanCode code) {
    pc::notify_key(code, true);
    pc::notify_key(code, false);
  }
  static pc::BiosKeyboard& keyboard() { return pc::machine().keyboard; }

  // Interrupt 16h with the function in AH and marker values elsewhere.
  REGS call(unsigned char function) {
    // The markers show which registers the interrupt leaves alone. The flags start with the zero
    // flag clear, so a set one afterwards must come from the call.
    REGS in{};
    in.h.ah = function;
    in.h.al = 0x77;
    in.x.bx = 0x1111;
    in.x.flags = 0x0202;
    REGS out{};
    int86(0x16, &in, &out);
    return out;
  }

  pc::NullHost host_;
};

// All three keys are taken after Shift was released, yet the middle one reads 1E41: the key word
// is fixed when the key goes down, not when it is taken.
TEST_F(BiosKeyboardTest, KeyDownTurnsIntoKeyWordsWithTheCurrentShiftState) {
  press(ScanCode::A);
  pc::notify_key(ScanCode::LeftShift, true);
  press(ScanCode::A);
  pc::notify_key(ScanCode::LeftShift, false);
  press(ScanCode::A);

  uint16_t key_word = 0;
  for (uint16_t expected : {0x1E61, 0x1E41, 0x1E61}) {
    ASSERT_TRUE(keyboard().take(key_word));
    EXPECT_EQ(hex(key_word), hex(expected));
  }
  // The Shift events themselves must not have left a keystroke behind.
  EXPECT_FALSE(keyboard().take(key_word));
}

// Two downs without a release between them are what a held key sends. The count of 2 also shows
// that the release adds nothing.
TEST_F(BiosKeyboardTest, ARepeatedKeyDownIsAnotherKeystroke) {
  pc::notify_key(ScanCode::B, true);
  pc::notify_key(ScanCode::B, true);
  pc::notify_key(ScanCode::B, false);
  EXPECT_EQ(keyboard().count(), 2);
}

TEST_F(BiosKeyboardTest, ModifierKeysChangeOnlyTheFlags) {
  struct Case {
    ScanCode key;
    uint8_t flag;
  };
  // The expected values are separate bits, so the test can check that each key sets its own bit
  // alone and clears it on release.
  for (const Case& c : {Case{ScanCode::RightShift, 1}, Case{ScanCode::LeftShift, 2},
                        Case{ScanCode::Ctrl, 4}, Case{ScanCode::Alt, 8}}) {
    pc::notify_key(c.key, true);
    EXPECT_EQ(keyboard().shift_flags(), c.flag);
    pc::notify_key(c.key, false);
    EXPECT_EQ(keyboard().shift_flags(), 0);
  }
  // Checked once at the end: none of the eight events may have reached the buffer.
  EXPECT_EQ(keyboard().count(), 0);
}

// The flags are 1 + 2 = 3 with both held, and releasing the left one must clear only its own bit,
// leaving 1.
TEST_F(BiosKeyboardTest, BothShiftsAreKeptApart) {
  pc::notify_key(ScanCode::LeftShift, true);
  pc::notify_key(ScanCode::RightShift, true);
  EXPECT_EQ(keyboard().shift_flags(), 3);
  pc::notify_key(ScanCode::LeftShift, false);
  EXPECT_EQ(keyboard().shift_flags(), 1);
}

// A toggle needs a down that follows a release: the second down here changes nothing, nor does
// letting go. The key is then up, so the later press switches Caps Lock off between the two A's.
TEST_F(BiosKeyboardTest, CapsLockTogglesOncePerPress) {
  pc::notify_key(ScanCode::CapsLock, true);
  EXPECT_EQ(keyboard().shift_flags(), 64);
  pc::notify_key(ScanCode::CapsLock, true);  // typematic repeat while held
  EXPECT_EQ(keyboard().shift_flags(), 64);
  pc::notify_key(ScanCode::CapsLock, false);
  EXPECT_EQ(keyboard().shift_flags(), 64);
  press(ScanCode::A);
  press(ScanCode::CapsLock);
  press(ScanCode::A);

  uint16_t key_word = 0;
  ASSERT_TRUE(keyboard().take(key_word));
  // The first A was typed with Caps Lock on and the second with it off, though both are taken
  // after the last toggle.
  EXPECT_EQ(hex(key_word), "1E41");
  ASSERT_TRUE(keyboard().take(key_word));
  EXPECT_EQ(hex(key_word), "1E61");
  EXPECT_FALSE(keyboard().take(key_word));
  EXPECT_EQ(keyboard().shift_flags(), 0);
}

// Keys and toggles that arrive together (typed while the program was
// busy): a program that reads Caps Lock after it takes each key reads it
// as each key was typed, whether the toggle came as the state or as the
// key, and the flags catch up once no keystroke waits.
TEST_F(BiosKeyboardTest, TheFlagsShowCapsLockAsTheKeystrokeTakenLastWasTyped) {
  for (const bool as_the_key : {false, true}) {
    SCOPED_TRACE(as_the_key ? "Caps Lock pressed" : "Caps Lock told");
    // Each round needs a clean machine, as SetUp runs only once for both.
    pc::reset_machine();
    pc::attach_host(host_);
    bool on = false;
    const auto toggle = [&] {
      // The host call takes the new state and the key press only flips it, so the test tracks the
      // state itself to drive both in step.
      on = !on;
      if (as_the_key) {
        press(ScanCode::CapsLock);
      } else {
        pc::notify_caps_lock(on);
      }
    };
    // a, Caps, b, c, Caps, Caps, Caps, d: the middle toggles between c and
    // d come to one change.
    press(ScanCode::A);
    toggle();
    press(ScanCode::B);
    press(ScanCode::C);
    // Caps Lock is on for B and C; three toggles then take it off, on and off again, so d is typed
    // with it off.
    toggle();
    toggle();
    toggle();
    press(ScanCode::D);
    toggle();
    // Five toggles have happened by now, but no key has been taken, so the flags still show the
    // state before a.
    EXPECT_EQ(keyboard().shift_flags(), 0) << "a still waits";
    const struct {
      const char* key_word;
      uint8_t flags;
    } taken[] = {{"1E61", 0}, {"3042", 64}, {"2E43", 64}, {"2064", 0}};
    for (const auto& expected : taken) {
      uint16_t key_word = 0;
      ASSERT_TRUE(keyboard().take(key_word));
      EXPECT_EQ(hex(key_word), expected.key_word);
      EXPECT_EQ(keyboard().shift_flags(), expected.flags) << "after " << expected.key_word;
    }
    uint16_t none = 0;
    // Just after d is taken the flags still describe d, with Caps Lock off. Only when a look finds
    // the buffer empty do they move on to the toggle made after it.
    EXPECT_FALSE(keyboard().peek(none));
    EXPECT_EQ(keyboard().shift_flags(), 64) << "the toggle after d, once nothing waits";
    toggle();
    EXPECT_EQ(keyboard().shift_flags(), 0) << "at once with nothing waiting";
  }
}

// The host tells a state, not a toggle, so telling it twice must leave the flag set. With no
// keystroke waiting the change shows at once.
TEST_F(BiosKeyboardTest, CapsLockStateFromTheHostSetsTheFlag) {
  pc::notify_caps_lock(true);
  EXPECT_EQ(keyboard().shift_flags(), 64);
  pc::notify_caps_lock(true);
  EXPECT_EQ(keyboard().shift_flags(), 64);
  pc::notify_caps_lock(false);
  EXPECT_EQ(keyboard().shift_flags(), 0);
}

TEST_F(BiosKeyboardTest, TheBufferHoldsFifteenKeystrokesAndDropsTheSixteenth) {
  const ScanCode keys[] = {ScanCode::Q, ScanCode::W, ScanCode::E, ScanCode::R,
                           ScanCode::T, ScanCode::Y, ScanCode::U, ScanCode::I,
                           ScanCode::O, ScanCode::P, ScanCode::A, ScanCode::S,
                           ScanCode::D, ScanCode::F, ScanCode::G, ScanCode::H};
  // Sixteen presses, one more than fits. The newest is the one lost, so the fifteen oldest keep
  // their order.
  for (ScanCode key : keys) press(key);
  EXPECT_EQ(keyboard().count(), 15);
  // A direct push into the full buffer is refused and reported by its result.
  EXPECT_FALSE(keyboard().push(0x2368));

  uint16_t key_word = 0;
  for (int i = 0; i < 15; ++i) {
    ASSERT_TRUE(keyboard().take(key_word));
    // The high byte is compared with the ScanCode value, which for these letters is the BIOS scan
    // code itself.
    EXPECT_EQ(key_word >> 8, static_cast<int>(keys[i])) << "keystroke " << i;
  }
  EXPECT_FALSE(keyboard().take(key_word));  // H was dropped

  // Room again once keystrokes are taken, and the ring wraps in order.
  for (int i = 0; i < 20; ++i) {
    // Each round puts one in and takes it out. Twenty rounds are more than the buffer holds, so
    // its positions must wrap at least once.
    ASSERT_TRUE(keyboard().push(static_cast<uint16_t>(0x1000 + i)));
    ASSERT_TRUE(keyboard().take(key_word));
    EXPECT_EQ(key_word, 0x1000 + i);
  }
}

TEST_F(BiosKeyboardTest, Function01ReportsAWaitingKeyAndLeavesIt) {
  // With no key waiting the answer is in the zero flag alone. AX comes back as it went in, 0x0177:
  // function 01 in AH and the marker 77 in AL.
  REGS out = call(0x01);
  EXPECT_TRUE(out.x.flags & kZeroFlag);
  EXPECT_EQ(out.x.ax, 0x0177);
  // Apart from the zero flag the caller's flags must come back unchanged.
  EXPECT_EQ(out.x.flags & ~kZeroFlag, 0x0202);

  press(ScanCode::Enter);
  // Asked twice because a look must not use the key up; the second answer and the count of 1 both
  // show it.
  for (int i = 0; i < 2; ++i) {
    out = call(0x01);
    EXPECT_FALSE(out.x.flags & kZeroFlag);
    EXPECT_EQ(hex(out.x.ax), "1C0D");
    EXPECT_EQ(out.x.bx, 0x1111);
  }
  EXPECT_EQ(keyboard().count(), 1);
}

TEST_F(BiosKeyboardTest, Function00TakesTheKeyInOrder) {
  press(ScanCode::Esc);
  press(ScanCode::Backspace);
  // Function 00 removes what it returns, so the second call gets the second key and function 01
  // then finds nothing.
  EXPECT_EQ(hex(call(0x00).x.ax), "011B");
  EXPECT_EQ(hex(call(0x00).x.ax), "0E08");
  EXPECT_TRUE(call(0x01).x.flags & kZeroFlag);
}

// The plain host has no keystroke to offer, so the call must come back with AX zero; waiting would
// hang the test.
TEST_F(BiosKeyboardTest, Function00GivesZeroWhenNoKeyWillCome) {
  EXPECT_EQ(call(0x00).x.ax, 0);
}

TEST_F(BiosKeyboardTest, Function00WaitsThroughTheHost) {
  // A host that says a keystroke may come makes function 00 keep asking it for input. The key goes
  // down during the third look, from inside the waiting call, and its release is not needed.
  struct TypingHost : pc::NullHost {
    void take_input() override {
      ++looks;
      if (looks == 3) pc::notify_key(ScanCode::K, true);  // the first two bring nothing
    }
    bool keystroke_may_come() const override { return true; }
    int looks = 0;
  } typist;
  pc::attach_host(typist);
  EXPECT_EQ(hex(call(0x00).x.ax), "256B");
  EXPECT_EQ(typist.looks, 3);
  // The clock moves only between looks: three looks make two waits, so 2 ms.
  EXPECT_EQ(pc::clock_ms(), 2u) << "a millisecond of the clock for each look after the first";
}

TEST_F(BiosKeyboardTest, Function02GivesTheShiftFlagsInAl) {
  pc::notify_key(ScanCode::RightShift, true);
  pc::notify_caps_lock(true);
  const REGS out = call(0x02);
  // 64 for Caps Lock plus 1 for the right Shift. AH keeps the function number, so only AL is
  // written.
  EXPECT_EQ(out.h.al, 65);
  EXPECT_EQ(out.h.ah, 0x02);
}

TEST_F(BiosKeyboardTest, BiosKeybrdCommands) {
  EXPECT_EQ(_bios_keybrd(_KEYBRD_READY), 0u);
  press(ScanCode::F1);
  // Ready is asked twice to show that it leaves the key in place; the read then returns the same
  // word and empties the buffer.
  EXPECT_EQ(_bios_keybrd(_KEYBRD_READY), 0x3B00u);
  EXPECT_EQ(_bios_keybrd(_KEYBRD_READY), 0x3B00u);
  EXPECT_EQ(_bios_keybrd(_KEYBRD_READ), 0x3B00u);
  EXPECT_EQ(_bios_keybrd(_KEYBRD_READY), 0u);
  EXPECT_EQ(_bios_keybrd(_KEYBRD_READ), 0u);  // none will come

  pc::notify_key(ScanCode::LeftShift, true);
  EXPECT_EQ(_bios_keybrd(_KEYBRD_SHIFTSTATUS), 2u);
  // A command other than the three named ones gives zero, even with a Shift key held.
  EXPECT_EQ(_bios_keybrd(3), 0u);
}

// For the ready command zero means that no key waits, so a waiting key word of zero is reported as
// 0xFFFF. The read still returns the real zero and removes it, after which ready gives a true
// zero.
TEST_F(BiosKeyboardTest, AWaitingKeyWordOfZeroNeverReadsAsNone) {
  keyboard().push(0x0000);
  EXPECT_EQ(_bios_keybrd(_KEYBRD_READY), 0xFFFFu);
  EXPECT_EQ(_bios_keybrd(_KEYBRD_READ), 0u);
  EXPECT_EQ(_bios_keybrd(_KEYBRD_READY), 0u);
  EXPECT_EQ(keyboard().count(), 0);
}

// Here the high byte is zero and only the character, E9, is set. Whether a key waits must depend
// on the buffer, not on the scan code, or this word would be missed.
TEST_F(BiosKeyboardTest, AKeyWordWithScanCodeZeroIsTakenLikeAnyOther) {
  keyboard().push(0x00E9);
  const REGS out = call(0x01);
  EXPECT_FALSE(out.x.flags & kZeroFlag);
  EXPECT_EQ(out.x.ax, 0x00E9);
  EXPECT_EQ(call(0x00).x.ax, 0x00E9);
}

// The A typed before the quit is not seen again: after notify_quit both ways of reading give
// Escape, 0x011B. Taking it three times does not use it up, so a program that leaves one screen
// per Escape can get all the way out.
TEST_F(BiosKeyboardTest, QuitLeavesEscapeAlwaysWaiting) {
  press(ScanCode::A);
  pc::notify_quit();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(_bios_keybrd(_KEYBRD_READY), 0x011Bu);
    EXPECT_EQ(hex(call(0x00).x.ax), "011B");
  }
  // kbhit must agree with the other calls that a key is waiting.
  EXPECT_EQ(kbhit(), 1);
}

}  // namespace
