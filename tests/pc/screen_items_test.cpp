// The machine's screen items: kept and told only while a reader reads,
// and a Text item's lines changed one line at a time.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/screen_items.h"

namespace {

// Builds screens through the machine's calls and checks what an attached reader hears. A screen is
// begun, given items and then shown, which is when the reader is called; announced sentences and
// changed text lines reach it as well. This reader copies what it is told, so earlier screens can
// still be compared after the machine has moved on to later ones.
struct Told : pc::ScreenReader {
  std::vector<std::string> sentences;
  // Each screen as its title, its items' names and its text.
  struct Heard {
    std::string title;
    std::vector<std::string> names;
    std::string text;
    // An offset into the whole text, newlines counted: column 2 of the second line of "ab\ncd" is
    // 3 + 2 = 5.
    int cursor;
  };
  std::vector<Heard> screens;
  void screen_changed(const pc::Screen& screen) override {
    Heard told{screen.title, {}, screen.text, screen.cursor};
    for (int i = 0; i < screen.count; ++i) told.names.push_back(screen.items[i].name);
    screens.push_back(told);
  }
  void announced(const char* sentence) override { sentences.push_back(sentence); }
};

// The Text item is given no name, so a reader hears the names "A page" and "", in the order the
// items were added.
void text_screen() {
  pc::begin_screen("A page");
  pc::ScreenItem heading;
  heading.role = pc::ItemRole::Heading;
  std::strcpy(heading.name, "A page");
  pc::add_screen_item(heading);
  pc::ScreenItem text;
  text.role = pc::ItemRole::Text;
  pc::add_screen_item(text);
  pc::show_screen();
}

TEST(ScreenItems, WithoutAReaderNothingIsKeptOrTold) {
  pc::reset_machine();
  text_screen();
  pc::set_screen_line(0, "abc", 3);
  pc::announce("said");
  EXPECT_STREQ(pc::machine().screen.title, "");
  EXPECT_EQ(pc::machine().screen.count, 0);
  EXPECT_TRUE(pc::machine().screen.text.empty());

  Told told;
  // Attaching a reader late and showing again proves that the earlier items were dropped, not
  // merely left untold: the one screen heard has no names.
  pc::read_screen(&told);
  pc::show_screen();
  ASSERT_EQ(told.screens.size(), 1u);
  EXPECT_TRUE(told.screens[0].names.empty());
  EXPECT_TRUE(told.sentences.empty());
  pc::reset_machine();
}

TEST(ScreenItems, AReaderIsToldEachScreenAndSentenceInOrder) {
  pc::reset_machine();
  Told told;
  pc::read_screen(&told);
  text_screen();
  pc::announce("first");
  pc::begin_screen("Other");
  pc::show_screen();
  pc::announce("second");
  ASSERT_EQ(told.screens.size(), 2u);
  EXPECT_EQ(told.screens[0].title, "A page");
  EXPECT_EQ(told.screens[0].names, (std::vector<std::string>{"A page", ""}));
  EXPECT_EQ(told.screens[1].title, "Other");
  EXPECT_TRUE(told.screens[1].names.empty());
  EXPECT_EQ(told.sentences, (std::vector<std::string>{"first", "second"}));
  pc::read_screen(nullptr);
  pc::announce("unheard");
  EXPECT_EQ(told.sentences.size(), 2u);
  pc::reset_machine();
}

TEST(ScreenItems, ItemsBeyondTheMostAreLeftOutAndLongNamesCut) {
  pc::reset_machine();
  Told told;
  pc::read_screen(&told);
  // The title is cut to kScreenNameSize - 1 characters, which leaves room for the terminating
  // null.
  pc::begin_screen(std::string(200, 't').c_str());
  for (int i = 0; i < pc::kMostScreenItems + 5; ++i) {
    pc::ScreenItem item;
    // Each item is named by its index, so the last name heard shows that the first items are kept
    // and the five extra ones at the end are left out.
    std::snprintf(item.name, sizeof item.name, "%d", i);
    pc::add_screen_item(item);
  }
  pc::show_screen();
  ASSERT_EQ(told.screens.size(), 1u);
  EXPECT_EQ(told.screens[0].title, std::string(pc::kScreenNameSize - 1, 't'));
  ASSERT_EQ(told.screens[0].names.size(), static_cast<std::size_t>(pc::kMostScreenItems));
  EXPECT_EQ(told.screens[0].names.back(), std::to_string(pc::kMostScreenItems - 1));
  pc::reset_machine();
}

struct LineCase {
  const char* what;
  std::vector<std::pair<int, std::string>> lines;  // set_screen_line's line and text, in turn
  int column;                                      // of the last call
  const char* text;
  int cursor;
};

class ScreenLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(ScreenLines, TheTextAndCursorFollowTheLinesSet) {
  const LineCase& c = GetParam();
  pc::reset_machine();
  Told told;
  pc::read_screen(&told);
  text_screen();
  for (std::size_t i = 0; i < c.lines.size(); ++i) {
    const bool last = i + 1 == c.lines.size();
    // Calls before the last put the cursor at the end of their own line; the case's column counts
    // for the last call alone.
    const int column = last ? c.column : static_cast<int>(c.lines[i].second.size());
    pc::set_screen_line(c.lines[i].first, c.lines[i].second.c_str(), column);
  }
  // One screen comes from text_screen and one more from each line set.
  ASSERT_EQ(told.screens.size(), 1 + c.lines.size()) << "each line is told";
  EXPECT_EQ(told.screens.back().text, c.text);
  EXPECT_EQ(told.screens.back().cursor, c.cursor);
  EXPECT_EQ(told.screens.back().names[0], "A page") << "the other items stay";
  pc::reset_machine();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenLines,
    ::testing::Values(
        LineCase{"one line grows", {{0, "a"}, {0, "ab"}}, 2, "ab", 2},
        LineCase{"a line shrinks", {{0, "abc"}, {0, "a"}}, 1, "a", 1},
        LineCase{"a second line", {{0, "ab"}, {1, ""}, {1, "cd"}}, 2, "ab\ncd", 5},
        LineCase{"lines never set are empty", {{0, "ab"}, {3, "x"}}, 1, "ab\n\n\nx", 6},
        LineCase{"the lines after the one set go", {{0, "a"}, {1, "b"}, {2, "c"}, {1, "z"}}, 0,
                 "a\nz", 2},
        LineCase{"a cursor beyond the line stands at its end", {{0, "ab"}}, 9, "ab", 2},
        LineCase{"a cursor before the line stands at its start", {{0, "ab"}, {1, "cd"}}, -4,
                 "ab\ncd", 3}),
    [](const ::testing::TestParamInfo<LineCase>& info) {
      std::string name;
      for (const char* c = info.param.what; *c != '\0'; ++c) {
        // Test names may not hold spaces, so only letters and digits are kept; descriptions must
        // still differ once the rest is gone. The cast matters because isalnum is undefined for
        // negative char values.
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      }
      return name;
    });

}  // namespace
