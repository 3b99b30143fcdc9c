// Scripts that check themselves, through the replay runner and the real
// calendar: `--write-checks` pins a hand-written script's pictures, the
// pinned script replays clean, and a script that has gone another way
// fails at its first check that does not hold, by its line, and at no
// later one; `--redact` strips what was typed, and its result passes its
// own checks.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/scenario.h"
#include "tests/support/case_name.h"
#include "tests/support/file_text.h"

namespace {

// January 1st's page with "hi", then January 2nd's with "yo", a shot once
// both are printed, and the right button.
const char kTwoPages[] =
    "move 140 30\nclick left\nmove 60 51\nclick left\nwait 200\n"
    "move 344 142\nclick left\ntype hi\nkey esc\nwait 100\n"
    "move 414 142\nclick left\ntype yo\nkey esc\nwait 100\n"
    "shot after.png\nclick right\n";

using testing_support::file_text;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The line numbers (from 1) of the check lines.
std::vector<std::size_t> check_lines(const std::string& text) {
  std::vector<std::size_t> found;
  const std::vector<std::string> lines = lines_of(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("check ", 0) == 0) found.push_back(i + 1);
  }
  return found;
}

std::string pinned(const std::string& script) {
  testing_support::RunOptions options;
  options.arguments = {"--write-checks", "pinned.txt"};
  Replay run;
  run.result = testing_support::run_script(VELDRIN_REPLAY, script, &run.dir,
                                           testing_support::Output::Captured, options);
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  const std::string text = file_text(run.dir + "/pinned.txt");
  testing_support::remove_folder(run.dir);
  return text;
}

TEST(WriteChecks, PinsAHandWrittenScriptWhichThenReplaysClean) {
  const std::string text = pinned(kTwoPages);
  // The script's own lines, in order, with checks among them.
  std::string without_checks;
  for (const std::string& line : lines_of(text)) {
    if (line.rfind("check ", 0) != 0 && line != "wait 1") without_checks += line + "\n";
  }
  EXPECT_EQ(without_checks, kTwoPages);
  // After the month and after each page; the end shows the last page's
  // picture again, which is not checked twice.
  EXPECT_EQ(check_lines(text), (std::vector<std::size_t>{6, 12, 18})) << text;

  Replay run = replay(text);
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_EQ(run.result.err, "");
  EXPECT_EQ(run.result.out, "hi\nfuku\nshit manyo\nfuku\nshit man");
  testing_support::remove_folder(run.dir);
}

// The file --write-checks writes is a new one: never the script, nor
// anything else already there; nothing runs then.
TEST(WriteChecks, RefusesTheScriptAndAnyFileThere) {
  testing_support::RunOptions options;
  options.arguments = {"--write-checks", "script.txt"};
  Replay run;
  run.result = testing_support::run_script(VELDRIN_REPLAY, kTwoPages, &run.dir,
                                           testing_support::Output::Captured, options);
  EXPECT_EQ(run.result.status, 2);
  EXPECT_EQ(run.result.err,
            "veldrin-replay: cannot write \"script.txt\": it is the script being replayed\n");
  EXPECT_EQ(run.result.out, "");
  EXPECT_EQ(file_text(run.dir + "/script.txt"), kTwoPages);
  testing_support::remove_folder(run.dir);
}

struct Divergence {
  const char* name;
  const char* from;  // the first line that says it
  const char* to;
};

void PrintTo(const Divergence& c, std::ostream* os) { *os << c.name; }

class ChangedScript : public ::testing::TestWithParam<Divergence> {};

// The pinned script changed at one line fails at the first check after
// it, with status 4 and the replay's picture beside the script, and says
// no later check.
TEST_P(ChangedScript, FailsAtTheFirstCheckAfterTheChangeAndNoLater) {
  const std::string text = pinned(kTwoPages);
  std::string changed = text;
  const std::size_t at = changed.find(GetParam().from);
  ASSERT_NE(at, std::string::npos) << text;
  changed.replace(at, std::string(GetParam().from).size(), GetParam().to);
  const std::size_t changed_line =
      static_cast<std::size_t>(std::count(changed.begin(), changed.begin() + at, '\n')) + 1;
  std::size_t expected = 0;
  for (const std::size_t line : check_lines(changed)) {
    if (line > changed_line) {
      expected = line;
      break;
    }
  }
  ASSERT_NE(expected, 0u);

  Replay run = replay(changed);
  EXPECT_EQ(run.result.status, 4) << run.result.err;
  EXPECT_NE(run.result.err.find("script.txt: line " + std::to_string(expected) + ": at "),
            std::string::npos)
      << run.result.err;
  EXPECT_EQ(std::count(run.result.err.begin(), run.result.err.end(), '\n'), 1) << run.result.err;
  EXPECT_TRUE(run.shot("script-check-replay.png").ok) << run.result.err;
  testing_support::remove_folder(run.dir);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedScript,
    ::testing::Values(Divergence{"OtherText", "type yo\n", "type yx\n"},
                      Divergence{"OtherDay", "move 414 142\n", "move 484 142\n"},
                      Divergence{"NoMonth", "move 60 51\n", "move 60 63\n"}),
    [](const ::testing::TestParamInfo<Divergence>& info) { return std::string(info.param.name); });

// A check written by hand that the picture never had fails where it
// stands, before any other.
TEST(HandWrittenCheck, ThatNeverHeldFailsOnItsOwnLine) {
  Replay run = replay(std::string("wait 10\ncheck 0123456789abcdef\n") + kTwoPages);
  EXPECT_EQ(run.result.status, 4);
  EXPECT_NE(run.result.err.find("line 2: at 0.010 s the picture is not the recorded one"),
            std::string::npos)
      << run.result.err;
  EXPECT_NE(run.result.err.find("no check held before it"), std::string::npos) << run.result.err;
  // The program ran on to its end all the same.
  EXPECT_EQ(run.result.out, "hi\nfuku\nshit manyo\nfuku\nshit man");
  testing_support::remove_folder(run.dir);
}

Replay redacted(const std::string& script) {
  testing_support::RunOptions options;
  options.arguments = {"--redact"};
  Replay run;
  run.result = testing_support::run_script(VELDRIN_REPLAY, script, &run.dir,
                                           testing_support::Output::Captured, options);
  return run;
}

TEST(Redact, EveryLetterAndDigitTypedBecomesXAndTheResultPassesItsOwnChecks) {
  const std::string text = pinned(kTwoPages);
  Replay run = redacted(text);
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  // Standard output is the script alone: the printout went nowhere.
  const std::string& result = run.result.out;
  EXPECT_EQ(result.find("hi"), std::string::npos) << result;
  EXPECT_EQ(result.find("yo"), std::string::npos) << result;
  EXPECT_NE(result.find("type xx\n"), std::string::npos) << result;
  EXPECT_NE(result.find("shot after-redacted.png\n"), std::string::npos) << result;
  EXPECT_EQ(check_lines(result), check_lines(text));
  // The shot written anew shows the page without the text.
  EXPECT_TRUE(run.shot("after-redacted.png").ok);
  testing_support::remove_folder(run.dir);

  Replay again = replay(result);
  EXPECT_EQ(again.result.status, 0) << again.result.err;
  EXPECT_EQ(again.result.out, "xx\nfuku\nshit manxx\nfuku\nshit man");
  testing_support::remove_folder(again.dir);
}

struct RedactedLine {
  const char* line;
  const char* redacted;
};

class RedactLine : public ::testing::TestWithParam<RedactedLine> {};

// Line by line: what types a letter or digit is made x; what does not
// stays as it was.
TEST_P(RedactLine, KeepsAllButTheLettersAndDigitsTyped) {
  Replay run = redacted(std::string(GetParam().line) + "\nclick right\n");
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_EQ(run.result.out.substr(0, run.result.out.find('\n')), GetParam().redacted)
      << run.result.out;
  testing_support::remove_folder(run.dir);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RedactLine,
    ::testing::Values(RedactedLine{"press h", "press x"}, RedactedLine{"release 7", "release x"},
                      RedactedLine{"key shift+q", "key lshift+x"},
                      RedactedLine{"key rshift+2", "key rshift+x"},
                      RedactedLine{"type Hi, 2 of you!", "type Xx, x xx xxx!"},
                      RedactedLine{"press space", "press space"},
                      RedactedLine{"press enter", "press enter"},
                      RedactedLine{"release backspace", "release backspace"},
                      RedactedLine{"press lshift", "press lshift"},
                      RedactedLine{"key esc", "key esc"}, RedactedLine{"press ;", "press ;"},
                      RedactedLine{"move 3 4", "move 3 4"},
                      RedactedLine{"# recorded by veldrin --record", "# recorded by veldrin --record"}),
    [](const ::testing::TestParamInfo<RedactedLine>& info) {
      return test_support::case_name(info.index, info.param.line);
    });

}  // namespace
