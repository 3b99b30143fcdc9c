// The machine's screen items: kept and told only while a reader reads,
// and a Text item's lines changed one line at a time.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/screen_items.h"

namespace {

struct Told : pc::ScreenReader {
  std::vector<pc::Screen> screens;
  std::vector<std::string> sentences;
  void screen_changed(const pc::Screen& screen) override { screens.push_back(screen); }
  void announced(const std::string& sentence) override { sentences.push_back(sentence); }
};

void text_screen() {
  pc::begin_screen("A page");
  pc::ScreenItem heading;
  heading.role = pc::ItemRole::Heading;
  heading.name = "A page";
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
  EXPECT_TRUE(pc::machine().screen.title.empty());
  EXPECT_TRUE(pc::machine().screen.items.empty());

  Told told;
  pc::read_screen(&told);
  pc::show_screen();
  ASSERT_EQ(told.screens.size(), 1u);
  EXPECT_TRUE(told.screens[0].items.empty());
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
  EXPECT_EQ(told.screens[0].items.size(), 2u);
  EXPECT_EQ(told.screens[1].title, "Other");
  EXPECT_TRUE(told.screens[1].items.empty());
  EXPECT_EQ(told.sentences, (std::vector<std::string>{"first", "second"}));
  pc::read_screen(nullptr);
  pc::announce("unheard");
  EXPECT_EQ(told.sentences.size(), 2u);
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
    const int column = last ? c.column : static_cast<int>(c.lines[i].second.size());
    pc::set_screen_line(c.lines[i].first, c.lines[i].second, column);
  }
  ASSERT_EQ(told.screens.size(), 1 + c.lines.size()) << "each line is told";
  const pc::ScreenItem& text = told.screens.back().items[1];
  EXPECT_EQ(text.text, c.text);
  EXPECT_EQ(text.cursor, c.cursor);
  EXPECT_EQ(told.screens.back().items[0].name, "A page") << "the other items stay";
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
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      }
      return name;
    });

}  // namespace
