// Typing by character and pasting in the real calendar's window under
// Xvfb, on French and German layouts (setxkbmap on the test's own X
// server): letters, digits, AltGr characters and dead keys come out as the
// keyboard shows them, Caps Lock is the system's, a paste through the X
// clipboard goes in a character at a time and a key stops it, and
// --keys=position keeps the old keyboard. Recorded sessions of both replay
// byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/hosts/sdl/calendar_window.h"
#include "tests/support/replay_run.h"

namespace window_testing {
namespace {

// What the day page prints below the first line when nothing was typed on
// the others.
constexpr const char* kSeededLines = "\nfuku\nshit man";
// The title names what the screen shows: January's view, and its first
// day's page.
constexpr const char* kMonthTitle = "January 1998 - Calendar";
constexpr const char* kPageTitle = "Thursday January 1, 1998 - Calendar";

ProgramWindow::Options on_layout(const std::string& layout) {
  ProgramWindow::Options options;
  options.before_start = [layout](Xvfb& x) {
    ASSERT_EQ(run({"setxkbmap", layout}, {x.environment()}), 0) << "setxkbmap " << layout;
  };
  return options;
}

class TypingWindow : public RecordedSession {
 protected:
  // From the desktop: January and the page of its first day.
  void open_january_first() {
    choose_month(1);
    open_day(kJanuaryStart, 0);
  }
  // Presses X key names one after the other, then waits until the editor
  // has drawn `characters` cells of the first row.
  void type_keys(const std::vector<std::string>& keys, int characters) {
    ASSERT_TRUE(calendar().keys(keys));
    ASSERT_TRUE(cell_inked(cell(characters - 1, 0))) << "the editor did not draw them all";
  }
  // Ends the page with Esc and waits for its printout.
  void end_page(const std::string& printout) {
    ASSERT_TRUE(calendar().keys({"Escape"}));
    EXPECT_TRUE(calendar().output_holds(printout)) << calendar().process().out();
  }
  // Puts `text` on the X clipboard, served by xclip until the test ends.
  void put_on_clipboard(const std::string& text) {
    const std::string file = calendar().folder() + "/clipboard.txt";
    std::ofstream(file, std::ios::binary) << text;
    Process::Options options;
    options.set_environment = {calendar().x().environment()};
    options.folder = calendar().folder();
    clipboard_ = std::make_unique<Process>(
        std::vector<std::string>{"xclip", "-quiet", "-selection", "clipboard", "-i", file},
        options);
    ASSERT_TRUE(eventually([&] { return calendar().client().clipboard_owned(); }))
        << "xclip did not take the clipboard";
  }
  std::string title() { return calendar().client().title(calendar().window()); }
  bool title_is(const std::string& expected) {
    return eventually([&] { return title() == expected; });
  }
  bool title_starts(const std::string& start) {
    return eventually([&] { return title().rfind(start, 0) == 0; });
  }

  // Waits for the title to say a key stopped the paste, once its last
  // keystroke is in: `typed` the characters the page kept, of `total`;
  // what was typed, what it had no room for (once full, counted apart)
  // and what was left out make up the paste.
  bool paste_stopped(std::size_t& typed, std::size_t& total) {
    return eventually([&] {
      std::size_t refused = 0;
      std::size_t left_out = 0;
      const std::string stopped =
          std::string(kPageTitle) + " - paste stopped: %zu of %zu characters typed, ";
      const std::string now = title();
      if (std::sscanf(now.c_str(), (stopped + "%zu refused, %zu left out").c_str(), &typed, &total,
                      &refused, &left_out) == 4) {
        return typed + refused + left_out == total;
      }
      return std::sscanf(now.c_str(), (stopped + "%zu left out").c_str(), &typed, &total,
                         &left_out) == 3 &&
             now.find(" refused") == std::string::npos && typed + left_out == total;
    });
  }

  std::unique_ptr<Process> clipboard_;
};

struct LayoutCase {
  const char* layout;
  std::vector<std::string> keys;  // X key names, as on that layout
  const char* line;               // what the page's first line prints
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.layout; }

class TypedOnALayout : public TypingWindow, public ::testing::WithParamInterface<LayoutCase> {};

// Each key's character as the layout types it: the French A, Z and digits
// (shifted there), the German Y and Z, é and ß keys, AltGr's @ and [, and
// dead keys, both on a letter (folded to it) and on the space (the accent
// itself, when the calendar shows it).
TEST_P(TypedOnALayout, PrintsTheCharactersTheKeyboardShows) {
  open(on_layout(GetParam().layout));
  open_january_first();
  const std::string line = GetParam().line;
  type_keys(GetParam().keys, static_cast<int>(line.size()));
  end_page(line + kSeededLines);
  ASSERT_TRUE(calendar().move_to(300, 300));
  end_with_right_click();
  EXPECT_EQ(calendar().process().out(), line + kSeededLines);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, TypedOnALayout,
    ::testing::Values(
        LayoutCase{"fr",
                   {"a", "z", "e", "r", "t", "y", "q", "w", "1", "2", "0", "eacute", "egrave",
                    "ccedilla", "ISO_Level3_Shift+agrave", "ISO_Level3_Shift+quotedbl",
                    "dead_circumflex", "e", "dead_diaeresis", "i", "dead_circumflex", "space",
                    "shift+a", "exclam", "colon"},
                   "azertyqw120eec@#ei^A!:"},
        LayoutCase{"de",
                   {"q", "w", "e", "r", "t", "z", "y", "1", "2", "exclam", "quotedbl", "ssharp",
                    "adiaeresis", "Udiaeresis", "ISO_Level3_Shift+q", "ISO_Level3_Shift+8",
                    "ISO_Level3_Shift+9", "dead_acute", "e", "dead_circumflex", "o",
                    "dead_circumflex", "space", "shift+z", "minus", "numbersign"},
                   "qwertzy12!\"ssaU@[]eo^Z-#"}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) {
      return std::string(info.param.layout);
    });

// Caps Lock is the system's: its text already shows it, so the German
// digits stay digits, where the old keyboard gave the shifted characters.
TEST_F(TypingWindow, CapsLockOnTypesWhatTheLayoutMakesOfIt) {
  open(on_layout("de"));
  open_january_first();
  ASSERT_TRUE(calendar().keys({"Caps_Lock"}));
  type_keys({"a", "z", "1", "adiaeresis", "shift+b"}, 5);
  ASSERT_TRUE(calendar().keys({"Caps_Lock"}));
  type_keys({"c"}, 6);
  end_page(std::string("AZ1Abc") + kSeededLines);
}

// A paste lands whole, a character at a time: a line break is Enter (CR
// LF as one), the letters with accents as their base letters, and what
// the calendar cannot show is left out and counted in the title.
TEST_F(TypingWindow, APasteLandsWholeAndTheTitleSaysSo) {
  open(on_layout("fr"));
  open_january_first();
  put_on_clipboard("D\xC3\xA9jeuner \xC2\xAB ch\xC3\xA8z Zo\xC3\xAB \xC2\xBB 12:30\r\n"
                   "Stra\xC3\x9F" "e\t5\nfin");
  ASSERT_TRUE(calendar().keys({"ctrl+v"}));
  EXPECT_TRUE(title_is(std::string(kPageTitle) +
                       " - pasted 38 characters; 3 the calendar cannot show were left out"))
      << title();
  end_page("Dejeuner  chez Zoe  12:30\nStrasse5\nfin");
  // The next press takes the paste's message away.
  ASSERT_TRUE(calendar().move_to(300, 300));
  ASSERT_TRUE(calendar().press(kLeft));
  EXPECT_TRUE(title_is(kMonthTitle)) << title();
  ASSERT_TRUE(calendar().release(kLeft));
  end_with_right_click();
}

// A long paste goes in for as long as it takes, and a key pressed during
// it stops it: the keystroke the program had not yet taken still goes in,
// the rest is left out, and the key itself is not typed.
TEST_F(TypingWindow, ALongMultiLinePasteIsStoppedByAKey) {
  open(on_layout("de"));
  open_january_first();
  std::string first_line;
  while (first_line.size() < 20000) first_line += "abcdefghij";
  std::string text = first_line;
  for (int line = 2; line <= 40; ++line) text += "\nline " + std::to_string(line);
  const std::size_t keystrokes = text.size();
  put_on_clipboard(text);
  ASSERT_TRUE(calendar().keys({"ctrl+v"}));
  ASSERT_TRUE(title_starts(std::string(kPageTitle) + " - pasting ")) << title();
  ASSERT_TRUE(calendar().keys({"x"}));
  std::size_t typed = 0, total = 0;
  ASSERT_TRUE(paste_stopped(typed, total)) << title();
  EXPECT_EQ(total, keystrokes);
  EXPECT_GT(typed, 0u);
  EXPECT_LT(typed, first_line.size());
  // A page of one line holds what its writing area shows: 27 rows of 69
  // characters, but for the cursor's cell behind the last.
  end_page(first_line.substr(0, std::min<std::size_t>(typed, 27 * 69 - 1)) + kSeededLines);
}

// A clipboard of megabytes, which its owner hands over in pieces, is read
// whole: the paste counts every character of it.
TEST_F(TypingWindow, AClipboardOfFiveMegabytesIsPastedWhole) {
  open();
  open_january_first();
  std::string text;
  while (text.size() < 5000000) text += "abcdefghij";
  put_on_clipboard(text);
  ASSERT_TRUE(calendar().keys({"ctrl+v"}));
  ASSERT_TRUE(title_starts(std::string(kPageTitle) + " - pasting ")) << title();
  EXPECT_NE(title().find(" of 5000000 characters"), std::string::npos) << title();
  ASSERT_TRUE(calendar().keys({"x"}));
  std::size_t typed = 0, total = 0;
  ASSERT_TRUE(paste_stopped(typed, total)) << title();
  EXPECT_EQ(total, text.size());
  end_page(text.substr(0, std::min<std::size_t>(typed, 1999)) + kSeededLines);
}

// --keys=position is the old keyboard: each key as the US key in its
// place, Caps Lock as the program sees it (the 1 key gives "!").
TEST_F(TypingWindow, ByPositionTypesTheUsKeyInEachPlace) {
  open(on_layout("fr"), {"--keys=position"});
  open_january_first();
  // AltGr is the right Alt key, which the program's keys ignore.
  type_keys({"a", "z", "ampersand", "shift+a", "ISO_Level3_Shift+q"}, 5);
  ASSERT_TRUE(calendar().keys({"Caps_Lock"}));
  type_keys({"ampersand"}, 6);
  ASSERT_TRUE(calendar().keys({"Caps_Lock"}));
  end_page(std::string("qw1Qa!") + kSeededLines);
}

// Keys pressed at the month view: by character they are not saved up for
// the next page; by position they wait in the BIOS buffer and pour into
// it, and the Esc among them ends it at once.
struct SavedUpCase {
  const char* name;
  std::vector<std::string> arguments;
  bool page_ends_at_once;
};

void PrintTo(const SavedUpCase& c, std::ostream* os) { *os << c.name; }

class KeysAtTheMonthView : public TypingWindow,
                           public ::testing::WithParamInterface<SavedUpCase> {};

TEST_P(KeysAtTheMonthView, ReachTheNextPageOnlyByPosition) {
  open({}, GetParam().arguments);
  choose_month(1);
  ASSERT_TRUE(calendar().keys({"a", "b", "Escape"}));
  // The month view has read the mouse since the keys came.
  ASSERT_TRUE(calendar().move_to(300, 300));
  ASSERT_TRUE(calendar().move_to(310, 300));
  open_day(kJanuaryStart, 0);
  if (GetParam().page_ends_at_once) {
    EXPECT_TRUE(calendar().output_holds(std::string("ab") + kSeededLines));
  } else {
    type_keys({"c"}, 1);
    end_page(std::string("c") + kSeededLines);
  }
  ASSERT_TRUE(calendar().move_to(300, 300));
  end_with_right_click();
  EXPECT_EQ(calendar().process().out(), std::string(GetParam().page_ends_at_once ? "ab" : "c") +
                                            kSeededLines);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, KeysAtTheMonthView,
    ::testing::Values(SavedUpCase{"ByCharacter", {}, false},
                      SavedUpCase{"ByPosition", {"--keys=position"}, true}),
    [](const ::testing::TestParamInfo<SavedUpCase>& info) { return std::string(info.param.name); });

// A paste while no page reads the keyboard is refused whole, and the title
// says so; the next page starts empty.
TEST_F(TypingWindow, APasteAtTheMonthViewIsRefused) {
  open();
  choose_month(1);
  put_on_clipboard("never typed");
  ASSERT_TRUE(calendar().keys({"shift+Insert"}));
  EXPECT_TRUE(title_is(std::string(kMonthTitle) + " - nothing pasted: the calendar was not taking keys"))
      << title();
  open_day(kJanuaryStart, 0);
  end_page(std::string("gidday") + kSeededLines);
}

// Sessions typed by character and pasted, on a French and a German
// layout, recorded and replayed: the recording holds the typist's
// keystrokes on the US keyboard (Shift pressed and released around each
// capital, no Caps Lock), and the replay shows the same pictures and
// prints the same bytes.
TEST_F(TypingWindow, ARecordedSessionTypedByCharacterReplaysExactly) {
  open_recorded(on_layout("fr"));
  open_january_first();
  type_keys({"shift+b", "o", "n", "j", "o", "u", "r", "space", "ISO_Level3_Shift+agrave",
             "dead_circumflex", "e", "eacute", "1"},
            12);
  ASSERT_TRUE(calendar().keys({"Caps_Lock"}));
  type_keys({"z", "a"}, 14);
  ASSERT_TRUE(calendar().keys({"Caps_Lock"}));
  ASSERT_TRUE(calendar().keys({"BackSpace"}));
  EXPECT_TRUE(cell_blank(cell(13, 0)));
  ASSERT_TRUE(calendar().keys({"Return", "q"}));
  ASSERT_TRUE(cell_inked(cell(0, 1)));
  screenshot_here();
  end_page("Bonjour @ee1Z\nq\nshit man");
  screenshot_here();
  ASSERT_TRUE(calendar().move_to(300, 300));
  end_with_right_click();

  const std::string script = recording();
  EXPECT_GE(lines_starting(script, "press lshift").size(), 2u) << script;
  EXPECT_TRUE(lines_starting(script, "capslock").empty()) << script;
  expect_replay_is_the_session(2);
}

TEST_F(TypingWindow, ARecordedPasteReplaysExactly) {
  open_recorded(on_layout("de"));
  open_january_first();
  put_on_clipboard("Gr\xC3\xBC\xC3\x9F" "e aus M\xC3\xBCnchen!\nZweite Zeile\n"
                   "\xC3\x84rger: 3 \xE2\x82\xAC");
  ASSERT_TRUE(calendar().keys({"ctrl+v"}));
  EXPECT_TRUE(title_starts(std::string(kPageTitle) + " - pasted ")) << title();
  screenshot_here();
  end_page("Grusse aus Munchen!\nZweite Zeile\nArger: 3 ");
  ASSERT_TRUE(calendar().move_to(300, 300));
  end_with_right_click();
  expect_replay_is_the_session(1);
}

}  // namespace
}  // namespace window_testing
