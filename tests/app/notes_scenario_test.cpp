// The notes book through veldrin-replay --notes: pages kept by their date
// across runs, a page reopened exactly as it was typed and written on
// after its text, the book's exact bytes, and a book refused, a save that
// fails and a book in use.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/scenario.h"
#include "tests/app/journey.h"
#include "tests/support/file_text.h"

namespace {

using app_tests::open_day_page;
using app_tests::press_note_button;

// What a page prints when nothing was typed on it. Typing replaces these lines from the top, so
// "fifth" prints as "fifth\nfuku\nshit man", while the book receives only the typed "fifth".
const char kSeeds[] = "gidday\nfuku\nshit man";
const char kEnd[] = "wait 100\nclick right\n";

class NotesBookJourney : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    folder_ = testing_support::make_temp_folder();
    ASSERT_FALSE(folder_.empty());
    // Only the path is set here. A test that doesn't call write_book() starts with no book, and
    // the program has to make it.
    book_ = folder_ + "/notes.txt";
  }
  void TearDown() override {
    // Two tests take write permission from the folder, and its entries can't be deleted until that
    // is given back, so this comes before the removal.
    chmod(folder_.c_str(), 0700);
    testing_support::remove_folder(folder_);
    for (const Replay& run : runs_) testing_support::remove_folder(run.dir);
    ScenarioTest::TearDown();
  }

  const Replay& run(const std::string& script, bool heed_permissions = false, int year = 0) {
    testing_support::RunOptions options;
    options.arguments = {"--notes", book_};
    if (year != 0) options.arguments.insert(options.arguments.end(), {"--year", std::to_string(year)});
    options.heed_permissions = heed_permissions;
    Replay replay;
    replay.result = testing_support::run_script(VELDRIN_REPLAY, script, &replay.dir,
                                                testing_support::Output::Captured, options);
    runs_.push_back(replay);
    return runs_.back();
  }

  void write_book(const std::string& text) { std::ofstream(book_, std::ios::binary) << text; }
  std::string book() const {
    return testing_support::file_text(book_);
  }
  struct stat book_status() const {
    struct stat status {};
    stat(book_.c_str(), &status);
    return status;
  }
  std::vector<std::string> folder_entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
  std::string shown_book() const { return "\"" + book_ + "\""; }

  std::string folder_;
  std::string book_;
  std::deque<Replay> runs_;  // a deque keeps the runs where run() said they are
};

TEST_F(NotesBookJourney, APageIsKeptByItsDateAndReopensAsItWasTyped) {
  // Month and day count from 0, so (0, 4) is January 5th. Backspace takes the x away before the t
  // is typed, and the two Enters leave the empty middle line.
  const Replay& typed = run(open_day_page(0, 4) +
                            "type Dentisx\nkey backspace\ntype t at 10\nkey enter\nwait 700\n"
                            "key enter\ntype call Bob\nkey esc\nwait 100\nshot typed.png\n" +
                            kEnd);
  ASSERT_EQ(typed.result.status, 0) << typed.result.err;
  EXPECT_EQ(typed.result.out, "Dentist at 10\n\ncall Bob");
  // The 1st is a Thursday, weekday 3 counted from Monday as 0, so day index 4 gives (3 + 4) % 7 =
  // 0, Monday. Unlike the printout, the book ends its last line with a newline.
  EXPECT_EQ(book(), "== 1998-01-05 Monday ==\nDentist at 10\n\ncall Bob\n");
  EXPECT_EQ(book_status().st_mode & 0777, 0600u);
  EXPECT_EQ(folder_entries(), std::vector<std::string>{"notes.txt"});

  // Writing a new file and renaming it over the book would change the inode, so an equal number
  // afterwards shows that no such replacement took place.
  const ino_t saved_as = book_status().st_ino;
  const Replay& reopened =
      run(open_day_page(0, 4) + "key esc\nwait 100\nshot reopened.png\n" + kEnd);
  ASSERT_EQ(reopened.result.status, 0) << reopened.result.err;
  EXPECT_EQ(reopened.result.out, "Dentist at 10\n\ncall Bob");
  EXPECT_TRUE(same(reopened.shot("reopened.png"), typed.shot("typed.png")))
      << "the kept text is drawn as typing drew it";
  EXPECT_EQ(book_status().st_ino, saved_as) << "a page that did not change is not saved again";
}

TEST_F(NotesBookJourney, WritingGoesOnBehindTheKeptText) {
  write_book("== 1998-01-05 Monday ==\nDentist at 10\n\ncall Bob\n");
  const Replay& appended = run(open_day_page(0, 4) +
                               "type , 5pm\nkey enter\ntype bring the card\nkey esc\n" + kEnd);
  ASSERT_EQ(appended.result.status, 0) << appended.result.err;
  // The printout has the page's first three lines only; the fourth, "bring the card", is looked
  // for in the book.
  EXPECT_EQ(appended.result.out, "Dentist at 10\n\ncall Bob, 5pm");
  EXPECT_EQ(book(), "== 1998-01-05 Monday ==\nDentist at 10\n\ncall Bob, 5pm\nbring the card\n");

  // The whole text is typed on January 6th to have a picture to compare with. The two headings
  // show different dates, so x 50 to 250 and y 70 to 77, edges included, are left out of the
  // comparison.
  const Replay& typed = run(open_day_page(0, 5) +
                            "type Dentist at 10\nkey enter\nkey enter\ntype call Bob, 5pm\n"
                            "key enter\ntype bring the card\nkey esc\nwait 100\nshot typed.png\n" +
                            kEnd);
  const Replay& reopened =
      run(open_day_page(0, 4) + "key esc\nwait 100\nshot reopened.png\n" + kEnd);
  EXPECT_TRUE(same(reopened.shot("reopened.png"), typed.shot("typed.png"), 50, 70, 250, 77))
      << "the same page as typed in one go, but for the heading";
}

// Page lines that the book's text must escape, typed on the page: one like
// a heading, one starting and ending with backslashes, trailing blanks, a
// line of blanks, and empty lines at the end.
TEST_F(NotesBookJourney, LinesTheBookEscapesComeBackExactly) {
  // One blank parts the command from its text, so "type" with four blanks types three. The final
  // two Enters after "== " leave two empty lines, seven lines in all.
  const std::string typing =
      "type == 1998-01-06 Tuesday ==\nkey enter\n"
      "type \\\\ back \\\\\nkey enter\n"
      "type blanks behind  \nkey enter\n"
      "type    \nkey enter\n"
      "type == \nkey enter\nkey enter\n";
  const Replay& typed =
      run(open_day_page(0, 4) + typing + "key esc\nwait 100\nshot typed.png\n" + kEnd);
  ASSERT_EQ(typed.result.status, 0) << typed.result.err;
  // A line starting with "==" or a backslash gets a backslash in front, and one ending in a blank
  // or a backslash gets one behind. "== " needs both and becomes "\== \".
  const std::string lines =
      "== 1998-01-05 Monday ==\n"
      "\\== 1998-01-06 Tuesday ==\n"
      "\\\\\\ back \\\\\\\n"
      "blanks behind  \\\n"
      "   \\\n"
      "\\== \\\n";
  // Empty lines at the end of a page are written as a lone backslash, since a bare empty line is
  // also what stands between two pages.
  const std::string written = lines + "\\\n\\\n";
  EXPECT_EQ(book(), written);

  // Reopened, it looks as typed, and Esc keeps it byte for byte; then
  // typing goes on at the start of the last, empty, line.
  const Replay& reopened = run(open_day_page(0, 4) + "key esc\nwait 100\nshot reopened.png\n" +
                               press_note_button(0, 4) + "type end\nkey esc\n" + kEnd);
  ASSERT_EQ(reopened.result.status, 0) << reopened.result.err;
  EXPECT_TRUE(same(reopened.shot("reopened.png"), typed.shot("typed.png")));
  // With "end" on the seventh line, the sixth is no longer at the end of the page and loses its
  // backslash.
  EXPECT_EQ(book(), lines + "\nend\n") << "an empty line before text is written as it is";
}

TEST_F(NotesBookJourney, AnotherDateOpensAsWithoutABook) {
  write_book("== 1998-01-05 Monday ==\nDentist at 10\n");
  const std::string script = open_day_page(0, 5) + "key esc\nwait 100\nshot other.png\n" + kEnd;
  const Replay& other = run(script);
  ASSERT_EQ(other.result.status, 0) << other.result.err;
  EXPECT_EQ(other.result.out, kSeeds);
  // This run gets no --notes and isn't kept in runs_, so TearDown() doesn't know its folder and
  // the test removes it itself.
  const Replay without_book = replay(script);
  EXPECT_TRUE(same(other.shot("other.png"), without_book.shot("other.png")));
  testing_support::remove_folder(without_book.dir);
  EXPECT_EQ(book(), "== 1998-01-05 Monday ==\nDentist at 10\n");
}

// The 5th and the 12th of January share the calendar's record of Mondays,
// where the later page replaces the earlier; the book keeps both.
TEST_F(NotesBookJourney, DatesThatShareAWeekdayRecordKeepTheirOwnPages) {
  // Day indexes 4 and 11 lie a week apart. The last two openings type nothing, so what they print
  // must be text kept from the first two.
  const Replay& r = run(open_day_page(0, 4) + "type fifth\nkey esc\nwait 100\n" +
                        press_note_button(0, 11) + "type twelfth\nkey esc\nwait 100\n" +
                        press_note_button(0, 4) + "key esc\nwait 100\n" +
                        press_note_button(0, 11) + "key esc\n" + kEnd);
  ASSERT_EQ(r.result.status, 0) << r.result.err;
  // Pages are printed with nothing between them, so "shit man" runs straight into "twelfth".
  EXPECT_EQ(r.result.out,
            "fifth\nfuku\nshit man" "twelfth\nfuku\nshit man" "fifth\nfuku\nshit man"
            "twelfth\nfuku\nshit man");
  EXPECT_EQ(book(), "== 1998-01-05 Monday ==\nfifth\n\n== 1998-01-12 Monday ==\ntwelfth\n");
}

TEST_F(NotesBookJourney, ClosingTheWindowWhileWritingKeepsThePage) {
  // No Esc comes before the close, so closing alone has to print the page and save it.
  const Replay& r = run(open_day_page(11, 30) + "type last one\nclose\n" + kEnd);
  ASSERT_EQ(r.result.status, 0) << r.result.err;
  EXPECT_EQ(r.result.out, "last one\nfuku\nshit man");
  EXPECT_EQ(book(), "== 1998-12-31 Thursday ==\nlast one\n");
}

// One book keeps the pages of every year: each run shows and saves its
// own year's, and every other year's sections stay as they were, byte for
// byte, however they were written.
TEST_F(NotesBookJourney, EachYearsRunShowsAndSavesItsOwnPagesOfOneBook) {
  const std::string of1998 = "== 1998-01-05 Monday ==\r\nDentist at 10\r\n\r\n\r\n";
  const std::string of2028 = "== 2028-02-29 Tuesday ==\nleap   \\\n";
  write_book(of1998 + "== 2027-01-01 Friday ==\nNew year\n\n" + of2028);

  const Replay& in2027 = run(open_day_page(0, 0, 2027) + "type  2027\nkey esc\nwait 100\n" +
                                 press_note_button(0, 4, 2027) + "key esc\n" + kEnd,
                             false, 2027);
  ASSERT_EQ(in2027.result.status, 0) << in2027.result.err;
  EXPECT_EQ(in2027.result.out, std::string("New year 2027\nfuku\nshit man") + kSeeds)
      << "the 5th of January 2027 has no page, although 1998's has";
  EXPECT_EQ(book(), of1998 + "== 2027-01-01 Friday ==\nNew year 2027\n\n" + of2028);

  const Replay& in1998 = run(open_day_page(0, 4) + "type , 11 now\nkey esc\nwait 100\n" +
                             press_note_button(0, 0) + "key esc\n" + kEnd);
  ASSERT_EQ(in1998.result.status, 0) << in1998.result.err;
  EXPECT_EQ(in1998.result.out, std::string("Dentist at 10, 11 now\nfuku\nshit man") + kSeeds);
  EXPECT_EQ(book(), "== 1998-01-05 Monday ==\nDentist at 10, 11 now\n\n"
                    "== 2027-01-01 Friday ==\nNew year 2027\n\n" + of2028);

  const Replay& in2028 = run(open_day_page(1, 28, 2028) + "key esc\n" + kEnd, false, 2028);
  ASSERT_EQ(in2028.result.status, 0) << in2028.result.err;
  EXPECT_EQ(in2028.result.out, "leap   \nfuku\nshit man");
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The reason is the middle of the message, between the book's path and the fixed ending.
struct DamagedCase {
  const char* name;
  std::string text;
  std::string why;
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedBook : public NotesBookJourney, public ::testing::WithParamInterface<DamagedCase> {};

// Refused before graphics mode, so nothing is drawn; the file keeps its
// bytes and its time.
TEST_P(DamagedBook, IsRefusedNamingTheLineAndLeftUntouched) {
  write_book(GetParam().text);
  const struct stat before = book_status();
  const Replay& r = run("shot desktop.png\n" + open_day_page(0, 4) + "type x\nkey esc\n" + kEnd);
  EXPECT_EQ(r.result.status, 2);
  EXPECT_EQ(r.result.out, "");
  EXPECT_EQ(r.result.err, "veldrin-replay: " + shown_book() + ": " + GetParam().why +
                              "; the notes book is left as it is\n");
  EXPECT_FALSE(r.shot("desktop.png").ok) << "the program never entered graphics mode";
  EXPECT_EQ(book(), GetParam().text);
  const struct stat after = book_status();
  EXPECT_EQ(after.st_ino, before.st_ino);
  // Seconds alone could miss a rewrite, as a run may finish within the second in which the book
  // was written.
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

const std::string kGood = "== 1998-01-05 Monday ==\nDentist at 10\n\n";
const std::string kPastTheArea =
    "the page goes on below its writing area, which shows 27 rows of 69 characters";

// Page lines "line 1" to "line N", joined by '\n'.
std::string lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += (i > 1 ? "\n" : "") + ("line " + std::to_string(i));
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Books, DamagedBook,
    ::testing::Values(
        DamagedCase{"TextBeforeAHeading", "Dentist\n" + kGood,
                    "line 1: text before the first date heading"},
        DamagedCase{"AWrongWeekday", kGood + "== 1998-01-06 Monday ==\nx\n",
                    "line 4: 1998-01-06 is a Tuesday, not \"Monday\""},
        DamagedCase{"ACharacterNoKeyTypes", kGood + "== 1998-01-06 Tuesday ==\nfine\nhome ~\n",
                    "line 6: \"~\" is not a character a day page can hold"},
        DamagedCase{"NotAscii", kGood + "== 1998-01-06 Tuesday ==\ncaf\xc3\xa9\n",
                    "line 5: the byte \\xc3 is not a character a day page can hold"},
        DamagedCase{"ATab", "== 1998-01-06 Tuesday ==\na\tb\n",
                    "line 2: the byte \\x09 is not a character a day page can hold"},
        DamagedCase{"ALineLongerThanTheAreaShows",
                    "== 1998-01-06 Tuesday ==\n" + std::string(27 * 69, 'a') + "\n",
                    "line 2: " + kPastTheArea},
        DamagedCase{"MoreLinesThanTheAreaShows", "== 1998-01-06 Tuesday ==\n" + lines(28) + "\n",
                    "line 29: " + kPastTheArea},
        DamagedCase{"AWrappedLinePushesTheLastOneOut",
                    "== 1998-01-06 Tuesday ==\n" + std::string(69, 'a') + "\n" + lines(26) + "\n",
                    "line 28: " + kPastTheArea}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

// A page takes what its writing area shows, 27 rows of 69 cells with the
// cursor's cell behind the text: here 8 characters more, and no Enter.
TEST_F(NotesBookJourney, AFullPageIsKeptAndTakesNothingMore) {
  const std::string page = lines(26) + "\n" + std::string(60, 'a');
  write_book("== 1998-01-06 Tuesday ==\n" + page + "\n");
  const Replay& r =
      run(open_day_page(0, 5) + "type more\nkey enter\ntype more\ntype more\nkey esc\n" + kEnd);
  ASSERT_EQ(r.result.status, 0) << r.result.err;
  EXPECT_EQ(book(), "== 1998-01-06 Tuesday ==\n" + page + "moremore\n");
}

// A folder the calendar cannot write in: the page is said to be unsaved
// once, the calendar goes on (every page is printed), the book stays as it
// was and the run ends with status 1.
TEST_F(NotesBookJourney, ASaveThatFailsIsSaidOnceAndEndsTheRunWithStatus1) {
  write_book("== 1998-01-05 Monday ==\nDentist at 10\n");
  // Mode 0500 still lets the book be found and read, but no file can be made or renamed in the
  // folder. The run therefore starts normally and fails only when it saves.
  ASSERT_EQ(chmod(folder_.c_str(), 0500), 0);
  const Replay& r = run(open_day_page(0, 5) + "type one\nkey esc\nwait 100\n" +
                            press_note_button(0, 6) + "type two\nkey esc\n" + kEnd,
                        true);
  EXPECT_EQ(r.result.status, 1);
  EXPECT_EQ(r.result.out, "one\nfuku\nshit mantwo\nfuku\nshit man");
  // Two pages fail to save, yet the message is expected once.
  EXPECT_EQ(r.result.err,
            "veldrin-replay: cannot save " + shown_book() + ": Permission denied; it stays as it was\n");
  EXPECT_EQ(book(), "== 1998-01-05 Monday ==\nDentist at 10\n");
  EXPECT_EQ(folder_entries(), std::vector<std::string>{"notes.txt"});
}

TEST_F(NotesBookJourney, ABookThatCannotBeMadeIsRefusedBeforeTheProgramStarts) {
  // Here there is no book yet and it can't be created, so the run stops at the start with status
  // 2, not with the status 1 of a failed save.
  ASSERT_EQ(chmod(folder_.c_str(), 0500), 0);
  const Replay& r = run("shot desktop.png\n" + std::string(kEnd), true);
  EXPECT_EQ(r.result.status, 2);
  EXPECT_EQ(r.result.err,
            "veldrin-replay: cannot keep notes in " + shown_book() + ": Permission denied\n");
  EXPECT_FALSE(r.shot("desktop.png").ok);
}

// A book in use by another calendar, or one its owner made read-only, is
// never rewritten: refused before the program starts, whatever the run
// would have typed into it.
TEST_F(NotesBookJourney, ABookInUseOrReadOnlyIsRefusedAndUntouched) {
  const std::string text = "== 1998-01-05 Monday ==\nDentist at 10\n";
  const struct {
    bool in_use;
    const char* why;
  } cases[] = {{true, "another calendar is using it"},
               {false, "it is read-only (chmod u+w lets the calendar save in it)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    write_book(text);
    const int holder = open(book_.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    if (c.in_use) {
      ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    } else {
      ASSERT_EQ(chmod(book_.c_str(), 0444), 0);
    }
    const Replay& r = run("shot desktop.png\n" + open_day_page(0, 4) + "type x\nkey esc\n" + kEnd);
    close(holder);
    EXPECT_EQ(r.result.status, 2);
    EXPECT_EQ(r.result.out, "");
    EXPECT_EQ(r.result.err,
              "veldrin-replay: cannot keep notes in " + shown_book() + ": " + c.why + "\n");
    EXPECT_FALSE(r.shot("desktop.png").ok);
    EXPECT_EQ(book(), text);
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"notes.txt"});
  }
}

// What was typed, Backspace and keys that type nothing among it, is what
// the page shows, what the book keeps and what the page shows reopened:
// the screen of typing the kept text straight.
struct EditedCase {
  const char* name;
  std::string book_before;
  std::string keys;  // script lines, on the page of Monday January 5th
  std::string kept;  // the page's text in the book afterwards
};

void PrintTo(const EditedCase& c, std::ostream* os) { *os << c.name; }

class EditedPage : public NotesBookJourney, public ::testing::WithParamInterface<EditedCase> {};

// The script lines that type `text` straight: its lines, Enter between.
std::string typing(const std::string& text) {
  std::string script;
  std::size_t at = 0;
  for (std::size_t end; at <= text.size(); at = end + 1) {
    end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (at > 0) script += "key enter\n";
    if (end > at) script += "type " + text.substr(at, end - at) + "\n";
  }
  return script;
}

std::string repeated(const std::string& line, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

TEST_P(EditedPage, KeepsWhatItShowsAndReopensAsTypedStraight) {
  const EditedCase& c = GetParam();
  write_book(c.book_before);
  const std::string shot = "key esc\nwait 100\nshot page.png\n" + std::string(kEnd);
  const Replay& edited = run(open_day_page(0, 4) + c.keys + shot);
  ASSERT_EQ(edited.result.status, 0) << edited.result.err;
  // The book marks a blank at a line's end with a backslash behind it.
  const std::string end = !c.kept.empty() && c.kept.back() == ' ' ? "\\\n" : "\n";
  EXPECT_EQ(book(), c.kept.empty() ? "" : "== 1998-01-05 Monday ==\n" + c.kept + end);

  const Replay straight = replay(open_day_page(0, 4) + typing(c.kept) + shot);
  EXPECT_TRUE(same(edited.shot("page.png"), straight.shot("page.png")))
      << "the page shows what typing its kept text straight shows";
  testing_support::remove_folder(straight.dir);

  const Replay& reopened = run(open_day_page(0, 4) + shot);
  ASSERT_EQ(reopened.result.status, 0) << reopened.result.err;
  EXPECT_TRUE(same(reopened.shot("page.png"), edited.shot("page.png")))
      << "reopened, the page is drawn as it was left";
}

std::string typed_lines(int count) {
  std::string script;
  for (int i = 1; i <= count; ++i) {
    script += (i > 1 ? "key enter\n" : "") + ("type line " + std::to_string(i)) + "\n";
  }
  return script;
}

// Once the last row is reached, Enter is not taken: the lines typed from
// "line FIRST" on run together on the last row, as far as it holds them.
std::string last_row_of_lines(int first, int last) {
  std::string row;
  for (int i = first; i <= last; ++i) row += "line " + std::to_string(i);
  return row.substr(0, 68);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, EditedPage,
    ::testing::Values(
        EditedCase{"BackspaceAtALineStartJoinsTheLines", "",
                   "type hello\nkey enter\nkey backspace\ntype  world\n", "hello world"},
        EditedCase{"BackspacesEmptyAPageOfSeveralLines", "",
                   "type one\nkey enter\ntype two\n" + repeated("key backspace\n", 80), ""},
        EditedCase{"AKeptPageEmptiedLeavesTheBook", "== 1998-01-05 Monday ==\none\ntwo\n",
                   repeated("key backspace\n", 80), ""},
        EditedCase{"BackspaceAtThePageStartDoesNothing", "",
                   "key backspace\nkey backspace\ntype ok\n", "ok"},
        EditedCase{"KeysWithoutACharacterTypeNothing", "",
                   "type tab:\nkey tab\nkey left\nkey right\nkey up\nkey down\nkey home\n"
                   "key end\nkey delete\nkey insert\nkey pageup\nkey pagedown\nkey f1\n"
                   "key f12\ntype end\n",
                   "tab:end"},
        EditedCase{"APageLongerThanItsAreaKeepsWhatItShows", "", typed_lines(40),
                   lines(26) + "\n" + last_row_of_lines(27, 40)},
        EditedCase{"ALineLongerThanTheAreaKeepsWhatItShows", "",
                   "type " + repeated("abcdefghij", 200) + "\n",
                   repeated("abcdefghij", 200).substr(0, 27 * 69 - 1)}),
    [](const ::testing::TestParamInfo<EditedCase>& info) { return std::string(info.param.name); });

// The editor draws only in its writing area: a page typed past its end
// leaves nothing on the desktop once another month is shown.
TEST_F(NotesBookJourney, APageTypedPastItsEndLeavesNothingOutsideItsArea) {
  const std::string february =
      "key esc\nwait 100\nmove 140 30\nclick left\nmove 60 63\nclick left\nwait 200\n"
      "shot february.png\n" + std::string(kEnd);
  const Replay& long_page = run(open_day_page(0, 4) + typed_lines(40) + february);
  ASSERT_EQ(long_page.result.status, 0) << long_page.result.err;
  const Replay empty_page = replay(open_day_page(0, 4) + february);
  EXPECT_TRUE(same(long_page.shot("february.png"), empty_page.shot("february.png")));
  testing_support::remove_folder(empty_page.dir);
}

}  // namespace
