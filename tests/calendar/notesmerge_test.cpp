// Adding a notes file's days to a book: which days are added, kept, or
// asked about, what the person's choices make of a day both hold, the
// files that change nothing and why, and that the result reads back as
// the pages it should hold.
#include "calendar/notesmerge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/model.h"
#include "calendar/notesbook.h"

namespace {

// Runs add_notes_file on small texts and checks its three outcomes. It returns 1 with the merged
// book in result, 0 with an empty result and questions in asked, or 0 with a reason in result and
// asked empty. Each question takes three strings in asked: the date, the book's page and the
// file's page. The headings below open the sections that most of the texts are built from, and the
// last test passes a merged text to read_notes_book to check the pages behind the escapes.
const std::string kJan1 = "== 1998-01-01 Thursday ==\n";
const std::string kJan2 = "== 1998-01-02 Friday ==\n";
const std::string kJan3 = "== 1998-01-03 Saturday ==\n";

// One merge that must succeed: three input texts and the exact book text expected. The field what
// is only printed, to tell which row failed.
struct Merged {
  const char* what;
  std::string book;
  std::string file;
  std::string choices;
  std::string result;
};

TEST(NotesMerge, AddsTheFilesDaysKeepsTheBooksAndFollowsTheChoices) {
  // The expected texts also fix the layout: one blank line between sections and a single newline
  // at the end, whatever blank lines the inputs carried. Choices are lines of a date and a word;
  // the "each day its own choice" row shows that they may come in any order and that the last
  // needs no newline.
  const Merged cases[] = {
      {"a day only in the file is added, in date order",
       kJan1 + "one\n\n" + kJan3 + "three\n", kJan2 + "two\n", "",
       kJan1 + "one\n\n" + kJan2 + "two\n\n" + kJan3 + "three\n"},
      {"a day only in the book stays, the file's days come in whatever order they are",
       kJan2 + "two\n", kJan3 + "three\n\n" + kJan1 + "one\n", "",
       kJan1 + "one\n\n" + kJan2 + "two\n\n" + kJan3 + "three\n"},
      {"the same page both hold is kept once, though the file escapes it otherwise",
       kJan1 + "abc\n", kJan1 + "\\abc\n\n\n", "", kJan1 + "abc\n"},
      {"into an empty book",
       "", kJan1 + "one\n", "", kJan1 + "one\n"},
      {"a day the file holds without a page adds nothing",
       kJan1 + "one\n", kJan2 + "  \n\n" + kJan3 + "three\n", "",
       kJan1 + "one\n\n" + kJan3 + "three\n"},
      {"keep the book's page",
       kJan1 + "ours\n", kJan1 + "theirs\n", "1998-01-01 book\n", kJan1 + "ours\n"},
      {"take the file's page",
       kJan1 + "ours\n", kJan1 + "theirs\n", "1998-01-01 file\n", kJan1 + "theirs\n"},
      {"both, the book's first",
       kJan1 + "ours\n", kJan1 + "theirs\n", "1998-01-01 both\n", kJan1 + "ours\ntheirs\n"},
      {"each day its own choice",
       kJan1 + "a\n\n" + kJan2 + "b\n", kJan1 + "A\n\n" + kJan2 + "B\n",
       "1998-01-02 both\n1998-01-01 file", kJan1 + "A\n\n" + kJan2 + "b\nB\n"},
      {"other years are days like any other",
       "== 1999-01-01 Friday ==\nnext\n", kJan1 + "one\n\n== 2000-02-29 Tuesday ==\nleap\n", "",
       kJan1 + "one\n\n== 1999-01-01 Friday ==\nnext\n\n== 2000-02-29 Tuesday ==\nleap\n"},
      {"CR LF file lines are read as lines",
       kJan1 + "one\n", "== 1998-01-02 Friday ==\r\ntwo\r\n", "", kJan1 + "one\n\n" + kJan2 + "two\n"},
  };
  for (const Merged& merged : cases) {
    std::string result;
    std::vector<std::string> asked;
    // The result is added to the failure message because on a refusal it holds the reason.
    EXPECT_EQ(add_notes_file(merged.book, merged.file, merged.choices, &result, &asked), 1)
        << merged.what << ": " << result;
    EXPECT_EQ(result, merged.result) << merged.what;
    EXPECT_TRUE(asked.empty()) << merged.what;
  }
}

TEST(NotesMerge, AsksAboutEachDayBothHoldWithOtherTextsThatNoChoiceSettles) {
  // In the file format a leading backslash keeps "== b" from being read as a heading, a closing
  // one protects the trailing space, and a line with a lone backslash is an empty line that
  // belongs to the page. So this section for 2 January holds the page "== b ", newline.
  const std::string book = kJan1 + "a\n\n" + kJan2 + "\\== b \\\n\\\n\n" + kJan3 + "c\n";
  const std::string file = kJan3 + "C\n\n" + kJan2 + "B\n\n" + kJan1 + "a\n";
  // Starts non-empty to prove that the call clears result when it has questions to ask.
  std::string result = "left over";
  std::vector<std::string> asked;
  EXPECT_EQ(add_notes_file(book, file, "", &result, &asked), 0);
  EXPECT_EQ(result, "");
  // Two questions of three strings each. 1 January is missing because both sides hold "a", and the
  // order is by date although the file lists its days backwards.
  const std::vector<std::string> both_days = {"1998-01-02", "== b \n", "B", "1998-01-03", "c", "C"};
  EXPECT_EQ(asked, both_days) << "the pages as the editor shows them, in date order";

  // The same asked vector is passed again, so the check below also proves that old questions are
  // replaced, not appended to. The choice for 5 January names a day neither side holds and has no
  // effect.
  EXPECT_EQ(add_notes_file(book, file, "1998-01-03 book\n1998-01-05 file\n", &result, &asked), 0);
  EXPECT_EQ(asked, std::vector<std::string>(both_days.begin(), both_days.begin() + 3))
      << "a choice settles its own day only";
  EXPECT_EQ(add_notes_file(book, file, "1998-01-02 maybe\n1998-01-03 book\n", &result, &asked), 0)
      << "a choice that is none of the three settles nothing";
}

TEST(NotesMerge, AFileThatIsEmptyOrNoBookChangesNothingAndSaysWhy) {
  struct Refused {
    std::string book;
    std::string file;
    std::string why;
  };
  const Refused cases[] = {
      {kJan1 + "a\n", "", "it holds no day's page"},
      {kJan1 + "a\n", "\n  \n", "it holds no day's page"},
      {kJan1 + "a\n", kJan2 + "\n\n", "it holds no day's page"},
      {kJan1 + "a\n", "Dear diary,\n" + kJan2 + "x\n",
       "it is not a notes book (line 1: text before the first date heading)"},
      {kJan1 + "a\n", kJan2 + "x\n== January 3rd ==\n", "it is not a notes book (line 3: not a date heading)"},
      {kJan1 + "a\n", kJan2 + "x\n== 1998-1-03 Saturday ==\n",
       "it is not a notes book (line 3: not a date heading)"},
      {kJan1 + "a\n", kJan2 + "x\n== 1998-01-03  ==\n",
       "it is not a notes book (line 3: not a date heading)"},
      {kJan1 + "a\n", kJan2 + "x\n\n" + kJan2 + "y\n",
       "it is not a notes book (line 4: 1998-01-02 has a section already, at line 1)"},
      {"oops\n", kJan2 + "x\n", "the notes book itself is not one (line 1: text before the first date heading)"},
  };
  for (const Refused& refused : cases) {
    std::string result;
    std::vector<std::string> asked;
    EXPECT_EQ(add_notes_file(refused.book, refused.file, "", &result, &asked), 0) << refused.file;
    EXPECT_EQ(result, refused.why) << refused.file;
    EXPECT_TRUE(asked.empty()) << refused.file;
  }
}

TEST(NotesMerge, TheResultReadsBackAsTheChosenPages) {
  init_calstruct(kOldYear);
  // Here the page for 1 January is "\x" followed by an empty line. Joined with the file's "== y",
  // that empty line ends up in the middle of the page, which is why two newlines stand between the
  // parts below.
  const std::string book = kJan1 + "\\\\x\n\\\n\n" + kJan2 + "keep \\\n";
  const std::string file = kJan1 + "\\== y\n\n" + kJan3 + "new\n";
  std::string result;
  std::vector<std::string> asked;
  ASSERT_EQ(add_notes_file(book, file, "1998-01-01 both\n", &result, &asked), 1);
  notesbook_typ read;
  std::string error;
  ASSERT_EQ(read_notes_book(result, &read, &error), 1) << error;
  // Month and day indexes start at zero, so page[0][0] is 1 January.
  EXPECT_EQ(read.page[0][0], "\\x\n\n== y");
  EXPECT_EQ(read.page[0][1], "keep ");
  EXPECT_EQ(read.page[0][2], "new");
}

}  // namespace
