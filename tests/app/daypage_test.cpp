#include "app/daypage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/keptpages.h"
#include "app/appstate.h"
#include "calendar/current_day.h"
#include "calendar/model.h"
#include "calendar/notesbook.h"
#include "gfx/toolkit/gfxfunc1.h"
#include "gfx/graphlib.h"
#include "pc/machine.h"
#include "tests/support/graphics_mode.h"
#include "tests/support/memory_kept_file.h"
#include "tests/support/typist_host.h"
#include "text/charfunc.h"

namespace {

using pc::ScanCode;

// The day page in this process. The calendar is one global for the whole
// run, so every case works in a month of its own: a page that one case
// leaves behind is never replaced by another case.
class DayPage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing_support::enter_graphics_mode(host));
    init_calstruct(kOldYear);
    getmouse();
    activewindow = 2;
  }

  testing_support::TypistHost host;
};

// Runs day_page with standard output going to a file, and returns what the
// file holds when day_page returns, without flushing anything itself.
std::string output_of_day_page(int day_index) {
  std::fflush(stdout);
  char path[] = "/tmp/daypage-out-XXXXXX";
  const int file = mkstemp(path);
  const int saved = dup(STDOUT_FILENO);
  dup2(file, STDOUT_FILENO);

  day_page(day_index);

  std::string written;
  char chunk[256];
  lseek(file, 0, SEEK_SET);
  for (ssize_t n; (n = read(file, chunk, sizeof chunk)) > 0;) written.append(chunk, n);

  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  close(file);
  unlink(path);
  return written;
}

TEST_F(DayPage, PrintsTheSeedLinesAtOnceWhenEscComesFirst) {
  curmonth = 0;
  host.press(ScanCode::Esc);
  EXPECT_EQ(output_of_day_page(0), "gidday\nfuku\nshit man");
}

TEST_F(DayPage, FilesThePageUnderItsWeekdayRecord) {
  curmonth = 4;  // May 1998 starts on a Friday
  notes = 1;
  host.press(ScanCode::Esc);
  output_of_day_page(10);  // the 11th, a Monday
  EXPECT_EQ(currday, 0);
  EXPECT_EQ(notes, 0);
  ppage* page = calendar.month[4].day[0].page;
  ASSERT_NE(page, nullptr);
  EXPECT_STREQ(page->line[0].ttext, "gidday");
  EXPECT_STREQ(page->line[1].ttext, "fuku");
  EXPECT_STREQ(page->line[2].ttext, "shit man");
  for (int i = 3; i < 50; ++i) EXPECT_EQ(page->line[i].ttext, nullptr) << i;
}

TEST_F(DayPage, ReplacingAPageReleasesItAndTheTextsItOwns) {
  curmonth = 1;  // February 1998: the 1st and the 8th are Sundays
  host.type("hello");
  host.press(ScanCode::Enter);
  host.type("ab");
  host.press(ScanCode::Esc);
  output_of_day_page(0);
  ASSERT_EQ(pc::machine().heap.bytes_in_use(), sizeof(ppage) + sizeof "hello" + sizeof "ab");

  host.press(ScanCode::Esc);
  output_of_day_page(7);
  EXPECT_EQ(pc::machine().heap.bytes_in_use(), sizeof(ppage))
      << "the earlier page and its copies are given back, the seed texts are not";
}

TEST_F(DayPage, EndsTheProgramWithStatus1WhenTheHeapHasNoPage) {
  curmonth = 2;
  pc::machine().heap.set_limit(sizeof(ppage) - 1);
  host.press(ScanCode::Esc);
  EXPECT_EXIT(day_page(0), ::testing::ExitedWithCode(1), "");
}

TEST_F(DayPage, EndsTheProgramWithStatus1WhenTheHeapHasNoCopyOfALine) {
  curmonth = 3;
  pc::machine().heap.set_limit(sizeof(ppage));
  host.type("a");
  host.press(ScanCode::Esc);
  EXPECT_EXIT(day_page(0), ::testing::ExitedWithCode(1), "");
}

// The page as a person sees it: the lines of text, and the rule of what the
// writing area holds (27 rows of 69 cells; every line starts a row, wraps
// at the right edge and leaves the cell behind it for the cursor). What
// each key should do to the text, told independently of the editor.
struct PageModel {
  std::vector<std::string> lines{""};

  int rows_with_last_line_of(std::size_t length) const {
    int rows = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) rows += lines[i].size() / 69 + 1;
    return rows + static_cast<int>(length / 69 + 1);
  }
  void type(char c) {
    if (rows_with_last_line_of(lines.back().size() + 1) <= 27) lines.back() += c;
  }
  void enter() {
    if (rows_with_last_line_of(lines.back().size()) + 1 <= 27) lines.emplace_back();
  }
  void backspace() {
    if (!lines.back().empty()) {
      lines.back().pop_back();
    } else if (lines.size() > 1) {
      lines.pop_back();
    }
  }
  std::string text() const {
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) joined += (i > 0 ? "\n" : "") + lines[i];
    return joined;
  }
};

// Every character a page can hold.
std::string page_characters() {
  std::string characters;
  for (int c = 0x20; c < 0x7f; ++c) {
    int shift = 0;
    if (char_key(static_cast<char>(c), &shift) != 0) characters += static_cast<char>(c);
  }
  return characters;
}

void press_character(testing_support::TypistHost& host, char c) {
  int shift = 0;
  const ScanCode code = static_cast<ScanCode>(char_key(c, &shift));
  if (shift != 0) host.hold(ScanCode::LeftShift);
  host.press(code);
  if (shift != 0) host.release(ScanCode::LeftShift);
}

void type_straight(testing_support::TypistHost& host, const std::string& text) {
  for (char c : text) {
    if (c == '\n') {
      host.press(ScanCode::Enter);
    } else {
      press_character(host, c);
    }
  }
  host.press(ScanCode::Esc);
}

const ScanCode kKeysWithoutACharacter[] = {
    ScanCode::Tab,  ScanCode::Left, ScanCode::Right, ScanCode::Up,     ScanCode::Down,
    ScanCode::Home, ScanCode::End,  ScanCode::F1,    ScanCode::Delete, ScanCode::PageDown,
};

// Random sessions on one date with a notes book: characters (shifted and
// not), Enter, Backspace, keys without a character and Esc, which ends the
// page and opens it again from the book to go on. Whatever the keys, the
// book holds the text they leave, the screen is the screen of that text
// typed straight on a page of its own, and the page reopened from the book
// shows the same.
TEST_F(DayPage, AnyKeysLeaveTheScreenAndTheBookOfTheirTextTypedStraight) {
  curmonth = 6;  // July 1998: a month no other case opens
  const int day = 13;
  const std::string characters = page_characters();
  std::mt19937 random(29);
  testing_support::MemoryKeptFile book;
  testing_support::MemoryKeptFile fresh_book;

  for (int round = 0; round < 300; ++round) {
    // Some rounds are long, to fill the page with a line or with Enters.
    const int kind = round % 4;
    const int keys = kind == 0 ? 2600 : std::uniform_int_distribution<int>(0, 300)(random);
    const int enter_chance = kind == 1 ? 45 : 8;
    // The typist forces an Esc once the clock passes half an hour; each
    // round's clock starts again, so that it never does.
    pc::machine().clock_ms = 0;
    book.text.clear();
    pc::attach_kept_file(&book);
    ASSERT_EQ(open_kept_pages(), 0);
    testing_support::paint_screen(1);

    PageModel model;
    std::uniform_int_distribution<int> percent(0, 99);
    for (int k = 0; k < keys; ++k) {
      const int p = percent(random);
      if (p < enter_chance) {
        host.press(ScanCode::Enter);
        model.enter();
      } else if (p < enter_chance + 15) {
        host.press(ScanCode::Backspace);
        model.backspace();
      } else if (p < enter_chance + 19) {
        host.press(kKeysWithoutACharacter[random() % std::size(kKeysWithoutACharacter)]);
      } else if (p < enter_chance + 21) {
        host.press(ScanCode::Esc);
        output_of_day_page(day);
      } else {
        const char c = characters[random() % characters.size()];
        press_character(host, c);
        model.type(c);
      }
    }
    host.press(ScanCode::Esc);
    output_of_day_page(day);
    const std::vector<uint8_t> edited = testing_support::screen_snapshot();

    notesbook_typ kept;
    std::string error;
    ASSERT_EQ(read_notes_book(book.text, &kept, &error), 1) << error;
    ASSERT_EQ(kept.page[curmonth][day], model.text()) << "round " << round;

    host.press(ScanCode::Esc);
    testing_support::paint_screen(1);
    ASSERT_EQ(open_kept_pages(), 0);
    output_of_day_page(day);
    ASSERT_TRUE(testing_support::screen_snapshot() == edited)
        << "round " << round << ": reopened, the page is drawn as it was left";

    fresh_book.text.clear();
    pc::attach_kept_file(&fresh_book);
    ASSERT_EQ(open_kept_pages(), 0);
    testing_support::paint_screen(1);
    type_straight(host, model.text());
    output_of_day_page(day);
    ASSERT_TRUE(testing_support::screen_snapshot() == edited)
        << "round " << round << ": the screen is that of the text typed straight";
  }
  pc::attach_kept_file(nullptr);
}

}  // namespace
