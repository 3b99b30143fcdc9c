// What the calendar states its screens mean, checked against what the
// program does: each item's click, replayed on the calendar, does what
// the item's name says (a month's option shows that month, a day's button
// opens that day's page), and the day page's text follows what is typed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/veldrin.h"
#include "app/appstate.h"
#include "calendar/current_day.h"
#include "calendar/model.h"
#include "hosts/script/host.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/screen_items.h"

namespace {

struct Told : pc::ScreenReader {
  std::vector<pc::Screen> screens;
  std::vector<std::string> sentences;
  void screen_changed(const pc::Screen& screen) override { screens.push_back(screen); }
  void announced(const char* sentence) override { sentences.push_back(sentence); }
  // Each happening told, with the sentence it came after.
  std::vector<std::pair<std::string, pc::Happening>> happenings;
  void happened(pc::Happening happening) override {
    happenings.push_back({sentences.empty() ? "" : sentences.back(), happening});
  }
};

// Runs the calendar in this process on `script`, which must end it
// (`close`), and returns what it stated. The program's shared state starts
// as a new process has it, not as the last run left it (whose end, with
// the list open, left the picture under the list to the process's end).
Told run(const std::string& script) {
  farfree(pic);
  pic = nullptr;
  activewindow = -1;
  mousepos = -1;
  notes = 0;
  pbuts = 0;
  curmonth = -1;
  currday = -1;
  Told told;
  auto in = std::make_unique<std::istringstream>(script);
  hosts::script::ScriptSummary summary;
  std::string error;
  if (!hosts::script::check_script(*in, summary, error)) {
    ADD_FAILURE() << error;
    return told;
  }
  pc::reset_machine();
  pc::read_screen(&told);
  hosts::script::ScriptHost host(std::move(in), summary, [] {
    std::fprintf(stderr, "the script ended while the program was still running\n");
    std::exit(3);
  });
  EXPECT_EQ(pc::run_program(host, veldrin_main), 0);
  pc::read_screen(nullptr);
  return told;
}

std::string click(const pc::ScreenItem& item) {
  return "move " + std::to_string(item.click_x) + " " + std::to_string(item.click_y) +
         "\nclick left\nwait 200\n";
}

std::vector<pc::ScreenItem> with_role(const pc::Screen& screen, pc::ItemRole role) {
  std::vector<pc::ScreenItem> found;
  for (int i = 0; i < screen.count; ++i) {
    if (screen.items[i].role == role) found.push_back(screen.items[i]);
  }
  return found;
}

bool inside(const pc::ScreenItem& item) {
  return item.place.left <= item.click_x && item.click_x <= item.place.right &&
         item.place.top <= item.click_y && item.click_y <= item.place.bottom;
}

pc::ScreenItem drop_button(const Told& told) {
  if (told.screens.empty()) return {};
  const std::vector<pc::ScreenItem> buttons = with_role(told.screens.back(), pc::ItemRole::Button);
  return buttons.empty() ? pc::ScreenItem{} : buttons.front();
}

TEST(CalendarScreenItems, EveryOptionAndDayButtonDoesWhatItsNameSays) {
  const Told start = run("wait 20\nclose\n");
  ASSERT_EQ(start.screens.size(), 1u);
  EXPECT_STREQ(start.screens[0].title, "Calendar");
  const pc::ScreenItem button = drop_button(start);
  EXPECT_STREQ(button.name, "Choose a month");
  ASSERT_TRUE(button.clickable && inside(button));
  ASSERT_EQ(start.sentences.size(), 1u);
  EXPECT_NE(start.sentences[0].find("green button"), std::string::npos) << "the first hint";

  const std::string open_list = "wait 20\n" + click(button);
  const Told list = run(open_list + "close\n");
  ASSERT_FALSE(list.screens.empty());
  const std::vector<pc::ScreenItem> options = with_role(list.screens.back(), pc::ItemRole::Option);
  ASSERT_EQ(options.size(), 12u);
  EXPECT_EQ(with_role(list.screens.back(), pc::ItemRole::List).size(), 1u);
  EXPECT_EQ(list.sentences.back(), "List of months open");

  for (int month = 0; month < 12; ++month) {
    const pc::ScreenItem& option = options[month];
    EXPECT_STREQ(option.name, caltext[month + 1]);
    EXPECT_FALSE(option.selected) << "nothing is highlighted before the pointer comes";
    ASSERT_TRUE(option.clickable && inside(option)) << option.name;
    const std::string to_month = open_list + click(option);
    const Told shown = run(to_month + "close\n");
    ASSERT_FALSE(shown.screens.empty());
    const pc::Screen& view = shown.screens.back();
    const std::string title = std::string(caltext[month + 1]) + " 1998";
    EXPECT_EQ(view.title, title);
    EXPECT_EQ(shown.sentences.back(), title);
    // Before the choice, the option under the pointer was the highlighted one.
    const pc::Screen& highlighted = shown.screens[shown.screens.size() - 2];
    const std::vector<pc::ScreenItem> lit = with_role(highlighted, pc::ItemRole::Option);
    ASSERT_EQ(lit.size(), 12u);
    for (int other = 0; other < 12; ++other) EXPECT_EQ(lit[other].selected, other == month);

    const std::vector<pc::ScreenItem> days = with_role(view, pc::ItemRole::GridButton);
    ASSERT_EQ(static_cast<int>(days.size()), calendar.month[month].numdays) << title;
    std::set<std::pair<int, int>> cells;
    for (int day = 0; day < static_cast<int>(days.size()); ++day) {
      const pc::ScreenItem& cell = days[day];
      EXPECT_EQ(cell.name, spoken_date(month, day));
      EXPECT_EQ(std::string(cell.name).rfind(weekday_name(month, day), 0), 0u);
      EXPECT_EQ(cell.column, (calendar.month[month].start + day) % 7) << cell.name;
      EXPECT_TRUE(cells.insert({cell.row, cell.column}).second) << cell.name << " shares a cell";
      EXPECT_STREQ(cell.detail, "") << "no book, no notes";
      ASSERT_TRUE(cell.clickable && inside(cell)) << cell.name;
    }
    // Two months' buttons clicked: the short one starting on a Sunday, and
    // one of 31 days.
    if (month != 1 && month != 2) continue;
    for (const pc::ScreenItem& cell : days) {
      const Told page = run(to_month + click(cell) + "key esc\nwait 100\nclose\n");
      const pc::Screen* opened = nullptr;
      for (const pc::Screen& screen : page.screens) {
        if (!with_role(screen, pc::ItemRole::Text).empty()) {
          opened = &screen;
          break;
        }
      }
      ASSERT_NE(opened, nullptr) << cell.name << " opened no page";
      EXPECT_STREQ(opened->title, cell.name);
      EXPECT_STREQ(with_role(*opened, pc::ItemRole::Heading).at(0).name, cell.name);
      EXPECT_EQ(page.screens.back().title, title) << "after Esc, the month's buttons again";
    }
  }
}

// The list's own click closes it, over the desktop and over a month, and
// the screen under it is stated again.
TEST(CalendarScreenItems, TheListsClickClosesItAndTheScreenUnderComesBack) {
  const Told start = run("wait 20\nclose\n");
  const std::string open_list = "wait 20\n" + click(drop_button(start));
  const Told list = run(open_list + "close\n");
  const std::vector<pc::ScreenItem> lists = with_role(list.screens.back(), pc::ItemRole::List);
  ASSERT_EQ(lists.size(), 1u);
  ASSERT_TRUE(lists[0].clickable);

  const Told closed = run(open_list + click(lists[0]) + "close\n");
  EXPECT_EQ(closed.sentences.back(), "List closed");
  EXPECT_STREQ(closed.screens.back().title, "Calendar");
  EXPECT_TRUE(with_role(closed.screens.back(), pc::ItemRole::Option).empty());

  const pc::ScreenItem april = with_role(list.screens.back(), pc::ItemRole::Option).at(3);
  const std::string to_april = open_list + click(april);
  const Told over_april = run(to_april + click(drop_button(start)) + "close\n");
  EXPECT_STREQ(over_april.screens.back().title, "April 1998") << "the list lies over April";
  const Told back = run(to_april + click(drop_button(start)) + click(lists[0]) + "close\n");
  EXPECT_EQ(back.sentences.back(), "List closed");
  EXPECT_STREQ(back.screens.back().title, "April 1998");
  EXPECT_EQ(with_role(back.screens.back(), pc::ItemRole::GridButton).size(), 30u);
}

TEST(CalendarScreenItems, TheDayPagesTextFollowsWhatIsTyped) {
  const Told start = run("wait 20\nclose\n");
  const std::string open_list = "wait 20\n" + click(drop_button(start));
  const Told list = run(open_list + "close\n");
  const pc::ScreenItem march = with_role(list.screens.back(), pc::ItemRole::Option).at(2);
  const std::string to_march = open_list + click(march);
  const Told view = run(to_march + "close\n");
  const pc::ScreenItem twelfth = with_role(view.screens.back(), pc::ItemRole::GridButton).at(11);

  const Told page = run(to_march + click(twelfth) +
                        "type Hi there\nkey enter\nkey enter\ntype yo\nkey backspace\nkey esc\n"
                        "wait 100\nclose\n");
  std::vector<std::pair<std::string, int>> texts;
  for (const pc::Screen& screen : page.screens) {
    if (with_role(screen, pc::ItemRole::Text).empty()) continue;
    if (texts.empty() || texts.back().first != screen.text || texts.back().second != screen.cursor) {
      texts.push_back({screen.text, screen.cursor});
    }
  }
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts.front(), (std::pair<std::string, int>{"", 0}));
  EXPECT_NE(std::find(texts.begin(), texts.end(), std::pair<std::string, int>{"Hi there", 8}),
            texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), std::pair<std::string, int>{"Hi there\n\nyo", 12}),
            texts.end());
  EXPECT_EQ(texts.back(), (std::pair<std::string, int>{"Hi there\n\ny", 11}));
  const std::vector<std::string> ending(page.sentences.end() - 2, page.sentences.end());
  EXPECT_EQ(ending, (std::vector<std::string>{"Printed: Hi there / fuku / y", "Page ended"}));
  // The page's opening and its printing are told as such, and nothing else
  // is: a host marks them without reading the sentences.
  const std::vector<std::pair<std::string, pc::Happening>> happenings{
      {"Page of Thursday March 12, 1998. Esc ends the page.", pc::Happening::DocumentOpened},
      {"Printed: Hi there / fuku / y", pc::Happening::Printed}};
  EXPECT_EQ(page.happenings, happenings);
  EXPECT_TRUE(view.happenings.empty());
}

// A day page left alone blinks its cursor, which changes nothing the
// screen states: ten seconds of blinks tell a reader no screen more than
// a moment does.
TEST(CalendarScreenItems, TheCursorsBlinksTellNoScreen) {
  const Told start = run("wait 20\nclose\n");
  const std::string open_list = "wait 20\n" + click(drop_button(start));
  const Told list = run(open_list + "close\n");
  const std::string to_march = open_list + click(with_role(list.screens.back(), pc::ItemRole::Option).at(2));
  const Told view = run(to_march + "close\n");
  const std::string to_page = to_march + click(with_role(view.screens.back(), pc::ItemRole::GridButton).at(11));

  const Told moment = run(to_page + "type a\nwait 100\nkey esc\nwait 100\nclose\n");
  const Told blinks = run(to_page + "type a\nwait 10000\nkey esc\nwait 100\nclose\n");
  ASSERT_FALSE(with_role(moment.screens.back(), pc::ItemRole::GridButton).empty()) << "the page ended";
  EXPECT_EQ(blinks.screens.size(), moment.screens.size());
}

}  // namespace
