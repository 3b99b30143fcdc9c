#include "text/charfunm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "calendar/appstate.h"
#include "gfx/toolkit/gfxfunc1.h"
#include "gfx/graphlib.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "tests/support/glyphs.h"
#include "tests/support/graphics_mode.h"
#include "tests/support/typist_host.h"
#include "text/charfunc.h"

namespace {

using pc::ScanCode;
using testing_support::cell_shows;

constexpr int kWhite = 15;
constexpr int kBlack = 0;
constexpr int kGrey = 7;

// The editor on a page of its own, taken from the far heap so that a store
// outside the page's lines is caught by the address sanitizer.
class Editor : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing_support::enter_graphics_mode(host));
    drawbox(20, 50, 619, 440, 7, 15, 0);
    curmonth = 0;
    currday = 3;
    page = new_page();
  }

  void TearDown() override {
    release(page);
    calendar.month[0].day[3].page = nullptr;
  }

  static ppage* new_page() {
    ppage* fresh = static_cast<ppage*>(farmalloc(sizeof(ppage)));
    std::memset(fresh, 0, sizeof(ppage));
    calendar.month[0].day[3].page = fresh;
    return fresh;
  }

  static void release(ppage* old) {
    for (text_typ& page_line : old->line) farfree(page_line.ttext);
    farfree(old);
  }

  void run() {
    host.press(ScanCode::Esc);
    text_editor(&calendar);
  }

  // The lines the editor gave a text, by index.
  std::map<int, std::string> written() const {
    std::map<int, std::string> lines;
    for (int i = 0; i < 50; ++i) {
      if (page->line[i].ttext != nullptr) lines[i] = page->line[i].ttext;
    }
    return lines;
  }

  static unsigned read(int px, int py) { return getpixel(px, py); }

  static bool cell_is_blank(int cx, int cy) {
    for (int py = cy; py <= cy + 8; ++py) {
      for (int px = cx; px <= cx + 7; ++px) {
        if (getpixel(px, py) != static_cast<unsigned>(kWhite)) return false;
      }
    }
    return true;
  }

  testing_support::TypistHost host;
  ppage* page = nullptr;
};

TEST_F(Editor, EscAtOnceLeavesAnEmptyWritingArea) {
  run();
  EXPECT_EQ(getpixel(30, 200), static_cast<unsigned>(kWhite)) << "white left edge";
  EXPECT_EQ(getpixel(300, 90), static_cast<unsigned>(kBlack)) << "black top edge";
  EXPECT_EQ(getpixel(300, 91), static_cast<unsigned>(kBlack));
  EXPECT_EQ(getpixel(609, 200), static_cast<unsigned>(kBlack)) << "black right edge";
  EXPECT_EQ(getpixel(610, 200), static_cast<unsigned>(kBlack));
  EXPECT_EQ(getpixel(300, 420), static_cast<unsigned>(kWhite)) << "white bottom edge";
  EXPECT_EQ(getpixel(300, 300), static_cast<unsigned>(kWhite)) << "white face";
  EXPECT_EQ(getpixel(29, 200), static_cast<unsigned>(kGrey)) << "nothing outside";
  EXPECT_TRUE(cell_is_blank(50, 95)) << "the cursor bar is off when the editor ends";
  EXPECT_TRUE(written().empty()) << "the pass that takes Esc stores nothing";
}

TEST_F(Editor, FirstKeyIsDrawnAndMovesTheCursorOneCell) {
  host.type("a");
  run();
  EXPECT_TRUE(cell_shows(read, 50, 95, 'a', kBlack, kWhite));
  EXPECT_EQ(x, 58);
  EXPECT_EQ(y, 95);
  const auto lines = written();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines.begin()->second, "a");
  EXPECT_NE(page->line[lines.begin()->first].ttext, string)
      << "a line the editor has left keeps a copy of its own";
}

TEST_F(Editor, EachLineKeepsWhatWasTypedOnIt) {
  host.type("hello");
  host.press(ScanCode::Enter);
  host.type("ab");
  run();
  EXPECT_EQ(written(), (std::map<int, std::string>{{0, "hello"}, {1, "ab"}}));
  EXPECT_EQ(x, 66);
  EXPECT_EQ(y, 107);
  const char* hello = "hello";
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(cell_shows(read, 50 + 8 * i, 95, hello[i], kBlack, kWhite)) << i;
  }
  EXPECT_TRUE(cell_shows(read, 50, 107, 'a', kBlack, kWhite));
  EXPECT_TRUE(cell_shows(read, 58, 107, 'b', kBlack, kWhite));
}

TEST_F(Editor, BackspaceTakesTheErasedCharacterOffTheLine) {
  host.type("hex");
  host.press(ScanCode::Backspace);
  host.type("llo");
  run();
  const auto lines = written();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines.begin()->second, "hello");
  const char* hello = "hello";
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(cell_shows(read, 50 + 8 * i, 95, hello[i], kBlack, kWhite)) << i;
  }
}

TEST_F(Editor, EntersBeforeAnyTextLeaveTheirLinesUntouched) {
  host.press(ScanCode::Enter);
  host.press(ScanCode::Enter);
  host.type("ab");
  run();
  EXPECT_EQ(written(), (std::map<int, std::string>{{2, "ab"}}))
      << "lines 0 and 1 keep what the page gave them";
  EXPECT_EQ(x, 66);
  EXPECT_EQ(y, 119);
}

// Only a cursor left of the first cell wraps to the row above.
TEST_F(Editor, BackspaceOverARowsFirstCharacterStaysOnTheRow) {
  host.type("a");
  host.press(ScanCode::Backspace);
  host.type("b");
  run();
  EXPECT_EQ(written(), (std::map<int, std::string>{{0, "b"}}));
  EXPECT_TRUE(cell_shows(read, 50, 95, 'b', kBlack, kWhite));
  EXPECT_EQ(x, 58);
  EXPECT_EQ(y, 95);
}

TEST_F(Editor, BackspaceOverACellTabSkippedRemovesNothing) {
  host.type("ab");
  host.press(ScanCode::Tab);
  host.press(ScanCode::Backspace);
  host.press(ScanCode::Backspace);
  host.type("c");
  run();
  const auto lines = written();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines.begin()->second, "ac");
  EXPECT_TRUE(cell_shows(read, 58, 95, 'c', kBlack, kWhite));
  EXPECT_EQ(x, 66);
}

TEST_F(Editor, TabAndF1MoveTheCursorWithoutStoring) {
  host.type("a");
  host.press(ScanCode::Tab);
  host.press(ScanCode::F1);
  host.type("b");
  run();
  const auto lines = written();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines.begin()->second, "ab");
  EXPECT_TRUE(cell_shows(read, 50, 95, 'a', kBlack, kWhite));
  EXPECT_TRUE(cell_is_blank(58, 95));
  EXPECT_TRUE(cell_is_blank(66, 95));
  EXPECT_TRUE(cell_shows(read, 74, 95, 'b', kBlack, kWhite));
  EXPECT_EQ(x, 82);
}

TEST_F(Editor, SixtyNineCharactersFillARowAndTheNextWraps) {
  host.type(std::string(69, 'a') + "b");
  run();
  for (int i = 0; i < 69; ++i) {
    ASSERT_TRUE(cell_shows(read, 50 + 8 * i, 95, 'a', kBlack, kWhite)) << i;
  }
  EXPECT_TRUE(cell_shows(read, 50, 107, 'b', kBlack, kWhite));
  EXPECT_EQ(x, 58);
  EXPECT_EQ(y, 107);
  const auto lines = written();
  ASSERT_EQ(lines.size(), 1u) << "a wrap stays on the same page line";
  EXPECT_EQ(lines.begin()->second, std::string(69, 'a') + "b");
}

TEST_F(Editor, BackspaceAtTheVeryStartWrapsAboveTheAreaAndRemovesNothing) {
  host.press(ScanCode::Backspace);
  run();
  EXPECT_EQ(x, 600);
  EXPECT_EQ(y, 83);
  EXPECT_TRUE(written().empty());
  EXPECT_TRUE(cell_is_blank(42, 95));
}

TEST_F(Editor, CharacterAfterABackspaceAtTheStartGoesAboveTheArea) {
  host.press(ScanCode::Backspace);
  host.type("z");
  run();
  const std::array<bool, 64> ink = testing_support::glyph_ink('z');
  // Rows 83 to 89 lie above the area's top edge; the cursor bar, drawn there
  // before the z and then turned off, left the first two columns white.
  for (int row = 0; row < 7; ++row) {
    for (int column = 0; column < 8; ++column) {
      const unsigned background = column < 2 ? kWhite : kGrey;
      const unsigned expected = ink[row * 8 + column] ? kBlack : background;
      ASSERT_EQ(getpixel(600 + column, 83 + row), expected) << column << ", " << row;
    }
  }
  EXPECT_EQ(x, 50) << "608 lies past the right limit";
  EXPECT_EQ(y, 95);
  const auto lines = written();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines.begin()->second, "z");
}

struct ShiftCase {
  const char* name;
  std::function<void(testing_support::TypistHost&)> play;
  const char* expected;
};

void PrintTo(const ShiftCase& c, std::ostream* os) { *os << c.name; }

class ShiftState : public Editor, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(ShiftState, SelectsTheShiftedCharacter) {
  GetParam().play(host);
  run();
  const auto lines = written();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines.begin()->second, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Modifiers, ShiftState,
    ::testing::Values(
        ShiftCase{"LeftShift",
                  [](testing_support::TypistHost& h) {
                    h.hold(ScanCode::LeftShift);
                    h.press(ScanCode::A);
                    h.release(ScanCode::LeftShift);
                    h.press(ScanCode::A);
                  },
                  "Aa"},
        ShiftCase{"RightShift",
                  [](testing_support::TypistHost& h) {
                    h.hold(ScanCode::RightShift);
                    h.press(ScanCode::A);
                    h.press(ScanCode::Digit2);
                    h.release(ScanCode::RightShift);
                    h.press(ScanCode::A);
                  },
                  "A@a"},
        ShiftCase{"CapsLock",
                  [](testing_support::TypistHost& h) {
                    h.caps_lock(true);
                    h.press(ScanCode::Digit1);
                    h.press(ScanCode::A);
                    h.caps_lock(false);
                    h.press(ScanCode::A);
                  },
                  "!Aa"},
        ShiftCase{"CapsLockWithShift",
                  [](testing_support::TypistHost& h) {
                    h.caps_lock(true);
                    h.hold(ScanCode::LeftShift);
                    h.press(ScanCode::A);
                    h.release(ScanCode::LeftShift);
                  },
                  "A"},
        ShiftCase{"NoModifier", [](testing_support::TypistHost& h) { h.type("2a"); }, "2a"}),
    [](const ::testing::TestParamInfo<ShiftCase>& info) { return std::string(info.param.name); });

TEST_F(Editor, CursorBlinksIn320MillisecondHalvesAndAKeyEndsAWait) {
  // What the cursor's cell shows after each delay, by clock time.
  struct CellSample {
    unsigned bar_top_left, bar_bottom_right, right_of_bar, below_bar;
  };
  std::map<unsigned long, CellSample> samples;
  host.on_new_reading = [&](unsigned long now) {
    samples[now] = {getpixel(50, 95), getpixel(51, 103), getpixel(52, 95), getpixel(50, 104)};
  };
  host.press(ScanCode::Esc, 2000);
  text_editor(&calendar);

  for (unsigned long t = 5; t <= 1920; t += 5) {
    const unsigned expected = ((t - 1) / 320) % 2 == 0 ? kBlack : kWhite;
    const CellSample& s = samples.at(t);
    ASSERT_EQ(s.bar_top_left, expected) << "at " << t << " ms";
    ASSERT_EQ(s.bar_bottom_right, expected) << "at " << t << " ms";
    ASSERT_EQ(s.right_of_bar, static_cast<unsigned>(kWhite)) << "the bar is 2 pixels wide";
    ASSERT_EQ(s.below_bar, static_cast<unsigned>(kWhite)) << "the bar is 9 pixels tall";
  }
  // Esc arrives at 2000 in a black half: that wait ends after its delay, the
  // white half runs one delay, and the key is taken.
  EXPECT_EQ(pc::machine().clock_ms, 2005u);
  EXPECT_EQ(samples.at(2000).bar_top_left, static_cast<unsigned>(kBlack));
  EXPECT_EQ(samples.at(2005).bar_top_left, static_cast<unsigned>(kWhite));
  EXPECT_TRUE(cell_is_blank(50, 95)) << "the bar is off at the end";
  EXPECT_EQ(written(), (std::map<int, std::string>{{0, ""}}))
      << "a pass without a key writes the current line, here empty";
}

TEST_F(Editor, FullBufferIgnoresFurtherCharactersEntirely) {
  std::string typed;
  for (int i = 0; i < 2500; ++i) typed += static_cast<char>('a' + i % 26);
  host.type(typed);
  host.press(ScanCode::Enter);
  host.type("ab");
  run();

  EXPECT_EQ(written(),
            (std::map<int, std::string>{{0, typed.substr(0, kStringSize - 1)}, {1, "ab"}}))
      << "Enter starts the buffer again";
  // The 1999th character went to row 28, cell 66; the ones behind it did not
  // move the cursor and were not drawn in the cell after it.
  for (int py = 431; py <= 438; ++py) {
    for (int px = 588; px <= 593; ++px) {
      ASSERT_EQ(getpixel(px, py), static_cast<unsigned>(kGrey)) << px << ", " << py;
    }
  }
  EXPECT_EQ(x, 66);
  EXPECT_EQ(y, 95 + 29 * 12);
}

// Wherever the previous call left the cursor and the line index, even on
// the page's last line, a call starts at the top of the writing area, on
// line 0, with an empty buffer.
struct EarlierCall {
  const char* name;
  int enters;  // Enters before the text, so the call ends on that line
};

void PrintTo(const EarlierCall& c, std::ostream* os) { *os << c.name; }

class SecondCall : public Editor, public ::testing::WithParamInterface<EarlierCall> {};

TEST_P(SecondCall, StartsAtTheTopOnLineZeroWithAnEmptyBuffer) {
  for (int i = 0; i < GetParam().enters; ++i) host.press(ScanCode::Enter);
  host.type("ab");
  run();
  ppage* first_page = page;
  page = new_page();
  host.type("cd");
  run();

  EXPECT_EQ(x, 66);
  EXPECT_EQ(y, 95);
  EXPECT_TRUE(cell_shows(read, 50, 95, 'c', kBlack, kWhite));
  EXPECT_TRUE(cell_shows(read, 58, 95, 'd', kBlack, kWhite));
  for (int cy = 95; cy <= 407; cy += 12) {
    for (int cx = cy == 95 ? 66 : 50; cx <= 594; cx += 8) {
      ASSERT_TRUE(cell_is_blank(cx, cy)) << "nothing of the earlier page at " << cx << ", " << cy;
    }
  }
  EXPECT_EQ(written(), (std::map<int, std::string>{{0, "cd"}}));
  release(first_page);
}

INSTANTIATE_TEST_SUITE_P(Endings, SecondCall,
                         ::testing::Values(EarlierCall{"FirstLine", 0}, EarlierCall{"ThirdLine", 2},
                                           EarlierCall{"LastLine", 60}),
                         [](const ::testing::TestParamInfo<EarlierCall>& info) {
                           return std::string(info.param.name);
                         });

// Sixty Enters take the line index to the page's last line and no further.
// The case runs in a child process, which reports what it found.
void type_past_the_last_line(testing_support::TypistHost& host, ppage* page) {
  host.type("first");
  for (int i = 0; i < 60; ++i) host.press(ScanCode::Enter);
  host.type("last");
  host.press(ScanCode::Esc);
  text_editor(&calendar);

  int first_line = -1;
  for (int i = 0; i < 50; ++i) {
    const char* text = page->line[i].ttext;
    if (text == nullptr) continue;
    if (std::strcmp(text, "first") == 0 && first_line < 0) {
      first_line = i;
    } else if (i != 49 || std::strcmp(text, "last") != 0) {
      std::fprintf(stderr, "unexpected line %d: %s\n", i, text);
      std::exit(1);
    }
  }
  if (first_line < 0 || first_line >= 49) std::exit(2);
  if (y != 95 + 12 * (49 - first_line)) std::exit(3);
  if (x != 50 + 4 * 8) std::exit(4);
  std::exit(0);
}

TEST_F(Editor, EnterOnTheLastLineIsIgnored) {
  EXPECT_EXIT(type_past_the_last_line(host, page), ::testing::ExitedWithCode(0), "");
}

}  // namespace

namespace {

// The editor on a page that already has text: the text is written as
// typing writes it, before the first blink, and typing goes on behind it.
struct KeptTextCase {
  const char* name;
  std::string text;
  const char* typed_after;  // unshifted keys typed once the editor runs
  std::map<int, std::string> lines;
  int x;
  int y;
  int last_line;
};

void PrintTo(const KeptTextCase& c, std::ostream* os) { *os << c.name; }

class EditorOnKeptText : public Editor, public ::testing::WithParamInterface<KeptTextCase> {};

TEST_P(EditorOnKeptText, WritesItAsTypedAndGoesOnBehindIt) {
  const KeptTextCase& c = GetParam();
  host.type(c.typed_after);
  host.press(ScanCode::Esc);
  text_editor_from(&calendar, c.text.c_str());
  EXPECT_EQ(written(), c.lines);
  EXPECT_EQ(x, c.x);
  EXPECT_EQ(y, c.y);
  EXPECT_EQ(editor_line(), c.last_line);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EditorOnKeptText,
    ::testing::Values(
        KeptTextCase{"ShiftedAndUnshiftedCharacters", "Hi, \"you\" {no}|\\", "",
                     {{0, "Hi, \"you\" {no}|\\"}}, 50 + 8 * 16, 95, 0},
        KeptTextCase{"TypingGoesOnBehindTheLastLine", "first\nsecond", " third",
                     {{0, "first"}, {1, "second third"}}, 50 + 8 * 12, 107, 1},
        KeptTextCase{"EmptyLinesBetweenAndAtTheEnd", "a\n\nb\n", "",
                     {{0, "a"}, {1, ""}, {2, "b"}, {3, ""}}, 50, 95 + 36, 3},
        KeptTextCase{"OnlyEmptyLines", "\n", "z", {{0, ""}, {1, "z"}}, 58, 107, 1},
        KeptTextCase{"ALongLineWrapsAsTypingWraps", std::string(70, 'q'), "",
                     {{0, std::string(70, 'q')}}, 58, 107, 0}),
    [](const ::testing::TestParamInfo<KeptTextCase>& info) { return std::string(info.param.name); });

TEST_F(Editor, KeptTextIsDrawnWhereTypingDrawsIt) {
  host.press(ScanCode::Esc);
  text_editor_from(&calendar, "Ab\ncd");
  EXPECT_TRUE(cell_shows(read, 50, 95, 'A', kBlack, kWhite));
  EXPECT_TRUE(cell_shows(read, 58, 95, 'b', kBlack, kWhite));
  EXPECT_TRUE(cell_shows(read, 50, 107, 'c', kBlack, kWhite));
  EXPECT_TRUE(cell_shows(read, 58, 107, 'd', kBlack, kWhite));
  EXPECT_TRUE(cell_is_blank(66, 107)) << "the cursor bar is off when the editor ends";
}

}  // namespace
