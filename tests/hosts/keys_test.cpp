// Keys by position: the same key gives the same PC scan code whether a host
// names it by USB usage (SDL) or by KeyboardEvent.code (the web).
#include "hosts/keys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace hosts {
namespace {

using pc::ScanCode;

struct KeyCase {
  int usb_usage;
  const char* web_code;
  std::optional<ScanCode> scan_code;
};

class KeyPositionTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyPositionTest, BothNamesGiveTheKeysScanCode) {
  const KeyCase& key = GetParam();
  EXPECT_EQ(scan_code_for_usb_usage(key.usb_usage), key.scan_code) << key.web_code;
  EXPECT_EQ(scan_code_for_web_code(key.web_code), key.scan_code) << key.web_code;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyPositionTest,
    ::testing::Values(
        // Letters and digits run in the alphabet's order in USB, by row on the PC.
        KeyCase{0x04, "KeyA", ScanCode::A}, KeyCase{0x14, "KeyQ", ScanCode::Q},
        KeyCase{0x1D, "KeyZ", ScanCode::Z}, KeyCase{0x1E, "Digit1", ScanCode::Digit1},
        KeyCase{0x27, "Digit0", ScanCode::Digit0}, KeyCase{0x28, "Enter", ScanCode::Enter},
        KeyCase{0x29, "Escape", ScanCode::Esc}, KeyCase{0x2A, "Backspace", ScanCode::Backspace},
        KeyCase{0x34, "Quote", ScanCode::Apostrophe}, KeyCase{0x35, "Backquote", ScanCode::Grave},
        KeyCase{0x3A, "F1", ScanCode::F1}, KeyCase{0x45, "F12", ScanCode::F12},
        KeyCase{0xE1, "ShiftLeft", ScanCode::LeftShift},
        KeyCase{0xE5, "ShiftRight", ScanCode::RightShift},
        // Duplicated keys give the code of the key they duplicate.
        KeyCase{0x58, "NumpadEnter", ScanCode::Enter}, KeyCase{0x5F, "Numpad7", ScanCode::Home},
        KeyCase{0x52, "ArrowUp", ScanCode::Up}, KeyCase{0xE4, "ControlRight", ScanCode::Ctrl},
        // Caps Lock is followed as a state, never sent as a key.
        KeyCase{0x39, "CapsLock", std::nullopt},
        KeyCase{0x64, "IntlBackslash", std::nullopt}, KeyCase{0xE3, "MetaLeft", std::nullopt}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.web_code); });

TEST(KeyPositionTest, TheIsoKeyBesideEnterIsTheBackslash) {
  EXPECT_EQ(scan_code_for_usb_usage(0x32), ScanCode::Backslash);
  EXPECT_EQ(scan_code_for_web_code(""), std::nullopt);
}

struct OwnTextCase {
  int usb_usage;
  const char* web_code;
  bool num_lock;
  bool brings_own_text;
};

class OwnTextTest : public ::testing::TestWithParam<OwnTextCase> {};

TEST_P(OwnTextTest, TheKeypadsDigitsAndPointBringTheirTextWithNumLock) {
  const OwnTextCase& c = GetParam();
  EXPECT_EQ(brings_own_text_by_usb_usage(c.usb_usage, c.num_lock), c.brings_own_text);
  EXPECT_EQ(brings_own_text_by_web_code(c.web_code, c.num_lock), c.brings_own_text);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, OwnTextTest,
    ::testing::Values(OwnTextCase{0x59, "Numpad1", true, true},
                      OwnTextCase{0x59, "Numpad1", false, false},
                      OwnTextCase{0x62, "Numpad0", true, true},
                      OwnTextCase{0x63, "NumpadDecimal", true, true},
                      OwnTextCase{0x5D, "Numpad5", true, true},
                      // The keypad's operators and Enter are keys as ever.
                      OwnTextCase{0x58, "NumpadEnter", true, false},
                      OwnTextCase{0x56, "NumpadSubtract", true, false},
                      OwnTextCase{0x4D, "End", true, false},
                      OwnTextCase{0x1E, "Digit1", true, false}),
    [](const ::testing::TestParamInfo<OwnTextCase>& info) {
      return std::string(info.param.web_code) + (info.param.num_lock ? "WithNumLock" : "");
    });

// The paste keys' table that the page's rule is held to as well.
TEST(PasteKeyTest, TheHostsRuleFollowsTheSharedTable) {
  std::ifstream table(PASTE_KEYS_TABLE);
  ASSERT_TRUE(table) << PASTE_KEYS_TABLE;
  std::string line;
  int chords = 0;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string key, modifiers, result;
    ASSERT_TRUE(words >> key >> modifiers >> result) << line;
    const auto held = [&modifiers](const std::string& name) {
      return ("+" + modifiers + "+").find("+" + name + "+") != std::string::npos;
    };
    KeyChord chord;
    chord.types_v = key == "v" || key == "V";
    chord.insert = key == "Insert";
    chord.shift = held("shift");
    chord.ctrl = held("ctrl") || held("meta");
    chord.alt = held("alt");
    EXPECT_EQ(is_paste_key(chord), result == "paste") << line;
    ++chords;
  }
  EXPECT_GT(chords, 10);
}

}  // namespace
}  // namespace hosts
