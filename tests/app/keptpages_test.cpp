// A book attached while the program runs without one (the page turns its
// notes on while a day page is being written): the page that ends goes
// into it, after the page the book holds for that date, and a page that
// cannot follow that one leaves the book as it was and says why.
#include "app/keptpages.h"

#include <gtest/gtest.h>

#include <string>

#include "calendar/model.h"
#include "pc/kept_file.h"
#include "pc/machine.h"
#include "tests/support/memory_kept_file.h"

namespace {

std::string lines(int count) {
  std::string page = "x";
  for (int i = 1; i < count; ++i) page += "\nx";
  return page;
}

struct LateBook {
  const char* what;
  std::string book;
  std::string page;
  std::string kept;
  bool said;
};

TEST(KeptPages, ABookAttachedDuringTheRunTakesThePageThatEnds) {
  const std::string jan5 = "== 1998-01-05 Monday ==\n";
  const std::string jan1 = "== 1998-01-01 Thursday ==\nold\n";
  const LateBook cases[] = {
      {"into an empty book", "", "new", jan5 + "new\n", false},
      {"beside another date's page", jan1, "new", jan1 + "\n" + jan5 + "new\n", false},
      {"after the page the book holds for the date", jan5 + "old\n", "new", jan5 + "old\nnew\n", false},
      {"the same page once", jan5 + "same\n", "same", jan5 + "same\n", false},
      {"an empty page takes nothing out", jan5 + "old\n", "", jan5 + "old\n", false},
      {"not after a page it does not fit behind", jan5 + lines(26) + "\n", "new\nnewer",
       jan5 + lines(26) + "\n", true},
  };
  init_calstruct();
  for (const LateBook& late : cases) {
    pc::reset_machine();
    pc::attach_kept_file(nullptr);
    ASSERT_EQ(open_kept_pages(), 0);
    testing_support::MemoryKeptFile book;
    book.text = late.book;
    pc::attach_kept_file(&book);
    testing::internal::CaptureStderr();
    keep_page(0, 4, late.page.c_str());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(book.text, late.kept) << late.what;
    EXPECT_EQ(said.empty(), !late.said) << late.what << ": " << said;
    if (late.said) {
      EXPECT_NE(said.find("the page of 1998-01-05 Monday written before the book was kept does not fit"),
                std::string::npos) << said;
    }
    EXPECT_STREQ(kept_page(0, 0), late.book == jan1 ? "old" : "") << late.what << ": the book is open";
    pc::attach_kept_file(nullptr);
  }
}

}  // namespace
