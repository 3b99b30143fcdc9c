// The script host with the machine: the virtual clock, events at their
// times, getch and the console, the end of the script, `close`, `shot`.
// The test body plays the program.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <set>
#include <string>
#include <vector>


#include "pc/dos.h"
#include "pc/machine.h"
#include "hosts/script/host.h"
#include "tests/hosts/script/fresh_folder.h"
#include "tests/support/replay_run.h"

namespace {

class ScriptHostTest : public ::testing::Test {
 protected:
  void SetUp() override { pc::reset_machine(); }

  void start(const std::string& text) {
    auto in = std::make_unique<std::istringstream>(text);
    hosts::script::ScriptSummary summary;
    std::string error;
    ASSERT_TRUE(hosts::script::check_script(*in, summary, error)) << error;
    host_ = std::make_unique<hosts::script::ScriptHost>(
        std::move(in), summary, [this] { ++script_ends_; },
        [this](const std::string& message) { failure_ = message; });
    pc::attach_host(*host_);
  }

  struct Reading {
    int x, y, buttons;
  };
  static Reading read_mouse() {
    REGS regs{};
    regs.x.ax = 0x03;
    int86(0x33, &regs, &regs);
    return {regs.x.cx, regs.x.dx, regs.x.bx};
  }
  static std::uint64_t now() { return pc::machine().clock_ms; }

  std::unique_ptr<hosts::script::ScriptHost> host_;
  int script_ends_ = 0;
  std::string failure_;
};

TEST_F(ScriptHostTest, MouseReadsAndDelaysAdvanceTheClockAndKeyboardChecksDoNot) {
  start("wait 1000");
  EXPECT_EQ(now(), 0u);
  read_mouse();
  read_mouse();
  EXPECT_EQ(now(), 2u);
  delay(40);
  EXPECT_EQ(now(), 42u);
  for (int i = 0; i < 100; ++i) kbhit();
  _bios_keybrd(_KEYBRD_READY);
  EXPECT_EQ(now(), 42u);
}

TEST_F(ScriptHostTest, AMoveTakesEffectWhenTheClockReachesItsTime) {
  start("wait 5\nmove 100 200\nwait 10");
  for (int read = 1; read <= 4; ++read) EXPECT_EQ(read_mouse().x, 320) << "read " << read;
  const Reading fifth = read_mouse();
  EXPECT_EQ(now(), 5u);
  EXPECT_EQ(fifth.x, 100);
  EXPECT_EQ(fifth.y, 200);
}

TEST_F(ScriptHostTest, EventsDueAtTheStartAreSeenByTheFirstRead) {
  start("move 7 8\ndown left\nwait 10");
  const Reading first = read_mouse();
  EXPECT_EQ(first.x, 7);
  EXPECT_EQ(first.buttons, 1);
}

TEST_F(ScriptHostTest, AClickHoldsTheButtonForItsThirtyMilliseconds) {
  start("click left\nwait 10");
  for (int read = 1; read <= 29; ++read) EXPECT_EQ(read_mouse().buttons, 1) << "read " << read;
  EXPECT_EQ(read_mouse().buttons, 0);
  EXPECT_EQ(now(), 30u);
}

TEST_F(ScriptHostTest, AClickInsideAShortDelayIsStillSeenAsPressThenRelease) {
  start("wait 10\nclick right\nwait 10");
  delay(40);
  EXPECT_EQ(read_mouse().buttons, 2);
  EXPECT_EQ(read_mouse().buttons, 0);
}

TEST_F(ScriptHostTest, AClickInsideALongDelayFoldsIntoTheButtonsAsTheyAre) {
  start("wait 10\nclick right\nwait 10");
  delay(100);
  EXPECT_EQ(read_mouse().buttons, 0);
  EXPECT_EQ(read_mouse().buttons, 0);
}

TEST_F(ScriptHostTest, KeysReachTheBufferAtTheirTime) {
  start("wait 10\nkey a\nkey enter");
  delay(9);
  EXPECT_EQ(kbhit(), 0);
  delay(1);
  EXPECT_EQ(_bios_keybrd(_KEYBRD_READ), 0x1E61u);
  EXPECT_EQ(kbhit(), 0);
  delay(50);
  EXPECT_EQ(_bios_keybrd(_KEYBRD_READ), 0x1C0Du);
}

TEST_F(ScriptHostTest, ShiftIsHeldUntilTheKeysWaitIsOver) {
  start("key shift+a\nwait 100");
  EXPECT_EQ(_bios_keybrd(_KEYBRD_READ), 0x1E41u);
  EXPECT_EQ(_bios_keybrd(_KEYBRD_SHIFTSTATUS), 2u);  // where a program checks it
  delay(49);
  EXPECT_EQ(_bios_keybrd(_KEYBRD_SHIFTSTATUS), 2u);
  delay(1);
  EXPECT_EQ(_bios_keybrd(_KEYBRD_SHIFTSTATUS), 0u);
}

TEST_F(ScriptHostTest, TypeGivesTheCharactersKeyWordsInOrder) {
  start("type Hi, @me!\nwait 10");
  delay(1000);
  std::string typed;
  for (unsigned key_word; (key_word = _bios_keybrd(_KEYBRD_READY)) != 0;) {
    typed += static_cast<char>(_bios_keybrd(_KEYBRD_READ) & 0xFF);
    EXPECT_NE(key_word >> 8, 0u);
  }
  EXPECT_EQ(typed, "Hi, @me!");
}

TEST_F(ScriptHostTest, CapsLockCommandSetsTheFlag) {
  start("capslock on\nwait 5\ncapslock off\nwait 5");
  delay(1);
  EXPECT_EQ(_bios_keybrd(_KEYBRD_SHIFTSTATUS), 64u);
  delay(5);
  EXPECT_EQ(_bios_keybrd(_KEYBRD_SHIFTSTATUS), 0u);
}

// Caps Lock given before any other command is the keyboard's state when
// the display opens, before the program's first poll; any other input waits
// for a call of the program.
struct OpeningCase {
  const char* script;
  unsigned flags_at_open;
  unsigned flags_after_first_read;
};
constexpr OpeningCase kOpeningCases[] = {
    {"capslock on\nwait 5", 64, 64},
    {"capslock on\ncapslock off\nwait 5", 0, 0},
    {"hold lshift\ncapslock on\nwait 5", 0, 66},
    {"wait 1\ncapslock on\nwait 5", 0, 64},
};

TEST_F(ScriptHostTest, OnlyLeadingCapsLockStatesHoldWhenTheDisplayOpens) {
  for (const OpeningCase& c : kOpeningCases) {
    SCOPED_TRACE(c.script);
    pc::reset_machine();
    start(c.script);
    ASSERT_EQ(pc::open_display(), "");
    EXPECT_EQ(_bios_keybrd(_KEYBRD_SHIFTSTATUS), c.flags_at_open);
    read_mouse();
    EXPECT_EQ(_bios_keybrd(_KEYBRD_SHIFTSTATUS), c.flags_after_first_read);
  }
}

TEST_F(ScriptHostTest, PassingTheEndOfTheScriptIsReportedOnce) {
  start("wait 10");
  delay(10);
  EXPECT_EQ(script_ends_, 0);
  read_mouse();
  EXPECT_EQ(script_ends_, 1);
  delay(100);
  EXPECT_EQ(script_ends_, 1);
}

TEST_F(ScriptHostTest, CloseShowsTheRightButtonAndGivesTheProgramTimeToEnd) {
  start("wait 10\nclose");
  delay(10);
  EXPECT_EQ(read_mouse().buttons, 2);
  EXPECT_EQ(_bios_keybrd(_KEYBRD_READ), 0x011Bu);
  delay(hosts::script::ReplaySchedule::kQuitGraceMs - 1);
  EXPECT_EQ(script_ends_, 0);
  read_mouse();
  EXPECT_EQ(script_ends_, 1);
}

TEST_F(ScriptHostTest, GetchWithADisplayLetsTheClockRunToTheNextKey) {
  start("wait 500\nkey b\nkey f2\nwait 20");
  ASSERT_EQ(pc::open_display(), "");
  EXPECT_EQ(getch(), 'b');
  EXPECT_EQ(now(), 500u);
  EXPECT_EQ(getch(), 0);
  EXPECT_EQ(getch(), 0x3C);
  EXPECT_EQ(now(), 550u);
  EXPECT_EQ(getch(), 0);  // no key left: at once
  EXPECT_EQ(now(), 550u);
  EXPECT_EQ(script_ends_, 0);
}

TEST_F(ScriptHostTest, GetchWithADisplayWaitsForCloseToo) {
  start("wait 300\nclose");
  ASSERT_EQ(pc::open_display(), "");
  EXPECT_EQ(getch(), 0x1B);
  EXPECT_EQ(now(), 300u);
}

std::string many_moves(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += "move " + std::to_string(i % 640) + " 1\nwait 1\n";
  return lines;
}

// Whether a key can still come is known from the summary, however many
// events lie between: getch after the last key returns at once, before it
// lets the clock run to the key.
TEST_F(ScriptHostTest, GetchKnowsWhetherAKeyCanStillComePastManyEvents) {
  start("key a\n" + many_moves(5000) + "key b\n" + many_moves(5000) + "wait 10");
  ASSERT_EQ(pc::open_display(), "");
  EXPECT_EQ(getch(), 'a');
  EXPECT_EQ(now(), 0u);
  EXPECT_EQ(getch(), 'b');
  EXPECT_EQ(now(), 5050u);
  EXPECT_EQ(getch(), 0);
  EXPECT_EQ(now(), 5050u);
  EXPECT_EQ(script_ends_, 0);
}

// The script was checked, then changed before the clock reached a line.
TEST_F(ScriptHostTest, ALineThatWentBadSinceTheCheckIsReportedWithItsNumber) {
  auto in = std::make_unique<std::istringstream>("wait 5\nmove 1 1\nwait 5\njump\n");
  hosts::script::ScriptSummary summary;
  std::string error;
  std::istringstream checked("wait 5\nmove 1 1\nwait 5\nmove 2 2\n");
  ASSERT_TRUE(hosts::script::check_script(checked, summary, error)) << error;
  host_ = std::make_unique<hosts::script::ScriptHost>(
      std::move(in), summary, [this] { ++script_ends_; },
      [this](const std::string& message) { failure_ = message; });
  pc::attach_host(*host_);
  delay(4);
  EXPECT_EQ(failure_, "");
  delay(1);  // the move is delivered, and the line after it read
  EXPECT_EQ(read_mouse().x, 1);
  EXPECT_EQ(failure_, "line 4: unknown command \"jump\"");
}

TEST_F(ScriptHostTest, NoDisplayRefusesTheDisplayAndTheConsoleGivesTheScriptsKeys) {
  start("nodisplay\nwait 20\ntype x\nkey enter");
  EXPECT_EQ(pc::open_display(), "the script asked for no display");
  EXPECT_FALSE(pc::machine().display_open);
  EXPECT_EQ(getch(), 'x');
  EXPECT_EQ(now(), 20u);
  EXPECT_EQ(getch(), '\r');
  EXPECT_EQ(getch(), 0);
  EXPECT_EQ(pc::attached_host().read_console_char(), -1);
}

// Reads of the mouse long before the script's next event ask nothing of
// the host, but the pointer the program shows or hides between two of them
// is still shown, and only when it changed.
struct PointerChangeCase {
  const char* name;
  std::vector<unsigned short> functions;  // of interrupt 33h, between two reads
  int pictures;                           // shown at the second read and after
  bool visible;                           // the pointer of the last picture
};

TEST_F(ScriptHostTest, AnIdleReadShowsThePointerOnlyWhenItChanged) {
  const PointerChangeCase cases[] = {
      {"nothing", {}, 0, false},
      {"shown", {0x01}, 1, true},
      {"shown and hidden again", {0x01, 0x02}, 0, false},
      {"hidden once more", {0x02}, 0, false},
      {"reset, which hides it", {0x01, 0x00}, 0, false},
  };
  for (const PointerChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    pc::reset_machine();
    start("wait 1000");
    ASSERT_EQ(pc::open_display(), "");
    int pictures = 0;
    bool visible = false;
    host_->watch_pictures([&](const pc::VideoMemory&, pc::PointerPlace pointer) {
      ++pictures;
      visible = pointer.visible;
    });
    read_mouse();  // shows the cleared screen of entering graphics mode
    read_mouse();
    pictures = 0;
    for (const unsigned short function : c.functions) {
      REGS regs{};
      regs.x.ax = function;
      int86(0x33, &regs, &regs);
    }
    for (int read = 0; read < 3; ++read) read_mouse();
    EXPECT_EQ(pictures, c.pictures);
    EXPECT_EQ(visible, c.visible);
  }
}

TEST_F(ScriptHostTest, AShotHoldsTheScreenAtItsTime) {
  FreshFolder folder;
  start("wait 10\nshot at10.png\nwait 10");
  ASSERT_EQ(pc::open_display(), "");
  pc::machine().video.set_pixel(1, 2, 4);
  delay(9);
  pc::machine().video.set_pixel(3, 4, 5);
  delay(1);
  pc::machine().video.set_pixel(5, 6, 6);
  delay(5);

  const testing_support::Screenshot shot = testing_support::read_screenshot("at10.png");
  ASSERT_TRUE(shot.ok);
  EXPECT_EQ(shot.at(1, 2), 4);
  EXPECT_EQ(shot.at(3, 4), 5);
  EXPECT_EQ(shot.at(5, 6), 0);
  EXPECT_EQ(failure_, "");
  EXPECT_EQ(FreshFolder::names(), std::set<std::string>{"at10.png"}) << "a file left beside it";
}

TEST_F(ScriptHostTest, AShotReplacesTheFileOfAnEarlierShotOfTheRun) {
  FreshFolder folder;
  start("shot same.png\nwait 10\nshot same.png\nwait 10");
  ASSERT_EQ(pc::open_display(), "");
  delay(5);
  pc::machine().video.set_pixel(7, 8, 9);
  delay(10);
  EXPECT_EQ(failure_, "");
  const testing_support::Screenshot shot = testing_support::read_screenshot("same.png");
  ASSERT_TRUE(shot.ok);
  EXPECT_EQ(shot.at(7, 8), 9);
  EXPECT_EQ(FreshFolder::names(), std::set<std::string>{"same.png"});
}

// The name was free when the script was checked; by the time the shot
// falls due something other than a picture to check is there, which the
// shot leaves as it is.
struct TakenNameCase {
  const char* name;
  const char* shell;  // makes the thing at late.png
  const char* reason;
};

void PrintTo(const TakenNameCase& c, std::ostream* os) { *os << c.name; }

class ShotAtATakenName : public ScriptHostTest,
                         public ::testing::WithParamInterface<TakenNameCase> {};

TEST_P(ShotAtATakenName, IsRefusedWithItsLineAndTouchesNothing) {
  FreshFolder folder;
  start("wait 1\n\nshot late.png\nwait 1");
  ASSERT_EQ(std::system(GetParam().shell), 0);
  std::ofstream("victim.txt") << "keep me";
  delay(2);
  EXPECT_EQ(failure_, std::string("line 3: cannot write \"late.png\": ") + GetParam().reason);
  std::ifstream victim("victim.txt");
  std::string text;
  std::getline(victim, text);
  EXPECT_EQ(text, "keep me");
  EXPECT_EQ(FreshFolder::names(), (std::set<std::string>{"late.png", "victim.txt"}));
}

INSTANTIATE_TEST_SUITE_P(
    Things, ShotAtATakenName,
    ::testing::Values(TakenNameCase{"Link", "ln -s victim.txt late.png", "a symbolic link is there"},
                      TakenNameCase{"Fifo", "mkfifo late.png", "not a regular file"},
                      TakenNameCase{"Folder", "mkdir late.png", "Is a directory"}),
    [](const ::testing::TestParamInfo<TakenNameCase>& info) { return info.param.name; });

}  // namespace
