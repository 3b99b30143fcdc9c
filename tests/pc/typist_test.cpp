// The typist on the machine: a program that reads the keyboard as the
// day-page editor does (half-blink waits, then a key and its shift flags
// at once), text and keys handed over by a host at readings of the clock,
// and what reaches the BIOS keyboard, what the program reads and what an
// observer sees.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "pc/dos.h"
#include "pc/input.h"
#include "pc/machine.h"
#include "pc/null_host.h"
#include "pc/screen_items.h"

namespace {

using pc::KeyMode;
using pc::PasteProgress;
using pc::ScanCode;

// A host whose input arrives at readings of the program's clock.
class ScheduledHost : public pc::NullHost {
 public:
  void take_input() override {
    while (!arrivals.empty() && arrivals.front().first <= pc::clock_ms()) {
      const std::function<void()> input = std::move(arrivals.front().second);
      arrivals.erase(arrivals.begin());
      input();
    }
  }
  void at(std::uint64_t clock_ms, std::function<void()> input) {
    arrivals.emplace_back(clock_ms, std::move(input));
  }
  std::vector<std::pair<std::uint64_t, std::function<void()>>> arrivals;
};

std::string key_name(ScanCode code) {
  switch (code) {
    case ScanCode::A: return "a";
    case ScanCode::B: return "b";
    case ScanCode::C: return "c";
    case ScanCode::X: return "x";
    case ScanCode::Y: return "y";
    case ScanCode::Digit1: return "1";
    case ScanCode::Enter: return "enter";
    case ScanCode::Esc: return "esc";
    case ScanCode::LeftShift: return "lshift";
    case ScanCode::RightShift: return "rshift";
    case ScanCode::Ctrl: return "ctrl";
    default: return std::to_string(static_cast<int>(code));
  }
}

// What reaches the BIOS keyboard, one line per change with the clock.
class LogObserver : public pc::InputObserver {
 public:
  void pointer_moved(int, int) override {}
  void button_changed(pc::MouseButton, bool down) override {
    log.push_back(stamp() + (down ? "down" : "up"));
  }
  void key_changed(ScanCode code, bool down) override {
    log.push_back(stamp() + (down ? "press " : "release ") + key_name(code));
  }
  void caps_lock(bool on) override { log.push_back(stamp() + (on ? "caps on" : "caps off")); }
  void quit() override {}
  void no_display() override {}
  std::string stamp() const { return std::to_string(pc::clock_ms()) + " "; }
  std::vector<std::string> log;
};

struct KeyRead {
  ScanCode code;
  uint8_t flags;
  bool operator==(const KeyRead& other) const {
    return code == other.code && flags == other.flags;
  }
};

void PrintTo(const KeyRead& read, std::ostream* os) {
  *os << key_name(read.code) << " with flags " << int{read.flags};
}

constexpr uint8_t kShift = pc::kLeftShift;

class TypistTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::reset_machine();
    pc::attach_host(host_);
    pc::observe_input(&observer_);
  }
  void TearDown() override { pc::reset_machine(); }

  // `passes` passes of the editor's loop: two half-blinks, then the key
  // taken (interrupt 16h, 01h then 00h) and the shift flags read at once.
  // Each pass with a key waiting takes 10 ms of the clock, 640 ms without.
  // `after_read` runs as the editor acts on each key it read.
  std::vector<KeyRead> edit(int passes, const std::function<void(ScanCode)>& after_read = {}) {
    std::vector<KeyRead> reads;
    for (int i = 0; i < passes; ++i) {
      delay_until_keystroke(64, 5);
      delay_until_keystroke(64, 5);
      REGS regs{};
      regs.h.ah = 0x01;
      int86(0x16, &regs, &regs);
      if (regs.x.flags & kZeroFlag) continue;
      regs.h.ah = 0x00;
      int86(0x16, &regs, &regs);
      const auto code = static_cast<ScanCode>(regs.h.ah);
      reads.push_back(KeyRead{code, static_cast<uint8_t>(_bios_keybrd(_KEYBRD_SHIFTSTATUS))});
      if (after_read) after_read(code);
    }
    return reads;
  }
  // The event loop's mouse reads, 1 ms of the clock each.
  void read_mouse(int times) {
    for (int i = 0; i < times; ++i) {
      REGS regs{};
      regs.x.ax = 0x03;
      int86(0x33, &regs, &regs);
    }
  }
  const PasteProgress& paste() { return pc::paste_progress(); }

  ScheduledHost host_;
  LogObserver observer_;
};

// Each character is pressed once the program has taken the one before and
// its clock has moved on (it reads the flags right after the take, at the
// same reading), with Shift held for it alone and let go after.
TEST_F(TypistTest, TypesOneKeystrokeAtATimeWithItsShift) {
  host_.at(0, [] { pc::notify_text("aB!"); });
  EXPECT_EQ(edit(4), (std::vector<KeyRead>{{ScanCode::A, 0},
                                           {ScanCode::B, kShift},
                                           {ScanCode::Digit1, kShift}}));
  EXPECT_EQ(observer_.log,
            (std::vector<std::string>{"5 press a", "15 release a", "15 press lshift", "15 press b",
                                      "25 release b", "25 release lshift", "25 press lshift",
                                      "25 press 1", "35 release 1", "35 release lshift"}));
  EXPECT_EQ(pc::machine().keyboard.shift_flags(), 0);
}

TEST_F(TypistTest, NeverHasMoreThanOneKeystrokeWaiting) {
  host_.at(0, [] { pc::notify_text("abcabc"); });
  host_.at(7, [] { pc::notify_text("xy"); });
  std::size_t most_waiting = 0;
  for (int i = 0; i < 12; ++i) {
    delay_until_keystroke(64, 5);
    most_waiting = std::max<std::size_t>(most_waiting, pc::machine().keyboard.count());
    REGS regs{};
    regs.h.ah = 0x00;
    if (kbhit()) int86(0x16, &regs, &regs);
  }
  EXPECT_EQ(most_waiting, 1u);
  EXPECT_EQ(pc::machine().keyboard.count(), 0);
}

// The text the program does not read the keyboard for is not saved up:
// typed while it reads the mouse, nothing of it comes afterwards. By
// position, as on the old PC, the keys wait in the BIOS buffer instead.
struct UnreadCase {
  const char* name;
  KeyMode mode;
  std::vector<KeyRead> read_afterwards;
};

void PrintTo(const UnreadCase& c, std::ostream* os) { *os << c.name; }

class KeysWhileTheMouseIsRead : public TypistTest,
                                public ::testing::WithParamInterface<UnreadCase> {};

TEST_P(KeysWhileTheMouseIsRead, AreSavedUpOnlyByPosition) {
  pc::set_key_mode(GetParam().mode);
  // At the last of the mouse reads, right before the program reads the
  // keyboard.
  host_.at(10, [] {
    pc::notify_key(ScanCode::A, true);
    pc::notify_text("a");
    pc::notify_key(ScanCode::A, false);
    pc::notify_key(ScanCode::Esc, true);
    pc::notify_key(ScanCode::Esc, false);
  });
  read_mouse(10);
  EXPECT_EQ(edit(3), GetParam().read_afterwards);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, KeysWhileTheMouseIsRead,
    ::testing::Values(UnreadCase{"ByCharacter", KeyMode::Character, {}},
                      UnreadCase{"ByPosition", KeyMode::Position,
                                 {{ScanCode::A, 0}, {ScanCode::Esc, 0}}}),
    [](const ::testing::TestParamInfo<UnreadCase>& info) { return std::string(info.param.name); });

// In the character mode a key by position counts only when it types no
// text: it comes in turn after the text before it. The shift keys and
// Caps Lock are the typist's; the text already shows them.
TEST_F(TypistTest, ByCharacterKeysWithoutTextComeInTurn) {
  pc::set_key_mode(KeyMode::Character);
  host_.at(0, [] {
    pc::notify_caps_lock(true);
    pc::notify_key(ScanCode::RightShift, true);
    pc::notify_key(ScanCode::A, true);
    pc::notify_text("Ab");
    pc::notify_key(ScanCode::A, false);
    pc::notify_key(ScanCode::RightShift, false);
    pc::notify_key(ScanCode::Enter, true);
    pc::notify_key(ScanCode::Enter, true);  // a repeat
    pc::notify_key(ScanCode::Enter, false);
    pc::notify_text("c");
    pc::notify_key(ScanCode::Esc, true);
  });
  EXPECT_EQ(edit(7), (std::vector<KeyRead>{{ScanCode::A, kShift},
                                           {ScanCode::B, 0},
                                           {ScanCode::Enter, 0},
                                           {ScanCode::Enter, 0},
                                           {ScanCode::C, 0},
                                           {ScanCode::Esc, 0}}));
}

// By position, a paste finds Caps Lock on and a Shift held: the typist
// switches them off for the keystroke and gives them back afterwards,
// with the host's changes meanwhile.
TEST_F(TypistTest, APasteByPositionGivesBackShiftAndCapsLock) {
  host_.at(0, [] {
    pc::notify_caps_lock(true);
    pc::notify_key(ScanCode::Ctrl, true);
  });
  host_.at(5, [] { pc::notify_paste("a"); });
  host_.at(10, [] {
    pc::notify_key(ScanCode::Ctrl, false);
    pc::notify_key(ScanCode::LeftShift, true);
  });
  EXPECT_EQ(edit(2), (std::vector<KeyRead>{{ScanCode::A, 0}}));
  EXPECT_EQ(observer_.log,
            (std::vector<std::string>{"5 caps on", "5 press ctrl", "5 caps off", "5 release ctrl",
                                      "5 press a", "15 release a", "15 press lshift",
                                      "15 caps on"}));
  EXPECT_EQ(paste().state, PasteProgress::State::Done);
}

// A paste goes in keystroke by keystroke for as long as the program reads
// the keyboard; when it reads the mouse instead, the rest is left out and
// nothing of it comes later.
TEST_F(TypistTest, APasteEndsWhenTheProgramStopsReadingTheKeyboard) {
  pc::set_key_mode(KeyMode::Character);
  host_.at(0, [] { pc::notify_paste("ab\ncd\xC3\xA9\tf"); });
  EXPECT_EQ(edit(3), (std::vector<KeyRead>{{ScanCode::A, 0},
                                           {ScanCode::B, 0},
                                           {ScanCode::Enter, 0}}));
  EXPECT_EQ(paste().state, PasteProgress::State::Typing);
  EXPECT_EQ(paste().typed, 3u);
  read_mouse(5);
  EXPECT_EQ(paste().state, PasteProgress::State::Unread);
  EXPECT_EQ(paste().keystrokes, 7u);
  EXPECT_EQ(paste().unshowable, 1u);
  EXPECT_EQ(paste().typed, 3u);
  EXPECT_EQ(paste().left_out, 4u);
  EXPECT_TRUE(edit(2).empty());
}

TEST_F(TypistTest, APasteWhileTheProgramReadsTheMouseIsRefused) {
  pc::set_key_mode(KeyMode::Character);
  host_.at(2, [] { pc::notify_paste("hello"); });
  read_mouse(5);
  EXPECT_EQ(paste().state, PasteProgress::State::Unread);
  EXPECT_EQ(paste().number, 1u);
  EXPECT_EQ(paste().left_out, 5u);
  EXPECT_TRUE(edit(2).empty());
  EXPECT_TRUE(observer_.log.empty());
}

TEST_F(TypistTest, APasteOfAllItTakesIsDone) {
  pc::set_key_mode(KeyMode::Character);
  host_.at(0, [] { pc::notify_paste("a\r\nb"); });
  EXPECT_EQ(edit(4), (std::vector<KeyRead>{{ScanCode::A, 0},
                                           {ScanCode::Enter, 0},
                                           {ScanCode::B, 0}}));
  EXPECT_EQ(paste().state, PasteProgress::State::Done);
  EXPECT_EQ(paste().typed, 3u);
  EXPECT_EQ(paste().left_out, 0u);
}

// What the program says to a screen reader.
class Listener : public pc::ScreenReader {
 public:
  void screen_changed(const pc::Screen&) override {}
  void announced(const char* sentence) override { said.push_back(sentence); }
  std::vector<std::string> said;
};

// Keystrokes the program had no room for are taken but count as refused,
// not typed; a run of them is said once.
TEST_F(TypistTest, APastedKeystrokeWithNoRoomCountsAsRefused) {
  Listener listener;
  pc::read_screen(&listener);
  pc::set_key_mode(KeyMode::Character);
  host_.at(0, [] { pc::notify_paste("abcxy"); });
  const auto refuse_b_c_y = [](ScanCode code) {
    if (code == ScanCode::B || code == ScanCode::C || code == ScanCode::Y) {
      pc::refuse_keystroke("no room");
    }
  };
  EXPECT_EQ(edit(6, refuse_b_c_y).size(), 5u);
  EXPECT_EQ(paste().state, PasteProgress::State::Done);
  EXPECT_EQ(paste().typed, 5u);
  EXPECT_EQ(paste().refused, 3u);
  EXPECT_EQ(listener.said, (std::vector<std::string>{"no room", "no room"}));
  pc::read_screen(nullptr);
}

// Any key or button pressed during a paste stops it and goes no further:
// not its repeats, its release, nor the text the press typed. The next
// press counts again.
struct StopCase {
  const char* name;
  KeyMode mode;
  std::function<void()> press;
  std::function<void()> release;
};

// The Y key, as a host of the mode hands it over.
void type_y(KeyMode mode) {
  pc::notify_key(ScanCode::Y, true);
  if (mode == KeyMode::Character) pc::notify_text("y");
  pc::notify_key(ScanCode::Y, false);
}

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class PressDuringAPaste : public TypistTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(PressDuringAPaste, StopsItAndGoesNoFurther) {
  pc::set_key_mode(GetParam().mode);
  host_.at(0, [] { pc::notify_paste("abcabcabc"); });
  // The program takes a at 10 and b at 20 of its clock.
  host_.at(17, GetParam().press);
  host_.at(22, GetParam().release);
  host_.at(32, [mode = GetParam().mode] { type_y(mode); });
  EXPECT_EQ(edit(6), (std::vector<KeyRead>{{ScanCode::A, 0}, {ScanCode::B, 0}, {ScanCode::Y, 0}}));
  EXPECT_EQ(paste().state, PasteProgress::State::Stopped);
  EXPECT_EQ(paste().typed, 2u);
  EXPECT_EQ(paste().left_out, 7u);
  REGS regs{};
  regs.x.ax = 0x03;
  int86(0x33, &regs, &regs);
  EXPECT_EQ(regs.x.bx, 0) << "the button reached the mouse";
  for (const std::string& line : observer_.log) {
    EXPECT_EQ(line.find(" x"), std::string::npos) << line;
    EXPECT_EQ(line.find("down"), std::string::npos) << line;
    EXPECT_EQ(line.find(" up"), std::string::npos) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Presses, PressDuringAPaste,
    ::testing::Values(
        StopCase{"TextKeyByCharacter", KeyMode::Character,
                 [] {
                   pc::notify_key(ScanCode::X, true);
                   pc::notify_text("x");
                   pc::notify_key(ScanCode::X, true);
                   pc::notify_text("x");
                 },
                 [] { pc::notify_key(ScanCode::X, false); }},
        StopCase{"TextWithoutAKeyByCharacter", KeyMode::Character,
                 [] { pc::notify_text("x"); }, [] {}},
        StopCase{"KeyByPosition", KeyMode::Position,
                 [] {
                   pc::notify_key(ScanCode::X, true);
                   pc::notify_key(ScanCode::X, true);
                 },
                 [] { pc::notify_key(ScanCode::X, false); }},
        StopCase{"Button", KeyMode::Character,
                 [] { pc::notify_button_changed(pc::MouseButton::Left, true); },
                 [] { pc::notify_button_changed(pc::MouseButton::Left, false); }}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// Once the user asked to quit, the program ends on the Esc that is always
// waiting; nothing more is typed.
TEST_F(TypistTest, TypesNothingOnceQuitWasAsked) {
  pc::set_key_mode(KeyMode::Character);
  host_.at(0, [] { pc::notify_paste("abc"); });
  host_.at(6, [] { pc::notify_quit(); });
  host_.at(20, [] { pc::notify_text("x"); });
  const std::vector<KeyRead> reads = edit(3);
  EXPECT_EQ(reads, (std::vector<KeyRead>{{ScanCode::Esc, 0}, {ScanCode::Esc, 0},
                                         {ScanCode::Esc, 0}}));
  EXPECT_EQ(observer_.log, (std::vector<std::string>{"5 press a"}));
}

}  // namespace
