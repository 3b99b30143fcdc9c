// The script's words: the window's recorder names every key a host can send
// and every button, and the replay script's reader takes each name back.
#include "hosts/script_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hosts/keys.h"

namespace hosts {
namespace {

using pc::ScanCode;

TEST(KeyNames, EveryKeyAHostSendsHasANameThatReadsBackAsThatKey) {
  int keys = 0;
  for (int usage = 0; usage < 256; ++usage) {
    const std::optional<ScanCode> code = scan_code_for_usb_usage(usage);
    if (!code) continue;
    ++keys;
    const std::optional<std::string> name = key_name_for_scan_code(*code);
    ASSERT_TRUE(name.has_value()) << "USB usage " << usage;
    EXPECT_EQ(scan_code_for_key_name(*name), code) << *name;
    // A name is one word of a script line: no blank, no comment.
    EXPECT_EQ(name->find_first_of(" \t#"), std::string::npos) << *name;
  }
  EXPECT_GT(keys, 90) << "the table of positions was not searched";
}

TEST(KeyNames, NamesOfNoKeyAreRefused) {
  for (const char* name : {"", "A", "!", "f13", "shift", "lshift+a", "Enter", " a"}) {
    EXPECT_EQ(scan_code_for_key_name(name), std::nullopt) << '"' << name << '"';
  }
  EXPECT_EQ(key_name_for_scan_code(static_cast<ScanCode>(0)), std::nullopt);
  EXPECT_EQ(key_name_for_scan_code(static_cast<ScanCode>(100)), std::nullopt);
}

struct ClosestCase {
  const char* word;
  const char* closest;  // nullptr: none is close
};

// The grammar's messages show more of these; here the edges.
TEST(KeyNames, TheClosestNameIsTheOneMeantOrNone) {
  const ClosestCase cases[] = {
      {"F5", "f5"},         {"Caps_Lock", "capslock"}, {"escape", "esc"},   {"ins", "insert"},
      {"rigth", "right"},   {"leftt", "left"},         {"zork", nullptr},   {"", nullptr},
      {"_", nullptr},       {"!", nullptr},            {"xy", nullptr},
      {"escapeescapeescapeescape!", nullptr},
  };
  for (const ClosestCase& c : cases) {
    const std::optional<std::string> closest = closest_key_name(c.word);
    if (c.closest == nullptr) {
      EXPECT_EQ(closest, std::nullopt) << c.word;
    } else {
      EXPECT_EQ(closest, std::optional<std::string>(c.closest)) << c.word;
    }
  }
}

TEST(KeyNames, TheListHoldsEveryNameOnce) {
  const std::vector<std::string_view> names = key_names();
  for (const std::string_view name : names) {
    EXPECT_TRUE(scan_code_for_key_name(name).has_value()) << name;
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
  }
  EXPECT_EQ(names.front(), "`");
  EXPECT_EQ(names.back(), "keypad5");
}

TEST(ButtonNames, EachButtonsNameReadsBackAsThatButton) {
  for (const pc::MouseButton button :
       {pc::MouseButton::Left, pc::MouseButton::Right, pc::MouseButton::Middle}) {
    EXPECT_EQ(button_for_name(button_name(button)), button) << button_name(button);
  }
  EXPECT_EQ(std::string(button_name(pc::MouseButton::Middle)), "middle");
  for (const char* name : {"", "Left", "centre", "left "}) {
    EXPECT_EQ(button_for_name(name), std::nullopt) << '"' << name << '"';
  }
}

}  // namespace
}  // namespace hosts
