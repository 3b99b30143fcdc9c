#include "app/daypage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "calendar/appstate.h"
#include "calendar/model.h"
#include "gfx/toolkit/gfxfunc1.h"
#include "gfx/graphlib.h"
#include "pc/machine.h"
#include "tests/support/graphics_mode.h"
#include "tests/support/typist_host.h"

namespace {

using pc::ScanCode;

// The day page in this process. The calendar is one global for the whole
// run, so every case works in a month of its own: a page that one case
// leaves behind is never replaced by another case.
class DayPage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing_support::enter_graphics_mode(host));
    init_calstruct();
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

}  // namespace
