/*
 * Drives the text editor through its keyboard and checks what it leaves behind: the strings on the
 * page's lines, the cursor globals x and y, and the pixels. The Editor fixture hangs a zeroed page
 * on one day of the global calendar; a test queues keys on the TypistHost first and then starts
 * the editor, which returns once it takes Esc. Expected positions come from one grid: cells 8
 * pixels wide from x 50 to 594 and rows 12 apart from y 95 to 407, which makes 69 cells by 27
 * rows.
 */
#include "text/charfunm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "calendar/model.h"
#include "calendar/current_day.h"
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
    // These two must name the same month and day as new_page, which hangs the page on
    // month[0].day[3].
    curmonth = 0;
    currday = 3;
    page = new_page();
  }

  // The calendar is global, so its pointer is cleared once the page is freed and no later test
  // finds it.
  void TearDown() override {
    release(page);
    calendar.month[0].day[3].page = nullptr;
  }

  // The page is zeroed because written() takes a null ttext as a line the editor has not written.
  static ppage* new_page() {
    ppage* fresh = static_cast<ppage*>(farmalloc(sizeof(ppage)));
    std::memset(fresh, 0, sizeof(ppage));
    calendar.month[0].day[3].page = fresh;
    return fresh;
  }

  // Frees the line texts before the page that holds their pointers. A ttext must therefore come
  // from the far heap or be null by the time this runs.
  static void release(ppage* old) {
    for (text_typ& page_line : old->line) farfree(page_line.ttext);
    farfree(old);
  }

  // Queues Esc behind whatever the test has queued. The editor returns when it takes that key, so
  // the test's own actions must be queued before this call.
  void run() {
    host.press(ScanCode::Esc);
    text_editor(&calendar);
  }

  // The lines the editor gave a text, by index.
  std::map<int, std::string> written() const {
    std::map<int, std::string> lines;
    for (int i = 0; i < 50; ++i) {
      // A null line is left out and an empty string is kept, so the expected maps can tell an
      // untouched line from an emptied one.
      if (page->line[i].ttext != nullptr) lines[i] = page->line[i].ttext;
    }
    return lines;
  }

  // Presses a key for each character of `keys`: Enter for '\n',
  // Backspace for '\b', Tab for '\t', else the character's key, with the
  // left Shift held for a shifted one.
  void play(const std::string& keys) {
    for (char c : keys) {
      int shift = 0;
      // Looked up before the control characters are sorted out: for those char_key gives 0, and
      // the code goes unused.
      const ScanCode code = static_cast<ScanCode>(char_key(c, &shift));
      if (c == '\n') {
        host.press(ScanCode::Enter);
      } else if (c == '\b') {
        host.press(ScanCode::Backspace);
      } else if (c == '\t') {
        host.press(ScanCode::Tab);
      } else if (shift != 0) {
        // Shift is let go after each shifted character, so that an unshifted one behind it does
        // not inherit the state.
        host.hold(ScanCode::LeftShift);
        host.press(code);
        host.release(ScanCode::LeftShift);
      } else {
        host.press(code);
      }
    }
  }

  // The screen of `text` typed straight (its lines, unshifted) on a fresh
  // page over the fixture's own background. The page the test had is
  // given back first.
  std::vector<uint8_t> screen_of_typing(const std::string& text) {
    // Replaces the page, so a caller must look at written() and the cursor first. The box is
    // redrawn as in SetUp to cover the earlier picture, and the editor then runs again with
    // nothing but `text`.
    release(page);
    drawbox(20, 50, 619, 440, 7, 15, 0);
    page = new_page();
    play(text);
    run();
    return testing_support::screen_snapshot();
  }

  static unsigned read(int px, int py) { return getpixel(px, py); }

  // Nine rows rather than the glyph's eight, because the cursor bar reaches down to cy + 8.
  static bool cell_is_blank(int cx, int cy) {
    for (int py = cy; py <= cy + 8; ++py) {
      for (int px = cx; px <= cx + 7; ++px) {
        if (getpixel(px, py) != static_cast<unsigned>(kWhite)) return false;
      }
    }
    return true;
  }

  testing_support::TypistHost host;
  // Owned by the fixture. Code that puts another page here has to release the old one, since
  // TearDown frees only the current one.
  ppage* page = nullptr;
};

// The black edges cover 90 and 91 at the top and 609 and 610 on the right; at x 29, one pixel left
// of the white edge, the grey of the box drawn in SetUp must be intact.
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
  // Compares the pointers, not the text: a line still pointing at the shared buffer would change
  // with the next characters typed.
  EXPECT_NE(page->line[lines.begin()->first].ttext, string)
      << "a line the editor has left keeps a copy of its own";
}

TEST_F(Editor, EachLineKeepsWhatWasTypedOnIt) {
  host.type("hello");
  host.press(ScanCode::Enter);
  host.type("ab");
  run();
  EXPECT_EQ(written(), (std::map<int, std::string>{{0, "hello"}, {1, "ab"}}));
  // Two cells right of 50 and one row below 95: 50 + 2 × 8 = 66 and 95 + 12 = 107.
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
    // The first l lands in the cell at 66 where the x had been, so this also proves that the x was
    // erased and not merely drawn over.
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

// The 69th cell starts at 50 + 68 × 8 = 594. One more would cover 602 to 609 and touch the black
// right edge at 609, so the 70th character goes to the row at 107.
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

struct ShiftCase {
  const char* name;
  // Only queues the case's actions; they are played when run() starts the editor.
  std::function<void(testing_support::TypistHost&)> play;
  const char* expected;
};

// Without a PrintTo, GoogleTest would show the bytes of the object in a failure.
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
                    // Caps Lock acts as Shift on digits too, so this key gives an exclamation mark
                    // and not a 1.
                    h.press(ScanCode::Digit1);
                    h.press(ScanCode::A);
                    h.caps_lock(false);
                    h.press(ScanCode::A);
                  },
                  "!Aa"},
        ShiftCase{"CapsLockWithShift",
                  [](testing_support::TypistHost& h) {
                    // Caps Lock and Shift held together still give a capital: they do not cancel
                    // each other.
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
  // Called as the clock advances, before the editor redraws, so a sample shows the cursor as it
  // stood during the delay just ended.
  host.on_new_reading = [&](unsigned long now) {
    samples[now] = {getpixel(50, 95), getpixel(51, 103), getpixel(52, 95), getpixel(50, 104)};
  };
  // Not due before 2000 ms, so the blinking checked up to 1920 is undisturbed. The editor is
  // called directly because run() would queue a second Esc.
  host.press(ScanCode::Esc, 2000);
  text_editor(&calendar);

  // Six halves, three full blinks, in steps of 5 ms. The lookup with at() throws if the editor's
  // delays skip one of these readings.
  for (unsigned long t = 5; t <= 1920; t += 5) {
    // The sample at 320 still belongs to the first half, hence t - 1: 319 / 320 = 0 is even and
    // black, while 324 / 320 = 1 at t = 325 is odd and white.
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
  // 1999 / 320 = 6, an even half, so the bar is black when Esc arrives.
  EXPECT_EQ(samples.at(2000).bar_top_left, static_cast<unsigned>(kBlack));
  EXPECT_EQ(samples.at(2005).bar_top_left, static_cast<unsigned>(kWhite));
  EXPECT_TRUE(cell_is_blank(50, 95)) << "the bar is off at the end";
  EXPECT_EQ(written(), (std::map<int, std::string>{{0, ""}}))
      << "a pass without a key writes the current line, here empty";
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
  // TearDown frees only the page that is current at the end, so the first one is remembered here
  // and released by the test itself.
  ppage* first_page = page;
  page = new_page();
  host.type("cd");
  run();

  EXPECT_EQ(x, 66);
  EXPECT_EQ(y, 95);
  EXPECT_TRUE(cell_shows(read, 50, 95, 'c', kBlack, kWhite));
  EXPECT_TRUE(cell_shows(read, 58, 95, 'd', kBlack, kWhite));
  // Sweeps all 27 rows of 69 cells; the first row starts at 66, behind "cd".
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

}  // namespace

namespace {

TEST_F(Editor, KeptTextIsDrawnWhereTypingDrawsIt) {
  // Queued first, because text_editor_from returns only after the editor has taken its Esc.
  host.press(ScanCode::Esc);
  text_editor_from(&calendar, "Ab\ncd");
  EXPECT_TRUE(cell_shows(read, 50, 95, 'A', kBlack, kWhite));
  EXPECT_TRUE(cell_shows(read, 58, 95, 'b', kBlack, kWhite));
  EXPECT_TRUE(cell_shows(read, 50, 107, 'c', kBlack, kWhite));
  EXPECT_TRUE(cell_shows(read, 58, 107, 'd', kBlack, kWhite));
  EXPECT_TRUE(cell_is_blank(66, 107)) << "the cursor bar is off when the editor ends";
}

}  // namespace

namespace {

// Where two screens differ, outside the rectangle (left, top)-(right,
// bottom) when one is given.
::testing::AssertionResult same_screen(const std::vector<uint8_t>& shown,
                                       const std::vector<uint8_t>& wanted, int left = 1,
                                       int top = 1, int right = 0, int bottom = 0) {
  const int width = pc::VideoMemory::kWidth;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // Pixels are numbered row after row: on a screen 640 wide, index 641 is pixel (1, 1).
    const int px = static_cast<int>(i) % width;
    const int py = static_cast<int>(i) / width;
    // The default rectangle from (1, 1) to (0, 0) holds no pixel, since no coordinate is both at
    // least 1 and at most 0, so without a rectangle the whole screen is compared.
    if (px >= left && px <= right && py >= top && py <= bottom) continue;
    if (shown[i] != wanted.at(i)) {
      return ::testing::AssertionFailure() << "pixel (" << px << ", " << py << ") is "
                                           << int(shown[i]) << ", not " << int(wanted[i]);
    }
  }
  return ::testing::AssertionSuccess();
}

// A page's kept text, Backspace, the keys that type nothing and a full
// page: what is kept and what is shown are always the text typed straight,
// with the cursor behind it, and nothing is drawn outside the writing area.
// Kept text is written as typing writes it, before the first blink, and
// typing goes on behind it. A character or Enter that would take the cursor
// below the area's last row is not taken.
struct EditingCase {
  const char* name;
  std::string kept;  // the page's text when the editor starts
  std::string keys;  // as Editor::play presses them
  // A line missing from this map must be null on the page, while an empty string means the editor
  // wrote the line. Kept empty lines are written, and empty lines passed by typed Enters are not.
  std::map<int, std::string> lines;
  std::string shown;  // the text whose straight typing gives the same screen
  int x;
  int y;
  int last_line;
};

void PrintTo(const EditingCase& c, std::ostream* os) { *os << c.name; }

class Editing : public Editor, public ::testing::WithParamInterface<EditingCase> {};

TEST_P(Editing, KeepsAndShowsTheTextTypedStraight) {
  const EditingCase& c = GetParam();
  // The keys wait in the host while the editor writes the kept text, and are then played behind
  // it.
  play(c.keys);
  host.press(ScanCode::Esc);
  text_editor_from(&calendar, c.kept.c_str());
  EXPECT_EQ(written(), c.lines);
  EXPECT_EQ(x, c.x);
  EXPECT_EQ(y, c.y);
  EXPECT_EQ(editor_line(), c.last_line);
  // Taken after the page, the cursor and the line are checked, because each screen_of_typing below
  // replaces the page and runs the editor again.
  const std::vector<uint8_t> edited = testing_support::screen_snapshot();
  EXPECT_TRUE(same_screen(edited, screen_of_typing(c.shown)));
  // The rectangle left out is the inside of the frame, whose edges lie at x 30 and 609 and at y 91
  // and 420, so text may differ there but no pixel of the edges or beyond.
  EXPECT_TRUE(same_screen(edited, screen_of_typing(""), 32, 92, 608, 419))
      << "the frame and all around it are as the empty page leaves them";
}

// Repeats the alphabet, so that a lost or doubled letter shows in what follows it: letters(28)
// ends in "zab".
std::string letters(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

// Each x ends its own line, so text appended to the result starts on line `count`.
std::string lines_of_x(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "x\n";
  return text;
}

std::map<int, std::string> x_lines_then(int count, const std::string& last) {
  std::map<int, std::string> lines;
  for (int i = 0; i < count; ++i) lines[i] = "x";
  lines[count] = last;
  return lines;
}

// Exactly one row of the writing area, so the cursor behind it already stands at the start of the
// next row.
const std::string k69(69, 'a');
// Far more than the 7 that "one\ntwo" needs; the surplus meets the start of the page and does
// nothing.
const std::string k80Backspaces(80, '\b');

// The cases about a full area follow from 27 rows of 69 cells. One line holds 27 × 69 - 1 = 1862
// characters: one more would fill the last cell and take the cursor below the area, so it rests on
// that cell at x 594, y 95 + 26 × 12 = 407. With 26 lines above it, the last row likewise takes
// 68. A line of 26 × 69 characters leaves the cursor at the start of the last row, where Enter is
// refused but a z still fits.
INSTANTIATE_TEST_SUITE_P(
    Keys, Editing,
    ::testing::Values(
        EditingCase{"KeptShiftedAndUnshiftedCharacters", "Hi, \"you\" {no}|\\", "",
                    {{0, "Hi, \"you\" {no}|\\"}}, "Hi, \"you\" {no}|\\", 50 + 8 * 16, 95, 0},
        EditingCase{"TypingGoesOnBehindTheLastKeptLine", "first\nsecond", " third",
                    {{0, "first"}, {1, "second third"}}, "first\nsecond third", 50 + 8 * 12, 107,
                    1},
        EditingCase{"KeptEmptyLinesBetweenAndAtTheEnd", "a\n\nb\n", "",
                    {{0, "a"}, {1, ""}, {2, "b"}, {3, ""}}, "a\n\nb\n", 50, 95 + 36, 3},
        EditingCase{"KeptOnlyEmptyLines", "\n", "z", {{0, ""}, {1, "z"}}, "\nz", 58, 107, 1},
        EditingCase{"AKeptLongLineWrapsAsTypingWraps", std::string(70, 'q'), "",
                    {{0, std::string(70, 'q')}}, std::string(70, 'q'), 58, 107, 0},
        EditingCase{"BackspaceJoinsAKeptLineToTheOneAbove", "one\ntwo", "\b\b\b\b!",
                    {{0, "one!"}}, "one!", 50 + 8 * 4, 95, 0},
        EditingCase{"BackspaceAtALineStartTakesTheLineBreak", "", "hello\n\b world",
                    {{0, "hello world"}}, "hello world", 50 + 8 * 11, 95, 0},
        EditingCase{"BackspacesEmptyAPageOfSeveralLines", "", "one\ntwo" + k80Backspaces,
                    {{0, ""}}, "", 50, 95, 0},
        EditingCase{"BackspaceAtThePageStartDoesNothing", "", "\b\bz", {{0, "z"}}, "z", 58, 95, 0},
        EditingCase{"JoinsAcrossEmptyLines", "", "a\n\n\nb\b\b\b\bc", {{0, "ac"}}, "ac", 66, 95, 0},
        EditingCase{"AJoinGoesOnBehindAWrappedLine", "", k69 + "a\n\bb", {{0, k69 + "ab"}},
                    k69 + "ab", 66, 107, 0},
        EditingCase{"ALineOfAWholeRowEndsAtTheNextRowsStart", "", k69 + "\n\bb", {{0, k69 + "b"}},
                    k69 + "b", 58, 107, 0},
        EditingCase{"BackspaceOverARowsFirstCellGoesToTheLastCellAbove", "", k69 + "a\b\b",
                    {{0, std::string(68, 'a')}}, std::string(68, 'a'), 594, 95, 0},
        EditingCase{"TypingGoesOnAfterBackspacesOverAWrap", "", k69 + "a\b\bc",
                    {{0, std::string(68, 'a') + "c"}}, std::string(68, 'a') + "c", 50, 107, 0},
        EditingCase{"TabTypesNothing", "", "tab:\tend", {{0, "tab:end"}}, "tab:end", 50 + 8 * 7, 95,
                    0},
        EditingCase{"BackspaceAfterATabTakesTheCharacterBeforeIt", "", "ab\t\bc", {{0, "ac"}}, "ac",
                    66, 95, 0},
        EditingCase{"ALaterLineJoinedKeepsItsText", "", "ab\ncd\n\b\bx\n\n\b\by",
                    {{0, "ab"}, {1, "cxy"}}, "ab\ncxy", 74, 107, 1},
        EditingCase{"AFullLineTakesNothingMore", "", letters(2500) + "\nab",
                    {{0, letters(27 * 69 - 1)}}, letters(27 * 69 - 1), 594, 95 + 26 * 12, 0},
        EditingCase{"EntersStopAtTheLastRow", "", "first" + std::string(60, '\n') + "last",
                    {{0, "first"}, {26, "last"}}, "first" + std::string(26, '\n') + "last",
                    50 + 4 * 8, 95 + 26 * 12, 26},
        EditingCase{"ALineWrappedOntoTheLastRowStopsAtItsEnd", "",
                    lines_of_x(26) + letters(100) + "\nz", x_lines_then(26, letters(68)),
                    lines_of_x(26) + letters(68), 594, 95 + 26 * 12, 26},
        EditingCase{"AWrappedLineLeavesNoRowForEnter", "", letters(26 * 69) + "\nz",
                    {{0, letters(26 * 69) + "z"}}, letters(26 * 69) + "z", 58, 95 + 26 * 12, 0}),
    [](const ::testing::TestParamInfo<EditingCase>& info) { return std::string(info.param.name); });

// Every key that types no character leaves the text and the screen as
// they were.
struct KeyCase {
  const char* name;
  ScanCode code;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyWithoutACharacter : public Editor, public ::testing::WithParamInterface<KeyCase> {};

// The c must land right behind the b, which puts the cursor at 50 + 3 × 8 = 74. A key that moved
// the cursor, typed something or erased something would change the text, x or the screen.
TEST_P(KeyWithoutACharacter, ChangesNothing) {
  host.type("ab");
  host.press(GetParam().code);
  host.press(GetParam().code);
  host.type("c");
  run();
  EXPECT_EQ(written(), (std::map<int, std::string>{{0, "abc"}}));
  EXPECT_EQ(x, 74);
  const std::vector<uint8_t> edited = testing_support::screen_snapshot();
  EXPECT_TRUE(same_screen(edited, screen_of_typing("abc")));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyWithoutACharacter,
    ::testing::Values(KeyCase{"Tab", ScanCode::Tab}, KeyCase{"F1", ScanCode::F1},
                      KeyCase{"F10", ScanCode::F10}, KeyCase{"F12", ScanCode::F12},
                      KeyCase{"Up", ScanCode::Up}, KeyCase{"Down", ScanCode::Down},
                      KeyCase{"Left", ScanCode::Left}, KeyCase{"Right", ScanCode::Right},
                      KeyCase{"Home", ScanCode::Home}, KeyCase{"End", ScanCode::End},
                      KeyCase{"PageUp", ScanCode::PageUp}, KeyCase{"PageDown", ScanCode::PageDown},
                      KeyCase{"Insert", ScanCode::Insert}, KeyCase{"Delete", ScanCode::Delete},
                      KeyCase{"Grave", ScanCode::Grave},
                      KeyCase{"KeypadMinus", ScanCode::KeypadMinus}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// A line that Backspace takes off the page gets back what the page gave it,
// and the copy the editor had made of it is given back to the heap.
TEST_F(Editor, ALineTakenOffThePageGetsBackItsOwnText) {
  // A static array, so the test can compare the line's pointer with it afterwards.
  static char given[] = "given";
  page->line[1].ttext = given;
  // Counted with the page allocated but no line copied yet, so the later difference comes from the
  // editor's copies alone.
  const std::size_t page_alone = pc::machine().heap.bytes_in_use();
  play("a\nbc\nd\b\b\b\b\b");
  run();
  EXPECT_STREQ(page->line[0].ttext, "a");
  EXPECT_EQ(page->line[1].ttext, given);
  EXPECT_EQ(page->line[2].ttext, nullptr);
  EXPECT_EQ(pc::machine().heap.bytes_in_use(), page_alone + sizeof "a")
      << "the copy of \"bc\" is given back, \"a\" has one copy";
  // TearDown hands each line's ttext to farfree, and this one did not come from the far heap.
  page->line[1].ttext = nullptr;
}


}  // namespace
