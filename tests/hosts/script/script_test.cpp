// The replay script: each command's events on the clock, and bad lines
// reported with their numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "hosts/script/script.h"
#include "hosts/script_format.h"
#include "pc/bios_keyboard.h"
#include "tests/support/case_name.h"

namespace {

using hosts::script::ScriptEvent;

// A script read through to its end with the reader.
struct Script {
  std::vector<ScriptEvent> events;
  // The reader's clock after the last line. It includes waits that follow the last event, so it
  // can lie later than that event's time.
  std::uint64_t end_ms = 0;
  bool no_display = false;
};

// Reads the script's events in full; false with `error` at a bad line.
bool read_script(std::istream& in, Script& script, std::string& error) {
  // The reader hands out one event per call of next(), which returns false both at the script's
  // end and at a bad line; only error() tells the two apart. Events read before a bad line stay in
  // `script`.
  hosts::script::ScriptReader reader(in);
  // Clears what an earlier call left, since the events below are appended.
  script = Script{};
  ScriptEvent event;
  while (reader.next(event)) script.events.push_back(event);
  error = reader.error();
  // Taken after the loop, because the clock has its final value only when the last line has been
  // read.
  script.end_ms = reader.clock_ms();
  script.no_display = reader.no_display();
  return error.empty();
}

// One event as "TIME what", e.g. "30 up left", "50 key 30 up".
std::string describe(const ScriptEvent& e) {
  // The text form lets a case state its expected events as one string, and a failure then shows
  // the two lists side by side. The same event must give the same text, so numbers are written in
  // decimal throughout.
  std::string text = std::to_string(e.time_ms) + " ";
  // Only meaningful for the kinds that have two states; Caps Lock uses the same flag but says "on"
  // or "off".
  const char* updown = e.down ? "down" : "up";
  switch (e.kind) {
    case ScriptEvent::Kind::Move:
      return text + "move " + std::to_string(e.x) + " " + std::to_string(e.y);
    case ScriptEvent::Kind::Button: {
      // Anything that is neither left nor right is shown as "middle".
      const char* name = e.button == pc::MouseButton::Left    ? "left"
                         : e.button == pc::MouseButton::Right ? "right"
                                                              : "middle";
      return text + updown + " " + name;
    }
    case ScriptEvent::Kind::Key:
      // The scan code is printed as its number, so a case does not depend on the key's name: "key
      // a" shows as "key 30".
      return text + "key " + std::to_string(static_cast<int>(e.code)) + " " + updown;
    case ScriptEvent::Kind::Shift:
      return text + "shift " + std::to_string(static_cast<int>(e.code)) + " " + updown;
    case ScriptEvent::Kind::CapsLock:
      return text + "caps " + (e.down ? "on" : "off");
    case ScriptEvent::Kind::Shot:
      return text + "shot " + e.path;
    case ScriptEvent::Kind::Check:
      // Decimal, although the script gives the digits in hexadecimal: "check 00000000000000ff"
      // becomes "check 255".
      return text + "check " + std::to_string(e.fingerprint);
    case ScriptEvent::Kind::Close:
      return text + "close";
  }
  // Reached only by a kind without a case above; the "?" then fails the comparison instead of
  // passing unnoticed.
  return text + "?";
}

// One event a line, then the end time without a line break after it, so an empty script gives just
// "end 0". " nodisplay" is added to that last line when the script asked for it.
std::string describe(const Script& script) {
  std::string text;
  for (const ScriptEvent& e : script.events) text += describe(e) + "\n";
  return text + "end " + std::to_string(script.end_ms) + (script.no_display ? " nodisplay" : "");
}

struct GoodCase {
  const char* script;
  // What describe() must return for the whole script, the closing "end" line included.
  const char* events;
};

class GoodScriptTest : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodScriptTest, BecomesTheseEvents) {
  std::istringstream in(GetParam().script);
  Script script;
  std::string error;
  // Stops the test at a bad line, with its message, because the partial events would only give a
  // confusing second failure.
  ASSERT_TRUE(read_script(in, script, error)) << error;
  EXPECT_EQ(describe(script), GetParam().events);
}

// The times show what each command costs. "click right" presses at 0, releases at 30 and ends at
// 60. A keystroke presses and releases at once, then waits 50 ms, and a Shift it pressed itself is
// released only after that wait: "type aB" has Shift down at 50 and up at 100. With Shift already
// held by `hold` or `press`, "key shift+b" adds no second press or release. `press`, `release`,
// `shot`, `check` and `close` leave the clock where it is.
INSTANTIATE_TEST_SUITE_P(
    Commands, GoodScriptTest,
    ::testing::Values(
        GoodCase{"", "end 0"},
        GoodCase{"# only a comment\n\n   \n\t# indented comment\n", "end 0"},
        GoodCase{"wait 10\nwait 5 # a comment after\n", "end 15"},
        GoodCase{"move 0 0\nwait 1\nmove 639 479", "0 move 0 0\n1 move 639 479\nend 1"},
        GoodCase{"down left\nwait 7\nup left\ndown right\nup middle",
                 "0 down left\n7 up left\n7 down right\n7 up middle\nend 7"},
        GoodCase{"click right", "0 down right\n30 up right\nend 60"},
        // A check takes no time; its digits in either case.
        GoodCase{"wait 5\ncheck 00000000000000ff\ncheck FFFFFFFFFFFFFFFF\n",
                 "5 check 255\n5 check 18446744073709551615\nend 5"},
        GoodCase{"wait 5\nclick middle\nmove 1 2",
                 "5 down middle\n35 up middle\n65 move 1 2\nend 65"},
        GoodCase{"key a", "0 key 30 down\n0 key 30 up\nend 50"},
        GoodCase{"key enter\nkey esc",
                 "0 key 28 down\n0 key 28 up\n50 key 1 down\n50 key 1 up\nend 100"},
        GoodCase{"key shift+a",
                 "0 shift 42 down\n0 key 30 down\n0 key 30 up\n50 shift 42 up\nend 50"},
        GoodCase{"key rshift+1",
                 "0 shift 54 down\n0 key 2 down\n0 key 2 up\n50 shift 54 up\nend 50"},
        GoodCase{"key lshift+/", "0 shift 42 down\n0 key 53 down\n0 key 53 up\n50 shift 42 up\nend 50"},
        GoodCase{"hold lshift\nkey shift+b\nrelease lshift",
                 "0 shift 42 down\n0 key 48 down\n0 key 48 up\n50 shift 42 up\nend 50"},
        GoodCase{"hold rshift\nwait 3\nrelease rshift", "0 shift 54 down\n3 shift 54 up\nend 3"},
        // A key's press and release apart, a held key's repeats as presses,
        // and no wait of their own; a Shift pressed counts as held.
        GoodCase{"press a\nwait 500\npress a\nwait 33\npress a\nrelease a",
                 "0 key 30 down\n500 key 30 down\n533 key 30 down\n533 key 30 up\nend 533"},
        GoodCase{"press ctrl\nrelease ctrl\npress keypad5\nrelease f12",
                 "0 key 29 down\n0 key 29 up\n0 key 76 down\n0 key 88 up\nend 0"},
        GoodCase{"press lshift\nkey shift+a\nrelease lshift",
                 "0 shift 42 down\n0 key 30 down\n0 key 30 up\n50 shift 42 up\nend 50"},
        GoodCase{"press rshift\nwait 2\nrelease rshift\nkey rshift+a",
                 "0 shift 54 down\n2 shift 54 up\n2 shift 54 down\n2 key 30 down\n"
                 "2 key 30 up\n52 shift 54 up\nend 52"},
        GoodCase{"type aB", "0 key 30 down\n0 key 30 up\n50 shift 42 down\n50 key 48 down\n"
                            "50 key 48 up\n100 shift 42 up\nend 100"},
        GoodCase{"type # ", "0 shift 42 down\n0 key 4 down\n0 key 4 up\n50 shift 42 up\n"
                            "50 key 57 down\n50 key 57 up\nend 100"},
        // Typed as the window types text: folded to ASCII, a combining
        // mark dropped with the letter kept, ß as two keystrokes.
        GoodCase{"type \xc3\xa9", "0 key 18 down\n0 key 18 up\nend 50"},
        GoodCase{"type \xc3\x89", "0 shift 42 down\n0 key 18 down\n0 key 18 up\n50 shift 42 up\nend 50"},
        GoodCase{"type e\xcc\x81", "0 key 18 down\n0 key 18 up\nend 50"},
        GoodCase{"type \xc3\x9f", "0 key 31 down\n0 key 31 up\n50 key 31 down\n50 key 31 up\nend 100"},
        GoodCase{"type \xc2\xa0", "0 key 57 down\n0 key 57 up\nend 50"},
        GoodCase{"capslock on\nwait 2\ncapslock off", "0 caps on\n2 caps off\nend 2"},
        GoodCase{"wait 9\nshot first.png", "9 shot first.png\nend 9"},
        // A # after a blank starts a comment, and leaves the file name whole.
        GoodCase{"shot a.png # the month\nshot\tb.png\t#\n", "0 shot a.png\n0 shot b.png\nend 0"},
        GoodCase{"shot a..b-1.png\nshot x.", "0 shot a..b-1.png\n0 shot x.\nend 0"},
        GoodCase{"close", "0 close\nend 0"},
        GoodCase{"nodisplay\nwait 4", "end 4 nodisplay"},
        GoodCase{"# comments may come first\nnodisplay", "end 0 nodisplay"},
        GoodCase{"wait 3\r\nmove 1 1\r\n", "3 move 1 1\nend 3"}),
    [](const ::testing::TestParamInfo<GoodScriptTest::ParamType>& info) {
      // Test names must be unique and may hold only letters, digits and underscores, which a
      // script's text does not promise; so the index goes into the name along with the text.
      return test_support::case_name(info.index, info.param.script);
    });

struct KeyNameCase {
  const char* name;
  // The code expected on the first event the name produces.
  pc::ScanCode code;
};

class KeyNameTest : public ::testing::TestWithParam<KeyNameCase> {};

TEST_P(KeyNameTest, NamesThisKey) {
  // The name goes through the `key` command, so the lookup is tested along with the parsing around
  // it.
  std::istringstream in(std::string("key ") + GetParam().name);
  Script script;
  std::string error;
  ASSERT_TRUE(read_script(in, script, error)) << error;
  // A press and a release, also when the named key is itself a Shift. This must be an ASSERT,
  // since the next line reads the first event.
  ASSERT_EQ(script.events.size(), 2u);
  EXPECT_EQ(script.events[0].code, GetParam().code);
}

// The names are lower case, and punctuation keys go by the character they give without Shift. Keys
// on the keypad carry a prefix, so "-" and "keypad-" are different codes.
INSTANTIATE_TEST_SUITE_P(
    Names, KeyNameTest,
    ::testing::Values(
        KeyNameCase{"z", pc::ScanCode::Z}, KeyNameCase{"0", pc::ScanCode::Digit0},
        KeyNameCase{"`", pc::ScanCode::Grave}, KeyNameCase{"-", pc::ScanCode::Minus},
        KeyNameCase{"=", pc::ScanCode::Equals}, KeyNameCase{"[", pc::ScanCode::LeftBracket},
        KeyNameCase{"]", pc::ScanCode::RightBracket}, KeyNameCase{"\\", pc::ScanCode::Backslash},
        KeyNameCase{";", pc::ScanCode::Semicolon}, KeyNameCase{"'", pc::ScanCode::Apostrophe},
        KeyNameCase{",", pc::ScanCode::Comma}, KeyNameCase{".", pc::ScanCode::Period},
        KeyNameCase{"/", pc::ScanCode::Slash}, KeyNameCase{"space", pc::ScanCode::Space},
        KeyNameCase{"enter", pc::ScanCode::Enter}, KeyNameCase{"esc", pc::ScanCode::Esc},
        KeyNameCase{"backspace", pc::ScanCode::Backspace}, KeyNameCase{"tab", pc::ScanCode::Tab},
        KeyNameCase{"f1", pc::ScanCode::F1}, KeyNameCase{"f10", pc::ScanCode::F10},
        KeyNameCase{"f11", pc::ScanCode::F11}, KeyNameCase{"f12", pc::ScanCode::F12},
        KeyNameCase{"up", pc::ScanCode::Up}, KeyNameCase{"down", pc::ScanCode::Down},
        KeyNameCase{"left", pc::ScanCode::Left}, KeyNameCase{"right", pc::ScanCode::Right},
        KeyNameCase{"home", pc::ScanCode::Home}, KeyNameCase{"end", pc::ScanCode::End},
        KeyNameCase{"insert", pc::ScanCode::Insert}, KeyNameCase{"delete", pc::ScanCode::Delete},
        KeyNameCase{"pageup", pc::ScanCode::PageUp},
        KeyNameCase{"pagedown", pc::ScanCode::PageDown},
        KeyNameCase{"lshift", pc::ScanCode::LeftShift},
        KeyNameCase{"rshift", pc::ScanCode::RightShift}, KeyNameCase{"ctrl", pc::ScanCode::Ctrl},
        KeyNameCase{"alt", pc::ScanCode::Alt}, KeyNameCase{"capslock", pc::ScanCode::CapsLock},
        KeyNameCase{"numlock", pc::ScanCode::NumLock},
        KeyNameCase{"scrolllock", pc::ScanCode::ScrollLock},
        KeyNameCase{"keypad*", pc::ScanCode::KeypadMultiply},
        KeyNameCase{"keypad-", pc::ScanCode::KeypadMinus},
        KeyNameCase{"keypad+", pc::ScanCode::KeypadPlus},
        KeyNameCase{"keypad5", pc::ScanCode::Keypad5}),
    [](const ::testing::TestParamInfo<KeyNameTest::ParamType>& info) {
      return test_support::case_name(info.index, info.param.name);
    });

// Every printable character but the two that typed text leaves out, each
// as the BIOS keyboard reads its keys back.
TEST(TypeCommand, TypesEveryPrintableCharacterOnTheRightKey) {
  // The codes 32 to 126 without the backquote (96) and the tilde (126), 93 characters in all. The
  // text begins with a blank, which must be typed although a blank already separates `type` from
  // its text.
  const std::string text =
      " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_abcdefghijklmnopqrstuvwxyz{|}";
  std::istringstream in("type " + text);
  Script script;
  std::string error;
  ASSERT_TRUE(read_script(in, script, error)) << error;
  // The keyboard keeps the Shift state from event to event, so a Shift pressed too late or
  // released too early would come back as the wrong character.
  pc::BiosKeyboard keyboard;
  std::string typed;
  for (const ScriptEvent& e : script.events) {
    // Other kinds do not carry a scan code for the keyboard, so one of them here would make the
    // next call meaningless.
    ASSERT_TRUE(e.kind == ScriptEvent::Kind::Key || e.kind == ScriptEvent::Kind::Shift);
    keyboard.key_changed(e.code, e.down);
    uint16_t key_word = 0;
    // Taken after each event, so the words do not pile up in the keyboard. The low byte of the
    // word is the character; a false result means that this event made none.
    if (keyboard.take(key_word)) typed += static_cast<char>(key_word & 0xFF);
  }
  EXPECT_EQ(typed, text);
  // Shifted characters cost no more than plain ones: 93 characters at 50 ms each end at 4650 ms.
  EXPECT_EQ(script.end_ms, 50 * text.size());
}

struct BadCase {
  // A std::string and not a char pointer, because one of the scripts holds a NUL byte in its
  // middle.
  std::string script;
  std::string error;  // the message, which starts with the line's number
};

// The end of the message for a character that has a code but is not typed; the cases put "cannot
// type the character with code N" before it.
const std::string kLeftOutAsText =
    " as text (typing leaves it out, as in the window; `key` presses a key by its name)";

// The end of the message for a refused `shot` name; the cases put the quoted name before it.
const std::string kNotPlain =
    " is not a plain file name in the current folder (no \"/\", and not starting with \".\" "
    "or \"-\")";

// GoogleTest finds this by the argument's type and uses it when it shows a parameter.
// PrintToString escapes control bytes, so the terminal sequence in one case does not reach the
// terminal through the test's own output.
void PrintTo(const BadCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.script); }

class BadScriptTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadScriptTest, IsRefusedNamingTheLine) {
  std::istringstream in(GetParam().script);
  Script script;
  std::string error;
  // Events that were read before the bad line are of no interest here; only the refusal and its
  // message count.
  EXPECT_FALSE(read_script(in, script, error));
  // The whole message is compared, so changing its wording, its quoting or its suggestion means
  // changing the cases below.
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadScriptTest,
    ::testing::Values(
        BadCase{"jump 3", "line 1: unknown command \"jump\""},
        BadCase{"wait 1\n\n# note\nWAIT 2",
                "line 4: unknown command \"WAIT\"; did you mean \"wait\"?"},
        BadCase{"clik left", "line 1: unknown command \"clik\"; did you mean \"click\"?"},
        BadCase{"typ hello", "line 1: unknown command \"typ\"; did you mean \"type\"?"},
        BadCase{"check 12345", "line 1: \"12345\" is not a fingerprint; usage: check HASH"},
        BadCase{"check 0123456789abcdeg",
                "line 1: \"0123456789abcdeg\" is not a fingerprint; usage: check HASH"},
        BadCase{"check", "line 1: usage: check HASH"},
        BadCase{"wait", "line 1: usage: wait MS"},
        BadCase{"wait 1 2", "line 1: usage: wait MS"},
        BadCase{"wait -5", "line 1: \"-5\" is not a number of milliseconds"},
        BadCase{"wait 1.5", "line 1: \"1.5\" is not a number of milliseconds"},
        BadCase{"wait 86400001", "line 1: \"86400001\" ms is over the longest wait, 86400000 ms (a day)"},
        BadCase{"wait 99999999999",
                "line 1: \"99999999999\" ms is over the longest wait, 86400000 ms (a day)"},
        BadCase{"move 10", "line 1: usage: move X Y"},
        BadCase{"move 640 0", "line 1: \"640 0\" is not a point of the 640x480 screen"},
        BadCase{"move 0 480", "line 1: \"0 480\" is not a point of the 640x480 screen"},
        BadCase{"move x 3", "line 1: \"x 3\" is not a point of the 640x480 screen"},
        BadCase{"down", "line 1: usage: down left|right|middle"},
        BadCase{"up centre", "line 1: \"centre\" is not a button (left, right, middle)"},
        BadCase{"click left right", "line 1: usage: click left|right|middle"},
        BadCase{"key", "line 1: usage: key NAME"},
        // An unknown key name's message names the one most likely meant.
        BadCase{"key A", "line 1: \"A\" is not a key name; did you mean \"a\"?"},
        BadCase{"key escape", "line 1: \"escape\" is not a key name; did you mean \"esc\"?"},
        BadCase{"key shift+Escape",
                "line 1: \"Escape\" is not a key name; did you mean \"esc\"?"},
        BadCase{"press Page_Up", "line 1: \"Page_Up\" is not a key name; did you mean \"pageup\"?"},
        BadCase{"release del", "line 1: \"del\" is not a key name; did you mean \"delete\"?"},
        BadCase{"press shift", "line 1: \"shift\" is not a key name; did you mean \"lshift\"?"},
        BadCase{"key pgup", "line 1: \"pgup\" is not a key name; did you mean \"pageup\"?"},
        BadCase{"key spacebar", "line 1: \"spacebar\" is not a key name; did you mean \"space\"?"},
        BadCase{"key return", "line 1: \"return\" is not a key name"},
        BadCase{"key !", "line 1: \"!\" is not a key name"},
        BadCase{"key f13", "line 1: \"f13\" is not a key name; did you mean \"f1\"?"},
        BadCase{"key ctrl+a", "line 1: \"ctrl\" is not a Shift key (shift, lshift, rshift)"},
        BadCase{"key shift+", "line 1: \"shift+\" is not a key name; did you mean \"lshift\"?"},
        BadCase{"key a b", "line 1: usage: key NAME"},
        BadCase{"type", "line 1: usage: type TEXT"},
        BadCase{"type ", "line 1: usage: type TEXT"},
        BadCase{"type caf\xc3", "line 1: cannot type the byte 195, which does not begin a UTF-8 character"},
        BadCase{"type \x80", "line 1: cannot type the byte 128, which does not begin a UTF-8 character"},
        BadCase{"type \xe2\x82\xac", "line 1: cannot type U+20AC, which has no form on a US keyboard"},
        BadCase{"type \xf0\x9f\x98\x80", "line 1: cannot type U+1F600, which has no form on a US keyboard"},
        BadCase{"type a`", "line 1: cannot type the character with code 96" + kLeftOutAsText},
        BadCase{"type ~", "line 1: cannot type the character with code 126" + kLeftOutAsText},
        BadCase{"type a\tb", "line 1: cannot type the character with code 9" + kLeftOutAsText},
        BadCase{"hold shift", "line 1: \"shift\" is not a Shift key (lshift, rshift)"},
        BadCase{"release", "line 1: usage: release NAME"},
        BadCase{"hold", "line 1: usage: hold lshift|rshift"},
        BadCase{"press", "line 1: usage: press NAME"},
        BadCase{"press a b", "line 1: usage: press NAME"},
        BadCase{"press A", "line 1: \"A\" is not a key name; did you mean \"a\"?"},
        BadCase{"release shift+a", "line 1: \"shift+a\" is not a key name"},
        BadCase{"release f13", "line 1: \"f13\" is not a key name; did you mean \"f1\"?"},
        BadCase{"capslock", "line 1: usage: capslock on|off"},
        BadCase{"capslock yes", "line 1: usage: capslock on|off"},
        BadCase{"shot", "line 1: usage: shot FILE"},
        BadCase{"shot a.png b.png", "line 1: usage: shot FILE"},
        BadCase{"shot a#b.png", "line 1: a file name cannot hold \"#\", which starts a comment"},
        BadCase{"shot a.png#note", "line 1: a file name cannot hold \"#\", which starts a comment"},
        // A shot is a file of the folder the replay runs in, and no other.
        BadCase{"shot ../x.png", "line 1: \"../x.png\"" + kNotPlain},
        BadCase{"shot /abs.png", "line 1: \"/abs.png\"" + kNotPlain},
        BadCase{"shot out/m.png", "line 1: \"out/m.png\"" + kNotPlain},
        BadCase{"shot -x.png", "line 1: \"-x.png\"" + kNotPlain},
        BadCase{"shot ..", "line 1: \"..\"" + kNotPlain},
        BadCase{"shot .", "line 1: \".\"" + kNotPlain},
        BadCase{"wait 1\nshot .profile", "line 2: \".profile\"" + kNotPlain},
        BadCase{"close now", "line 1: usage: close"},
        BadCase{"wait 1\nnodisplay", "line 2: nodisplay must be the first command"},
        BadCase{"nodisplay\nnodisplay", "line 2: nodisplay must be the first command"},
        BadCase{"nodisplay 1", "line 1: usage: nodisplay"},
        // What a bad line's message quotes is short and holds no byte that
        // a terminal would act on: a terminal title sequence, a NUL byte, a
        // quote and a backslash, a long word, one cut inside an escape.
        BadCase{"\x1b]0;owned\x07 1", "line 1: unknown command \"\\x1b]0;owned\\x07\""},
        BadCase{std::string("jump\0s", 6), "line 1: unknown command \"jump\\0s\""},
        BadCase{"key \"\\", "line 1: \"\\\"\\\\\" is not a key name"},
        BadCase{"key " + std::string(100, 'k'),
                "line 1: \"" + std::string(60, 'k') + "\u2026\" is not a key name"},
        BadCase{std::string(59, 'x') + "\xc3\xa9",
                "line 1: unknown command \"" + std::string(59, 'x') + "\\xc3\u2026\""}),
    [](const ::testing::TestParamInfo<BadScriptTest::ParamType>& info) {
      return test_support::case_name(info.index, info.param.script);
    });

struct LimitCase {
  // Serves as the test's name, because a script of 64 KiB cannot.
  const char* name;
  std::string script;
  // Also decides whether the script must be accepted, so a case cannot contradict itself.
  std::string error;  // empty for a good script
};

// Gives an empty string for zero times; the lines of a repeated script must carry their own line
// ends.
std::string repeated(const std::string& text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

// Shows the name only, to keep scripts of many kilobytes out of the output.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class ScriptLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ScriptLimitTest, HoldsAtTheLimit) {
  std::istringstream in(GetParam().script);
  Script script;
  std::string error;
  // The expected result follows from the message: an empty one means that reading must succeed.
  EXPECT_EQ(read_script(in, script, error), GetParam().error.empty());
  EXPECT_EQ(error, GetParam().error);
}

// The cases come in pairs around a limit. "type " takes 5 bytes, so 65531 letters make a line of
// exactly 65536, its line end not counted, and one letter more is refused. Seven waits of a day
// reach 604800000 ms, which is allowed; any further time is not. In the last case the clock stands
// at 604799950 before "type ab": the first letter ends exactly at the limit and the second would
// pass it.
INSTANTIATE_TEST_SUITE_P(
    Limits, ScriptLimitTest,
    ::testing::Values(
        LimitCase{"LineOfTheLongestLength",
                  "wait 1\ntype " + std::string(hosts::kLongestLineBytes - 5, 'a') + "\n", ""},
        LimitCase{"LineOneByteTooLong",
                  "wait 1\ntype " + std::string(hosts::kLongestLineBytes - 4, 'a') + "\n",
                  "line 2: longer than 65536 bytes"},
        LimitCase{"CommentTooLong", "#" + std::string(hosts::kLongestLineBytes, ' '),
                  "line 1: longer than 65536 bytes"},
        LimitCase{"NoLineEndAtAll", std::string(hosts::kLongestLineBytes + 1, '\0'),
                  "line 1: longer than 65536 bytes"},
        LimitCase{"ClockToItsLongest", repeated("wait 86400000\n", 7), ""},
        LimitCase{"ClockPastItsLongest", repeated("wait 86400000\n", 7) + "wait 1\n",
                  "line 8: the script's clock would run past 604800000 ms (7 days)"},
        // 17 KB of the longest waits cost no more than the week allows.
        LimitCase{"AThousandDaysOfWaits", repeated("wait 86400000\n", 1000),
                  "line 8: the script's clock would run past 604800000 ms (7 days)"},
        LimitCase{"KeyPastTheLongestClock", repeated("wait 86400000\n", 7) + "key a\n",
                  "line 8: the script's clock would run past 604800000 ms (7 days)"},
        LimitCase{"TypePastTheLongestClock",
                  repeated("wait 86400000\n", 6) + "wait 86399950\ntype ab\n",
                  "line 8: the script's clock would run past 604800000 ms (7 days)"}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

// `bytes` of comment lines of the longest length, made as they are read.
class CommentLines : public std::streambuf {
 public:
  // The block is 65536 bytes with its line end, so a line's own text is one byte below the limit
  // and a refusal can come only from the script's total length.
  explicit CommentLines(std::uint64_t bytes) : left_(bytes), line_(hosts::kLongestLineBytes, ' ') {
    line_.front() = '#';
    line_.back() = '\n';
  }

 protected:
  // Called by the stream when the buffer is used up. It hands out the same block again, cut short
  // when fewer bytes are left, and reports the end once the count is zero.
  int_type underflow() override {
    if (left_ == 0) return traits_type::eof();
    // The comparison is made in 64 bits before the cast, so a large remainder cannot be truncated;
    // the result is at most the block's length.
    const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(left_, line_.size()));
    left_ -= size;
    // The reader's pointers are set back to the start of the block. Nothing writes to it after the
    // constructor, so it needs no refilling.
    setg(line_.data(), line_.data(), line_.data() + size);
    // to_int_type keeps a character's value from being taken for the end-of-file mark.
    return traits_type::to_int_type(line_[0]);
  }

 private:
  // Bytes not yet handed out, lowered by a block at a time and not as they are read.
  std::uint64_t left_;
  // The single block that is served over and over, so a script of a gigabyte takes only 64 KiB of
  // memory here.
  std::string line_;
};

TEST(ScriptLength, AGigabyteIsTheLongestAScriptMayBe) {
  for (const std::uint64_t bytes : {hosts::kLongestScriptBytes, hosts::kLongestScriptBytes + 1}) {
    CommentLines lines(bytes);
    std::istream in(&lines);
    hosts::script::ScriptReader reader(in);
    ScriptEvent event;
    // False in both rounds, as comments make no events; only the error below tells the good script
    // from the refused one.
    EXPECT_FALSE(reader.next(event));
    // Rounded up, so a partial block counts as a line of its own: 1073741825 bytes give 16385.
    const std::uint64_t last_line = (bytes + hosts::kLongestLineBytes - 1) / hosts::kLongestLineBytes;
    EXPECT_EQ(reader.error(),
              bytes > hosts::kLongestScriptBytes
                  ? "line " + std::to_string(last_line) +
                        ": the script is longer than 1073741824 bytes (1 GiB)"
                  : "")
        << bytes;
  }
}

TEST(TypeCommand, ALongTypeGivesItsEventsOneKeystrokeAtATime) {
  // A reader that expanded a whole line ahead would hold every keystroke
  // of it at once; this one reads the next line only after the last key.
  std::istringstream in("type " + std::string(1000, 'a') + "\nbad line\n");
  // The reader is used directly, not through read_script, because the test looks at the event left
  // over when next() fails.
  hosts::script::ScriptReader reader(in);
  ScriptEvent event;
  // Counts presses only; each letter also gives a release, which adds zero.
  int key_downs = 0;
  while (reader.next(event)) key_downs += event.kind == ScriptEvent::Kind::Key && event.down;
  EXPECT_EQ(key_downs, 1000);
  // The failed call leaves the last event in place: the release of the 1000th letter, whose
  // keystroke starts after 999 waits of 50 ms, at 49950.
  EXPECT_EQ(event.time_ms, 999u * 50);
  // The bad second line does not keep the first one's keystrokes from being delivered.
  EXPECT_EQ(reader.error(), "line 2: unknown command \"bad\"");
}

TEST(CheckScript, StartsFromAnEmptySummaryAndRewindsTheStream) {
  // Filled with values that do not fit the script below, so a field that check_script only added
  // to, or left alone, would be noticed.
  hosts::script::ScriptSummary summary;
  summary.no_display = true;
  summary.end_ms = 99;
  summary.events_to_last_keystroke = 5;
  std::istringstream in("wait 2\nmove 1 1\n");
  std::string error;
  ASSERT_TRUE(hosts::script::check_script(in, summary, error)) << error;
  EXPECT_EQ(summary.end_ms, 2u);
  EXPECT_FALSE(summary.no_display);
  // Zero means that the script has no keystroke and no `close`.
  EXPECT_EQ(summary.events_to_last_keystroke, 0u);
  Script script;
  // Reads the same stream a second time without touching it in between, which gives the move only
  // if check_script has put it back at the start.
  ASSERT_TRUE(read_script(in, script, error)) << error;
  EXPECT_EQ(describe(script), "2 move 1 1\nend 2");
}

struct CutCase {
  const char* script;
  // Otherwise the number of the unfinished last line, counted from 1 with blank and comment lines
  // included.
  std::uint64_t cut_line;  // 0: the file ends with a whole line
};

class CutFileTest : public ::testing::TestWithParam<CutCase> {};

// The recorder writes whole lines; a last line without its line end is
// what is left of a file that lost its tail.
TEST_P(CutFileTest, TheLastLineWithoutALineEndIsFound) {
  std::istringstream in(GetParam().script);
  hosts::script::ScriptSummary summary;
  std::string error;
  // A cut line may still be a valid command, as "move 60 5" is when "move 60 50" lost its last
  // byte. The check therefore succeeds, and the cut is reported in the summary and not as an
  // error.
  ASSERT_TRUE(hosts::script::check_script(in, summary, error)) << error;
  EXPECT_EQ(summary.cut_line, GetParam().cut_line);
}

// The line's content does not matter: a cut comment and a lone blank count as well. A carriage
// return alone is no line end, so "wait 1\r" is cut while "wait 1\r\n" is whole. An empty script
// has no last line to be cut.
INSTANTIATE_TEST_SUITE_P(
    Endings, CutFileTest,
    ::testing::Values(CutCase{"", 0}, CutCase{"\n\n", 0}, CutCase{"move 60 50\n", 0},
                      CutCase{"wait 1\r\n", 0}, CutCase{"move 60 5", 1},
                      CutCase{"wait 1\n\nmove 60 5", 3}, CutCase{"wait 1\n# a comm", 2},
                      CutCase{"wait 1\n ", 2}, CutCase{"wait 1\r", 1}),
    [](const ::testing::TestParamInfo<CutFileTest::ParamType>& info) {
      return test_support::case_name(info.index, info.param.script);
    });

struct SummaryCase {
  const char* script;
  // The position of the last key press or `close` among the script's events, counted from 1, with
  // that event included but not the release after it.
  std::uint64_t events_to_last_keystroke;
};

class SummaryTest : public ::testing::TestWithParam<SummaryCase> {};

// Counted in events: a keystroke is shift down (when asked), key down, key
// up, shift up; a click is two events.
TEST_P(SummaryTest, CountsTheEventsUpToTheLastKeystrokeOrClose) {
  // A script's summary is made by reading it through, so this count is known before the first
  // event is delivered; a replay can tell from it whether a key may still come.
  std::istringstream in(GetParam().script);
  hosts::script::ScriptSummary summary;
  std::string error;
  ASSERT_TRUE(hosts::script::check_script(in, summary, error)) << error;
  EXPECT_EQ(summary.events_to_last_keystroke, GetParam().events_to_last_keystroke);
}

// "type aB" counts a down, a up, Shift down and B down, which makes 4; the releases after that add
// nothing. `hold lshift` presses a key but is no keystroke, so the first script gives 0. `close`
// counts like a keystroke: after a click's two events it is the third. Events after the last
// keystroke, such as a move or a click, leave the count as it is, and so do `wait` and
// `nodisplay`, which make no events.
INSTANTIATE_TEST_SUITE_P(
    Scripts, SummaryTest,
    ::testing::Values(SummaryCase{"move 1 1\nclick left\nhold lshift", 0},
                      SummaryCase{"key a", 1}, SummaryCase{"key shift+a", 2},
                      SummaryCase{"move 1 1\nkey a\nmove 2 2\nclick left", 2},
                      SummaryCase{"type ab\nwait 9\nmove 1 1", 3},
                      SummaryCase{"type aB\nmove 1 1", 4},
                      SummaryCase{"click left\nclose\nmove 1 1", 3},
                      SummaryCase{"nodisplay\nkey esc\nclose", 3}),
    [](const ::testing::TestParamInfo<SummaryTest::ParamType>& info) {
      return test_support::case_name(info.index, info.param.script);
    });

}  // namespace
