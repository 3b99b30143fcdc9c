// Journeys of the demo program (demo_program.cpp) through the replay
// runner in a child process: exact standard output, exit statuses and the
// pixels of its screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include "tests/support/replay_run.h"

namespace {

using testing_support::ReplayResult;
using testing_support::Screenshot;

ReplayResult run(const std::string& script, std::string* dir = nullptr) {
  return testing_support::run_script(DEMO_REPLAY, script, dir);
}

// Runs the shell lines `setup` in a fresh folder, then the demo there on
// `script`, written as replay.txt.
ReplayResult run_after(const std::string& setup, const std::string& script,
                       std::string* dir = nullptr) {
  return testing_support::run_script(
      "/bin/sh",
      "cat > replay.txt <<'END_OF_SCRIPT'\n" + script + "END_OF_SCRIPT\n" + setup +
          "exec '" DEMO_REPLAY "' replay.txt\n",
      dir);
}

// The names in a folder, sorted, between blanks.
std::string files_in(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : " ") + name;
  return list;
}

// The demo's mark round (x, y): an outline at distance 2 in yellow, the
// centre red, the ring between and the ring outside it untouched.
void expect_mark(const Screenshot& shot, int x, int y) {
  for (int dy = -3; dy <= 3; ++dy) {
    for (int dx = -3; dx <= 3; ++dx) {
      const int distance = std::max(std::abs(dx), std::abs(dy));
      const int expected = distance == 0 ? 4 : distance == 2 ? 14 : 0;
      EXPECT_EQ(shot.at(x + dx, y + dy), expected) << "at (" << x + dx << ", " << y + dy << ")";
    }
  }
}

int pixels_not_black(const Screenshot& shot) {
  int count = 0;
  for (uint8_t index : shot.index) count += index != 0;
  return count;
}

TEST(DemoJourney, MarksTheLeftPressesPrintsTheKeysAndEndsOnTheRightButton) {
  std::string dir;
  const ReplayResult result = run(
      "# two marks, three keys, then the right button\n"
      "move 100 50\n"
      "click left\n"
      "move 200 300\n"
      "wait 10\n"
      "click left\n"
      "type Hi\n"
      "key f1\n"
      "move 400 400\n"
      "wait 20\n"
      "shot marks.png\n"
      "click right\n",
      &dir);

  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "left 100 50\nleft 200 300\nkey 72\nkey 105\nkey 0 59\nbye\n");
  EXPECT_EQ(result.err, "");

  const Screenshot shot = testing_support::read_screenshot(dir + "/marks.png");
  ASSERT_TRUE(shot.ok);
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 480);
  for (int x : {0, 320, 639}) {
    EXPECT_EQ(shot.at(x, 0), 1);
    EXPECT_EQ(shot.at(x, 479), 1);
  }
  for (int y : {0, 240, 479}) {
    EXPECT_EQ(shot.at(0, y), 1);
    EXPECT_EQ(shot.at(639, y), 1);
  }
  expect_mark(shot, 100, 50);
  expect_mark(shot, 200, 300);
  // Nothing else is drawn: the frame, two marks of 16 + 1 pixels, and no
  // pointer at (400, 400), which the host never puts into the picture.
  const int frame = 2 * 640 + 2 * 478;
  EXPECT_EQ(pixels_not_black(shot), frame + 2 * 17);
  testing_support::remove_folder(dir);
}

// 'd' keeps the demo in a 200 ms delay, in which it does not read the
// mouse: what the buttons did meanwhile is not acted on afterwards, only
// how they are when it reads again.
struct BusyCase {
  const char* name;
  const char* buttons;  // script lines while the demo is busy and after
  const char* out;
};

void PrintTo(const BusyCase& c, std::ostream* os) { *os << c.name; }

class BusyDemo : public ::testing::TestWithParam<BusyCase> {};

TEST_P(BusyDemo, SeesTheButtonsAsTheyAreWhenItReadsAgain) {
  const ReplayResult result =
      run(std::string("move 50 60\nkey d\n") + GetParam().buttons + "click right\n");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, BusyDemo,
    ::testing::Values(BusyCase{"AClickMeanwhileIsNotActedOn", "click left\nwait 300\n",
                               "key 100\nbye\n"},
                      BusyCase{"AButtonStillHeldIsSeenHeld", "down left\nwait 300\nup left\nwait 30\n",
                               "key 100\nleft 50 60\nbye\n"}),
    [](const ::testing::TestParamInfo<BusyCase>& info) { return std::string(info.param.name); });

TEST(DemoJourney, CloseEndsTheProgramAsTheRightButtonWould) {
  const ReplayResult result = run("move 10 10\nwait 10\nclose\n");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "bye\n");
}

TEST(DemoJourney, AFileCutShortIsSaidToBeAndReplayedAsItStands) {
  const ReplayResult result = run("move 10 10\nclick left\nmove 60 5");
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(result.out, "left 10 10\n");
  EXPECT_EQ(result.err,
            "demo-replay: script.txt: line 3 has no line end, so the file was cut short; "
            "replaying what it holds\n"
            "demo-replay: the script ended while the program was still running\n");
}

// A script from standard input or a pipe by name: read once, kept in a
// temporary copy that leaves nothing behind (the folder for temporary
// files is checked empty afterwards), and bounded as a file is.
struct PipedCase {
  const char* name;
  const char* shell;  // REPLAY stands for the demo
  int status;
  std::string out;
  std::string err;
};

void PrintTo(const PipedCase& c, std::ostream* os) { *os << c.name; }

class PipedScript : public ::testing::TestWithParam<PipedCase> {};

TEST_P(PipedScript, IsReadOnceWithTheLimitsOfAFile) {
  std::string shell = GetParam().shell;
  shell.replace(shell.find("REPLAY"), 6, "'" DEMO_REPLAY "'");
  const ReplayResult result = testing_support::run_script(
      "/bin/sh", "mkdir tmp\nexport TMPDIR=\"$PWD/tmp\"\n" + shell +
                     "\nstatus=$?\n[ -z \"$(ls -A tmp)\" ] || echo 'a copy was left' >&2\n"
                     "exit $status\n");
  EXPECT_EQ(result.status, GetParam().status);
  EXPECT_EQ(result.out, GetParam().out);
  EXPECT_EQ(result.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, PipedScript,
    ::testing::Values(
        PipedCase{"Dash", "printf 'move 100 50\\nclick left\\nclick right\\n' | REPLAY -", 0,
                  "left 100 50\nbye\n", ""},
        PipedCase{"DevStdin", "printf 'move 100 50\\nclick left\\nclick right\\n' | REPLAY /dev/stdin",
                  0, "left 100 50\nbye\n", ""},
        PipedCase{"RedirectedFile",
                  "printf 'move 100 50\\nclick left\\nclick right\\n' > s.txt\nREPLAY - < s.txt", 0,
                  "left 100 50\nbye\n", ""},
        PipedCase{"BadLine", "printf 'wait 5\\njump\\n' | REPLAY -", 2, "",
                  "demo-replay: standard input: line 2: unknown command \"jump\"\n"},
        PipedCase{"EndlessZeros", "REPLAY - < /dev/zero", 2, "",
                  "demo-replay: standard input: line 1: longer than 65536 bytes\n"},
        PipedCase{"EndlessLines", "yes | REPLAY -", 2, "",
                  "demo-replay: standard input: line 1: unknown command \"y\"\n"},
        PipedCase{"CutShort", "printf 'move 10 10\\nclick left\\nmove 60 5' | REPLAY -", 3,
                  "left 10 10\n",
                  "demo-replay: standard input: line 3 has no line end, so the file was cut "
                  "short; replaying what it holds\n"
                  "demo-replay: the script ended while the program was still running\n"},
        PipedCase{"ShotAtAFifo", "mkfifo pipe.png\nprintf 'wait 5\\nshot pipe.png\\n' | REPLAY -",
                  2, "",
                  "demo-replay: standard input: line 2: cannot write \"pipe.png\": not a "
                  "regular file\n"},
        PipedCase{"NoTemporaryFolder", "rmdir tmp\nprintf 'wait 5\\n' | REPLAY -\ns=$?\nmkdir tmp\n(exit $s)", 2,
                  "",
                  "demo-replay: cannot read standard input: cannot make a temporary copy: No "
                  "such file or directory\n"}),
    [](const ::testing::TestParamInfo<PipedCase>& info) { return std::string(info.param.name); });

TEST(DemoJourney, AProgramThatCallsExitEndsTheRunWithItsStatus) {
  const ReplayResult result = run("click middle\nwait 100\n");
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_EQ(result.out, "middle\n");
  EXPECT_EQ(result.err, "");
}

TEST(DemoJourney, TheScriptEndingFirstEndsTheRunWithThreeAndKeepsTheOutput) {
  const ReplayResult result = run("click left\nwait 50\n");
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(result.out, "left 320 240\n");
  EXPECT_EQ(result.err, "demo-replay: the script ended while the program was still running\n");
}

TEST(DemoJourney, ABadLineIsRefusedWithItsNumberBeforeTheProgramRuns) {
  const ReplayResult result = run("move 1 1\nwait 10\n\njump\n");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "demo-replay: script.txt: line 4: unknown command \"jump\"\n");
}

// A file size limit of nothing, with the signal for it ignored, makes the
// shot's write fail part way: the run ends with 2 and leaves no file.
TEST(DemoJourney, AShotThatCannotBeWrittenEndsTheRunWithTwoAndLeavesNoFile) {
  std::string dir;
  const ReplayResult result =
      run_after("trap '' XFSZ\nulimit -f 0\n", "wait 5\nshot x.png\nwait 10\n", &dir);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "demo-replay: replay.txt: line 2: cannot write \"x.png\": File too large\n");
  EXPECT_EQ(files_in(dir), "replay.txt script.txt");
  testing_support::remove_folder(dir);
}

TEST(DemoJourney, AShotAtAFifoIsRefusedBeforeTheProgramRunsInsteadOfBlocking) {
  const ReplayResult result = run_after("mkfifo pipe.png\n", "wait 5\nshot pipe.png\nwait 10\n");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "demo-replay: replay.txt: line 2: cannot write \"pipe.png\": not a regular file\n");
}

TEST(DemoJourney, ABadLineQuotesNoControlBytes) {
  const ReplayResult result = run("wait 5\n\x1b]0;owned\x07\x1b[2J now\n");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err,
            "demo-replay: script.txt: line 2: unknown command \"\\x1b]0;owned\\x07\\x1b[2J\"\n");
  EXPECT_EQ(result.out, "");
}

TEST(DemoJourney, ALineOverTheLimitEndsWithTwoNamingIt) {
  const ReplayResult result = run("wait 5\n\ntype " + std::string(100000, 'x') + "\nclick right\n");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "demo-replay: script.txt: line 3: longer than 65536 bytes\n");
  EXPECT_EQ(result.out, "");
}

TEST(DemoJourney, WithoutADisplayTheProgramReportsItAndTakesTheScriptsKey) {
  const ReplayResult result = run("nodisplay\nwait 5\nkey y\n");
  EXPECT_EQ(result.status, 1) << result.err;
  const std::string head = "Graphics error: ";
  const std::string tail = "\nPress any key to halt: 121\n";
  ASSERT_GT(result.out.size(), head.size() + tail.size()) << result.out;
  EXPECT_EQ(result.out.substr(0, head.size()), head);
  EXPECT_EQ(result.out.substr(result.out.size() - tail.size()), tail);
  EXPECT_NE(result.out.find("the script asked for no display"), std::string::npos) << result.out;
}

TEST(DemoJourney, WithoutADisplayOrAKeyTheWaitForAKeyEndsAtOnce) {
  const ReplayResult result = run("nodisplay\n");
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_EQ(result.out.substr(result.out.size() - 26), "\nPress any key to halt: 0\n");
}

}  // namespace
