// The notes book's text: what a person may write in it, what is refused
// and why, the exact form the calendar writes, and the round trip of any
// book of pages the editor can write, over random books.
#include "calendar/notesbook.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "calendar/model.h"
#include "text/charfunc.h"

namespace {

// A page of the model's year. Month and day are indexes from 0, so {0, 4} is January 5.
struct Page {
  int month;
  int day;
  std::string text;
};

class NotesBook : public ::testing::Test {
 protected:
  // The model's year is global and some tests change it, so it is set back to the old one before
  // each test.
  void SetUp() override { init_calstruct(kOldYear); }

  static ::testing::AssertionResult holds_only(const notesbook_typ& book,
                                               const std::vector<Page>& pages) {
    // The listed pages are put into an otherwise empty book and the whole books compared, so a
    // page that is not listed counts as a failure too.
    notesbook_typ expected;
    clear_notes_book(&expected);
    for (const Page& page : pages) expected.page[page.month][page.day] = page.text;
    return same_pages(book, expected);
  }

  static ::testing::AssertionResult same_pages(const notesbook_typ& book,
                                               const notesbook_typ& expected) {
    for (int month = 0; month < 12; ++month) {
      // All 31 slots are compared even in shorter months, so text stored under a day that the
      // month lacks is found. Heading lines and the text of other years are not part of this
      // comparison.
      for (int day = 0; day < 31; ++day) {
        if (book.page[month][day] != expected.page[month][day]) {
          return ::testing::AssertionFailure()
                 << notes_heading(month, day) << " holds \"" << book.page[month][day]
                 << "\", want \"" << expected.page[month][day] << "\"";
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  // Not cleared here: a test has to read into it, fill it or clear it before relying on what it
  // holds.
  notesbook_typ book;
};

struct GoodCase {
  const char* name;
  std::string text;
  // The pages expected, and no others. A section whose lines are all blank gives no page, so it is
  // not listed.
  std::vector<Page> pages;
};

// GoogleTest prints the parameter of a failed test through this; the name is enough to find the
// case.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

// NotesBook already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class GoodBook : public NotesBook, public ::testing::WithParamInterface<GoodCase> {};

TEST_P(GoodBook, ReadsAsItsPages) {
  std::string error;
  ASSERT_EQ(read_notes_book(GetParam().text, &book, &error), 1) << error;
  EXPECT_TRUE(holds_only(book, GetParam().pages));
}

// Reading takes one backslash off the start of a line and one off its end, and leaves those in the
// middle. Three backslashes thus become one, and a lone backslash an empty line. Blank lines at
// the end of a section separate and are dropped, while those at its start or in its middle are
// text: a heading, an empty line and "after" give "\nafter". A blank line that must survive at the
// end therefore needs the backslash.
INSTANTIATE_TEST_SUITE_P(
    Texts, GoodBook,
    ::testing::Values(
        GoodCase{"Empty", "", {}},
        GoodCase{"OnlyBlankLines", "\n  \n\n", {}},
        GoodCase{"AsWritten",
                 "== 1998-01-05 Monday ==\nDentist at 10\n\ncall Bob\n",
                 {{0, 4, "Dentist at 10\n\ncall Bob"}}},
        GoodCase{"CrLfLineEnds", "== 1998-01-05 Monday ==\r\nA\r\n\r\nB\r\n\r\n",
                 {{0, 4, "A\n\nB"}}},
        GoodCase{"NoNewlineAtTheEnd", "== 1998-12-31 Thursday ==\nlast", {{11, 30, "last"}}},
        GoodCase{"BlankLinesAroundAndSectionsOutOfOrder",
                 "\n  \n== 1998-03-01 Sunday ==\nx\n  \n\n== 1998-02-01 Sunday ==\ny\n\n\n",
                 {{2, 0, "x"}, {1, 0, "y"}}},
        GoodCase{"Escapes",
                 "== 1998-01-01 Thursday ==\n"
                 "\\== looks like a heading\n"
                 "\\\\starts with a backslash\n"
                 "ends with a blank \\\n"
                 "ends with a backslash\\\\\n"
                 "\\\\\\\n"
                 "   \\\n"
                 "in \\ the middle\n"
                 "\\\n"
                 "\\\n",
                 {{0, 0,
                   "== looks like a heading\n\\starts with a backslash\nends with a blank \n"
                   "ends with a backslash\\\n\\\n   \nin \\ the middle\n\n"}}},
        GoodCase{"EmptyLinesAtTheStartAndInTheMiddle",
                 "== 1998-01-01 Thursday ==\n\nafter an empty line\n\\\nand a lone backslash\n",
                 {{0, 0, "\nafter an empty line\n\nand a lone backslash"}}},
        GoodCase{"BlanksInTheMiddleAreText", "== 1998-01-01 Thursday ==\na\n   \nb\n",
                 {{0, 0, "a\n   \nb"}}},
        GoodCase{"LinesOfBlanksAndTabsBetweenSectionsSeparate",
                 "\t\n== 1998-01-05 Monday ==\nDentist\n \t\n\t\n"
                 "== 1998-01-06 Tuesday ==\nx\n\t \n",
                 {{0, 4, "Dentist"}, {0, 5, "x"}}},
        GoodCase{"ATabLineInTheMiddleIsText", "== 1998-01-01 Thursday ==\na\n\t\nb\n",
                 {{0, 0, "a\n\t\nb"}}},
        GoodCase{"ASectionWithoutTextIsNoPage",
                 "== 1998-01-01 Thursday ==\n\n  \n== 1998-01-02 Friday ==\nb\n",
                 {{0, 1, "b"}}}),
    [](const ::testing::TestParamInfo<GoodCase>& info) { return std::string(info.param.name); });

struct BadCase {
  const char* name;
  std::string text;
  // The whole message, compared exactly. Its line number counts from 1 and includes blank lines.
  std::string error;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadBook : public NotesBook, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadBook, IsRefusedNamingTheLine) {
  // Old text is put in first, so the check at the end shows that a refusal also clears what the
  // book held before.
  book.page[5][5] = "left over";
  std::string error;
  EXPECT_EQ(read_notes_book(GetParam().text, &book, &error), 0);
  EXPECT_EQ(error, GetParam().error);
  EXPECT_TRUE(holds_only(book, {})) << "a refused book leaves no pages";
}

// Shared by the cases whose heading cannot be taken apart at all. A heading of the right form with
// a wrong date or weekday gets a message of its own, which names the date.
const std::string kForm =
    "a date heading reads \"== 1998-01-05 Monday ==\" (a page line that starts with \"==\" is "
    "written \"\\==\")";

INSTANTIATE_TEST_SUITE_P(
    Texts, BadBook,
    ::testing::Values(
        BadCase{"TextBeforeTheFirstHeading", "\nhello\n== 1998-01-01 Thursday ==\n",
                "line 2: text before the first date heading"},
        BadCase{"ShortDate", "== 1998-1-5 Monday ==\n", "line 1: " + kForm},
        BadCase{"NoBlanks", "==1998-01-05 Monday==\n", "line 1: " + kForm},
        BadCase{"NoWeekday", "== 1998-01-05 ==\n", "line 1: " + kForm},
        BadCase{"EmptyWeekday", "== 1998-01-05  ==\n", "line 1: " + kForm},
        BadCase{"NoClosingMarks", "== 1998-01-05 Monday\n", "line 1: " + kForm},
        BadCase{"ATextLineThatStartsLikeAHeading", "== 1998-01-05 Monday ==\nok\n==oops\n",
                "line 3: " + kForm},
        BadCase{"AnotherYearsWrongWeekday",
                "== 1998-01-05 Monday ==\nx\n== 1999-01-01 Thursday ==\ny\n",
                "line 3: 1999-01-01 is a Friday, not \"Thursday\""},
        BadCase{"AnotherYearsNoSuchDay", "== 2027-02-29 Monday ==\n",
                "line 1: 2027-02-29 is not a date"},
        BadCase{"YearZero", "== 0000-01-01 Saturday ==\n", "line 1: 0000-01-01 is not a date"},
        BadCase{"AnotherYearsBadHeading", "== 2027-01-01 Friday ==\nok\n==oops\n",
                "line 3: " + kForm},
        BadCase{"TextBeforeAnotherYearsHeading", "hello\n== 2027-01-01 Friday ==\n",
                "line 1: text before the first date heading"},
        BadCase{"NoSuchDay", "== 1998-02-29 Sunday ==\n", "line 1: 1998-02-29 is not a date"},
        BadCase{"NoSuchMonth", "== 1998-13-01 Monday ==\n", "line 1: 1998-13-01 is not a date"},
        BadCase{"DayZero", "== 1998-01-00 Monday ==\n", "line 1: 1998-01-00 is not a date"},
        BadCase{"WrongWeekday", "== 1998-01-05 Tuesday ==\n",
                "line 1: 1998-01-05 is a Monday, not \"Tuesday\""},
        BadCase{"TheOldProgramsSpelling", "== 1998-01-06 Teusday ==\n",
                "line 1: 1998-01-06 is a Tuesday, not \"Teusday\""},
        BadCase{"TwoSectionsForOneDate",
                "== 1998-01-05 Monday ==\na\n\n== 1998-01-12 Monday ==\nb\n\n"
                "== 1998-01-05 Monday ==\nc\n",
                "line 7: 1998-01-05 has a section already, at line 1"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST_F(NotesBook, HeadingsNameTheDateAndItsWeekday) {
  EXPECT_EQ(notes_heading(0, 0), "== 1998-01-01 Thursday ==");
  // A Tuesday is among the dates because the model's table spells that day differently from the
  // headings.
  EXPECT_EQ(notes_heading(8, 0), "== 1998-09-01 Tuesday ==");
  EXPECT_EQ(notes_heading(8, 29), "== 1998-09-30 Wednesday ==");
  EXPECT_EQ(notes_heading(11, 30), "== 1998-12-31 Thursday ==");
}

TEST_F(NotesBook, IsWrittenInDateOrderWithItsEscapes) {
  clear_notes_book(&book);
  // The text ends in a newline, so its last line is empty and must be written as a lone backslash;
  // left blank, it would be read as the gap before the next section. The pages are set out of date
  // order on purpose.
  book.page[0][11] = "== not a heading\nends with a blank \n";
  book.page[0][4] = "Dentist at 10\n\ncall Bob";
  // A backslash at either end gets another beside it, because reading takes one off each end.
  book.page[1][0] = "\\ and \\";
  EXPECT_EQ(write_notes_book(&book),
            "== 1998-01-05 Monday ==\n"
            "Dentist at 10\n"
            "\n"
            "call Bob\n"
            "\n"
            "== 1998-01-12 Monday ==\n"
            "\\== not a heading\n"
            "ends with a blank \\\n"
            "\\\n"
            "\n"
            "== 1998-02-01 Sunday ==\n"
            "\\\\ and \\\\\n");
  clear_notes_book(&book);
  EXPECT_EQ(write_notes_book(&book), "");
}

// A book with sections of other years, read in the model's year: the
// pages of that year, and the text written back after `change` (a page of
// that year given new text).
struct YearsCase {
  const char* name;
  // The year the model is set to, which decides which sections become pages.
  int year;
  std::string text;
  std::vector<Page> pages;
  // An empty text here takes the page out of the book.
  Page change;
  // The exact text expected, other years' sections included.
  std::string written;
};

void PrintTo(const YearsCase& c, std::ostream* os) { *os << c.name; }

class BookOfYears : public NotesBook, public ::testing::WithParamInterface<YearsCase> {};

TEST_P(BookOfYears, ReadsItsYearAndKeepsEveryOtherAsItStands) {
  const YearsCase& c = GetParam();
  // The year has to be set before the book is read: sections of that year become pages, and the
  // rest are kept as text.
  init_calstruct(c.year);
  std::string error;
  ASSERT_EQ(read_notes_book(c.text, &book, &error), 1) << error;
  EXPECT_TRUE(holds_only(book, c.pages));
  book.page[c.change.month][c.change.day] = c.change.text;
  const std::string written = write_notes_book(&book);
  EXPECT_EQ(written, c.written);
  // Reading the written text and writing it again must change nothing, so saving a book repeatedly
  // does not make it drift.
  notesbook_typ again;
  ASSERT_EQ(read_notes_book(written, &again, &error), 1) << error;
  EXPECT_EQ(write_notes_book(&again), written);
}

// Two years' sections, written as a person might: CR LF, blanks, no
// blank line after the last.
const std::string k1998 =
    "== 1998-01-05 Monday ==\r\nDentist at 10\r\n\r\n   \r\n"
    "== 1998-05-01 Friday ==\nMay Day  \\\n";
// Ends with a blank line, so another section can follow directly. k1998 has none, which is why the
// cases put "\n" after it.
const std::string k2028 = "== 2028-02-29 Tuesday ==\nleap day\n\n";

// Sections of other years come back byte for byte, with their CR LF line ends and extra blank
// lines. When 1998 is itself the model's year, the same sections are written anew in the standard
// form. Earlier years go before the model's year and later ones after it: 2028, 2027, 1998 in the
// text come out as 1998, 2027, 2028. A section that lacks a line end gets one, and a blank line,
// before a new section follows it.
INSTANTIATE_TEST_SUITE_P(
    Books, BookOfYears,
    ::testing::Values(
        YearsCase{"ALaterYearAfterTheEarlierOnes", 2027, k1998 + "\n== 2027-01-01 Friday ==\nnew\n",
                  {{0, 0, "new"}}, {0, 1, "second"},
                  k1998 + "\n== 2027-01-01 Friday ==\nnew\n\n== 2027-01-02 Saturday ==\nsecond\n"},
        YearsCase{"AFirstPageBetweenTwoYears", 2027, k1998 + "\n" + k2028, {}, {0, 0, "new"},
                  k1998 + "\n== 2027-01-01 Friday ==\nnew\n\n" + k2028},
        YearsCase{"BehindASectionWithoutALineEnd", 2027, "== 1998-01-05 Monday ==\nlast", {},
                  {11, 30, "end"}, "== 1998-01-05 Monday ==\nlast\n\n== 2027-12-31 Friday ==\nend\n"},
        YearsCase{"TheLastPageOfItsYearTakenOut", 2028,
                  k1998 + "\n" + k2028 + "== 2030-01-01 Tuesday ==\nlater\n",
                  {{1, 28, "leap day"}}, {1, 28, ""},
                  k1998 + "\n== 2030-01-01 Tuesday ==\nlater\n"},
        YearsCase{"The1998OfTheOldProgram", 1998, k1998 + "\n" + k2028,
                  {{0, 4, "Dentist at 10"}, {4, 0, "May Day  "}}, {0, 4, "Dentist at 11"},
                  "== 1998-01-05 Monday ==\nDentist at 11\n\n== 1998-05-01 Friday ==\n"
                  "May Day  \\\n\n" + k2028},
        YearsCase{"OtherYearsOutOfOrderGoToTheirSide", 2027,
                  k2028 + "== 2027-03-01 Monday ==\nmine\n\n" + k1998, {{2, 0, "mine"}},
                  {2, 0, "changed"},
                  k1998 + "\n== 2027-03-01 Monday ==\nchanged\n\n" + k2028}),
    [](const ::testing::TestParamInfo<YearsCase>& info) { return std::string(info.param.name); });

TEST_F(NotesBook, EachYearHasItsOwnDaysAndHeadings) {
  init_calstruct(2028);
  std::string error;
  ASSERT_EQ(read_notes_book("== 2028-02-29 Tuesday ==\nleap\n", &book, &error), 1) << error;
  EXPECT_TRUE(holds_only(book, {{1, 28, "leap"}}));
  EXPECT_EQ(notes_heading(1, 28), "== 2028-02-29 Tuesday ==");
  EXPECT_EQ(notes_heading(0, 0), "== 2028-01-01 Saturday ==");
  init_calstruct(2027);
  // The same day and month that was a page in 2028 is refused here, since 2027 has no February 29.
  EXPECT_EQ(read_notes_book("== 2027-02-29 Monday ==\n", &book, &error), 0);
  EXPECT_EQ(error, "line 1: 2027-02-29 is not a date");
  // Two sections of one date of another year are its run's to refuse.
  ASSERT_EQ(read_notes_book("== 2028-02-29 Tuesday ==\na\n== 2028-02-29 Tuesday ==\nb\n", &book,
                            &error),
            1)
      << error;
  // The model is still set to 2027, so neither section of 2028 becomes a page.
  EXPECT_TRUE(holds_only(book, {}));
}

// Random books of pages the editor can write: lines of the characters of
// its table, at most 50 to a page and 1999 to a line, with many of the
// lines the format must escape.
class RandomBooks {
 public:
  explicit RandomBooks(unsigned seed) : random_(seed) {
    for (int code = 0; code < 128; ++code) {
      int shift = 0;
      // The alphabet is made of the codes for which char_key finds a key, so it follows the
      // editor's table without a copy of it. `shift` is there because the call needs it; its value
      // is not used.
      if (char_key(static_cast<char>(code), &shift) != 0) alphabet_ += static_cast<char>(code);
    }
  }

  void fill(notesbook_typ* book) {
    clear_notes_book(book);
    for (int month = 0; month < 12; ++month) {
      // Just the days the month has are filled, so the model's year must be set before this is
      // called. At 10 percent a common year gets about 36 pages.
      for (int day = 0; day < calendar.month[month].numdays; ++day) {
        if (chance(10)) book->page[month][day] = page();
      }
    }
  }

 private:
  bool chance(int percent) { return number(100) < percent; }
  // Gives 0 to below - 1, since the distribution includes both its ends; `below` must be at least
  // 1. The standard leaves the distribution's method open, so one seed may give different books
  // under different standard libraries.
  int number(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

  std::string page() {
    const int lines = chance(90) ? 1 + number(4) : 1 + number(50);
    std::string text;
    for (int i = 0; i < lines; ++i) {
      // Newlines go between lines, not after the last, so a text that ends in a newline has an
      // empty last line. A page of one empty line is "", the same as no page.
      if (i > 0) text += '\n';
      text += line();
    }
    return text;
  }

  std::string line() {
    switch (number(8)) {
      case 0:
        return "";
      case 1:
        // Looks like the start of a heading, so writing must put a backslash before it.
        return "==" + characters(number(10));
      case 2:
        return "\\" + characters(number(10));
      case 3:
        // Ends in a blank or a backslash, the two endings that need an escape.
        return characters(number(10)) + (chance(50) ? " " : "\\");
      case 4:
        // A complete, valid heading as page text, which would open a section if written bare. Day
        // indexes stop at 27 because all months have that day.
        return notes_heading(number(12), number(28));
      case 5:
        // Lines of nothing but blanks or nothing but backslashes, where the escapes at the start
        // and the end can meet.
        return std::string(1 + number(3), chance(50) ? ' ' : '\\');
      case 6:
        // One time in twenty the line may run up to kStringSize - 1 characters, the longest made
        // here.
        return characters(chance(95) ? number(80) : number(kStringSize));
      default:
        return characters(number(30));
    }
  }

  // Characters of the alphabet, with the ones the format cares about
  // drawn more often.
  std::string characters(int count) {
    static const std::string kTricky = " \\=";
    std::string text;
    for (int i = 0; i < count; ++i) {
      const std::string& from = chance(30) ? kTricky : alphabet_;
      text += from[number(static_cast<int>(from.size()))];
    }
    return text;
  }

  std::mt19937 random_;
  std::string alphabet_;
};

std::string with_crlf(const std::string& text) {
  std::string out;
  for (char ch : text) {
    if (ch == '\n') out += '\r';
    out += ch;
  }
  return out;
}

// The book's line `number` (from 1) as it stands in the text.
std::string line_of(const std::string& text, int number) {
  std::size_t at = 0;
  // Moves to just behind the newline that ends each earlier line, so the text must have at least
  // `number` lines.
  for (int i = 1; i < number; ++i) at = text.find('\n', at) + 1;
  // Without a newline after the line, find gives npos and substr stops at the end of the text.
  return text.substr(at, text.find('\n', at) - at);
}

TEST_F(NotesBook, AnyBookOfPagesTheEditorCanWriteReadsBackExactly) {
  // A fixed seed makes a failing round come up again in the next run.
  RandomBooks books(20240521);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    books.fill(&book);
    const std::string text = write_notes_book(&book);

    notesbook_typ again;
    std::string error;
    ASSERT_EQ(read_notes_book(text, &again, &error), 1) << error << "\n" << text;
    ASSERT_TRUE(same_pages(again, book)) << text;
    // Equal pages are not enough: the text must also be the one form the calendar writes for them.
    EXPECT_EQ(write_notes_book(&again), text);

    // Each page line stands on its own line of the text, right after the
    // heading, where messages about it point.
    for (int month = 0; month < 12; ++month) {
      for (int day = 0; day < 31; ++day) {
        // Days without text have no section, and so no heading to look up.
        if (again.page[month][day].empty()) continue;
        EXPECT_EQ(line_of(text, again.heading_line[month][day]), notes_heading(month, day));
        const std::string first_line = again.page[month][day].substr(
            0, again.page[month][day].find('\n'));
        // Undoes the escapes by hand, apart from the reader under test: at most one backslash off
        // each end. A lone backslash is used up by the first step, so the second has to check for
        // an empty string again.
        std::string written = line_of(text, again.heading_line[month][day] + 1);
        if (!written.empty() && written.front() == '\\') written.erase(0, 1);
        if (!written.empty() && written.back() == '\\') written.pop_back();
        EXPECT_EQ(written, first_line);
      }
    }

    notesbook_typ from_crlf;
    // The carriage returns must be gone from the pages, which are compared with the book as it was
    // before writing.
    ASSERT_EQ(read_notes_book(with_crlf(text), &from_crlf, &error), 1) << error;
    EXPECT_TRUE(same_pages(from_crlf, book));
  }
}

}  // namespace
