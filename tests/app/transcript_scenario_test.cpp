// veldrin-replay --transcript: what a screen reader would hear, one line
// each after the clock's time, the same on every run; a run writes the
// same printout and pictures with a transcript as without; and the
// transcript never takes the place of the script or the notes book.

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/journey.h"
#include "tests/app/scenario.h"
#include "tests/support/file_text.h"

namespace {

using testing_support::file_text;

// The lines of a transcript without their times, and whether each line
// starts with a time that never goes back.
std::vector<std::string> sentences(const std::string& transcript, bool* times_in_order) {
  std::vector<std::string> said;
  std::istringstream lines(transcript);
  std::string line;
  unsigned long long last = 0;
  *times_in_order = true;
  while (std::getline(lines, line)) {
    const std::size_t blank = line.find(' ');
    // A line counts as timed when its first character that is no digit is its first blank, and
    // that blank is not at the very start. "120 March 1998" has both at 3. "List closed" starts
    // with a letter, so 0 differs from 4. The test for npos catches a line of digits alone, where
    // both searches would come back equal.
    if (blank == 0 || blank == std::string::npos ||
        line.find_first_not_of("0123456789") != blank) {
      *times_in_order = false;
      // A line without a time is kept whole, so a failed comparison shows it as it was written,
      // and it goes round std::stoull, which throws on text that does not start with a number.
      said.push_back(line);
      continue;
    }
    const unsigned long long at = std::stoull(line.substr(0, blank));
    // Equal times are in order. Once false, the flag stays false, since it is set to true just
    // once, before the loop.
    if (at < last) *times_in_order = false;
    last = at;
    said.push_back(line.substr(blank + 1));
  }
  return said;
}

// Months and days count from 0 here, so (2, 11) is March 12. After the page is ended, the click at
// 140 31 opens the list of months again, the one at 300 300 closes it, and the right click ends
// the run with status 0.
const std::string kJourney = app_tests::open_day_page(2, 11) +
                             "type Hi\nkey esc\nwait 100\n"
                             "move 140 31\nclick left\nmove 300 300\nclick left\nwait 100\n"
                             "shot end.png\nclick right\n";

TEST(Transcript, AJourneySaysTheHintTheListTheMonthThePageAndThePrintout) {
  const Replay run = replay(kJourney, {"--transcript", "heard.txt"});
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const std::string heard = file_text(run.dir + "/heard.txt");
  bool in_order = false;
  EXPECT_EQ(sentences(heard, &in_order),
            (std::vector<std::string>{
                "Calendar. Choose a month with the green button, then a day's note button.",
                "List of months open",
                "March 1998",
                "Page of Thursday March 12, 1998. Esc ends the page.",
                "Printed: Hi / fuku / shit man",
                "Page ended",
                "List of months open",
                "List closed",
            }));
  EXPECT_TRUE(in_order) << heard;
  // rfind with position 0 looks at the start of the text and nowhere else. The check is made on
  // the raw text because sentences() has taken the times away.
  EXPECT_EQ(heard.rfind("0 Calendar.", 0), 0u) << "the hint comes at the start";

  const Replay again = replay(kJourney, {"--transcript", "heard.txt"});
  EXPECT_EQ(file_text(again.dir + "/heard.txt"), heard) << "the clock makes it the same every time";

  const Replay without = replay(kJourney, {});
  EXPECT_EQ(without.result.status, run.result.status);
  EXPECT_EQ(without.result.out, run.result.out);
  const testing_support::Screenshot with_shot = run.shot("end.png");
  const testing_support::Screenshot without_shot = without.shot("end.png");
  ASSERT_TRUE(with_shot.ok && without_shot.ok);
  for (int y = 0; y < with_shot.height; ++y) {
    for (int x = 0; x < with_shot.width; ++x) {
      // The assertion leaves the test at the first pixel that differs, rather than reporting
      // thousands of them.
      ASSERT_EQ(with_shot.at(x, y), without_shot.at(x, y)) << "(" << x << ", " << y << ")";
    }
  }
  for (const Replay* r : {&run, &again, &without}) testing_support::remove_folder(r->dir);
}

// Keys that find no room on a full page are said once for the run of them,
// and again after a key that was taken.
TEST(Transcript, AFullPageSaysSoOnceForEachRunOfKeysItRefuses) {
  std::string fill;
  // Rows 1 to 26 give 26 Enters, which lead from the first row of the page to its twenty-seventh.
  for (int row = 1; row < 27; ++row) fill += "key enter\n";
  // Enter and b are refused in one run, which is said once. Backspace is taken and frees a place,
  // c fills it and d is refused, which starts a second run: two sentences in all.
  fill += "type " + std::string(70, 'a') + "\nkey enter\ntype b\nkey backspace\ntype cd\n";
  const Replay run = replay(app_tests::open_day_page(2, 11) + fill + "key esc\nwait 100\n",
                            {"--transcript", "heard.txt"});
  // Status 3 is a script that came to its end without the right click that ends a run.
  ASSERT_EQ(run.result.status, 3) << run.result.err;
  bool in_order = false;
  const std::vector<std::string> said = sentences(file_text(run.dir + "/heard.txt"), &in_order);
  const std::vector<std::string> expected = {
      "Page of Thursday March 12, 1998. Esc ends the page.", "The page is full",
      "The page is full", "Printed: gidday / fuku / shit man", "Page ended"};
  // Opening the page says sentences of its own first, so just the last five are compared. This
  // size check keeps end() - 5 from pointing before the beginning.
  ASSERT_GE(said.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(said.end() - static_cast<long>(expected.size()), said.end()),
            expected);
  testing_support::remove_folder(run.dir);
}

TEST(Transcript, ARunThatEndsWithTheScriptStillWritesIt) {
  const Replay run = replay("wait 50\n", {"--transcript", "heard.txt"});
  EXPECT_EQ(run.result.status, 3);
  bool in_order = false;
  EXPECT_EQ(sentences(file_text(run.dir + "/heard.txt"), &in_order).size(), 1u);
  testing_support::remove_folder(run.dir);
}

struct Refusal {
  // Also becomes the test's name once its blanks are dropped, so it has to differ from case to
  // case.
  const char* what;
  const char* name;  // in the run's folder
  const char* prepare;  // "gif": the animation has the same name; else ""
  // A part of the message expected on the error output, not the whole of it.
  const char* said;
};

class TranscriptRefused : public ::testing::TestWithParam<Refusal> {};

TEST_P(TranscriptRefused, BeforeTheRunAndNothingIsTouched) {
  const Refusal& c = GetParam();
  const std::string folder = testing_support::make_temp_folder();
  ASSERT_FALSE(folder.empty());
  const std::string book = folder + "/notes.txt";
  // The unnamed stream is closed at the end of this statement, so the book is complete on disk
  // before the runner starts.
  std::ofstream(book) << "== 1998-03-12 Thursday ==\nkept\n";
  // The script lies in the run's own folder, where the runner starts.
  const std::string target = std::string(c.name) == "script.txt" ? c.name : folder + "/" + c.name;
  // In the notes book's case `target` is the same path as `book`, which makes the two options
  // collide.
  std::vector<std::string> arguments = {"--notes", book, "--transcript", target};
  if (std::string(c.prepare) == "gif") arguments = {"--gif", target, "--transcript", target};
  const Replay run = replay("wait 20\nclick right\n", arguments);
  EXPECT_EQ(run.result.status, 2) << c.what;
  EXPECT_NE(run.result.err.find(c.said), std::string::npos) << run.result.err;
  // Opening a file for writing would empty it, so unchanged contents show that the refusal came
  // first.
  EXPECT_EQ(file_text(book), "== 1998-03-12 Thursday ==\nkept\n");
  EXPECT_EQ(file_text(run.dir + "/script.txt"), "wait 20\nclick right\n");
  testing_support::remove_folder(run.dir);
  testing_support::remove_folder(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TranscriptRefused,
    ::testing::Values(Refusal{"the script", "script.txt", "", "the script being replayed"},
                      Refusal{"the notes book", "notes.txt", "", "the notes book"},
                      Refusal{"the animation", "both.gif", "gif", "it is the animation"}),
    [](const ::testing::TestParamInfo<Refusal>& info) {
      std::string name;
      for (const char* c = info.param.what; *c != '\0'; ++c) {
        // GoogleTest wants names of letters and digits: "the notes book" becomes "thenotesbook".
        // The cast is needed because isalnum is undefined for negative char values.
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      }
      return name;
    });

}  // namespace
