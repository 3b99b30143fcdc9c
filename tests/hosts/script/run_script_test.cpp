// The test support's child-process runner, driven with the shell as the
// "runner" so that the child can do exactly what a case needs.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/replay_run.h"

namespace {

using testing_support::ReplayResult;

// Each stream carries 2000 lines of 58 bytes, 116000 in all. A parent that read one stream to its
// end before touching the other would hang here: the child blocks on the full second pipe and
// never closes the first.
TEST(RunScript, CapturesBothStreamsInFullWithoutDeadlock) {
  // Far more than a pipe holds, on both streams, interleaved.
  const ReplayResult result = testing_support::run_script(
      "/bin/sh",
      "i=0\n"
      "while [ $i -lt 2000 ]; do\n"
      "  echo 'out line of some length to fill the pipe quickly ........'\n"
      "  echo 'err line of some length to fill the pipe quickly ........' >&2\n"
      "  i=$((i+1))\n"
      "done\n"
      "exit 5\n");
  EXPECT_EQ(result.status, 5);
  const std::string out_line = "out line of some length to fill the pipe quickly ........\n";
  const std::string err_line = "err line of some length to fill the pipe quickly ........\n";
  EXPECT_EQ(result.out.size(), 2000 * out_line.size());
  EXPECT_EQ(result.err.size(), 2000 * err_line.size());
  EXPECT_EQ(result.out.substr(0, out_line.size()), out_line);
  EXPECT_EQ(result.err.substr(result.err.size() - err_line.size()), err_line);
}

// `read` fails at end of input, so the `if` takes no branch, prints nothing and leaves status 0.
TEST(RunScript, RunsInTheScriptsFolderWithNoStandardInput) {
  std::string dir;
  const ReplayResult result = testing_support::run_script(
      "/bin/sh", "echo made > here.txt\nif read line; then echo got input; fi\n", &dir);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "");
  // The child made the file by a relative name, so finding it under `dir` shows which folder it
  // ran in.
  std::ifstream made(dir + "/here.txt");
  std::string text;
  EXPECT_TRUE(std::getline(made, text));
  EXPECT_EQ(text, "made");
  testing_support::remove_folder(dir);
  EXPECT_FALSE(std::ifstream(dir + "/here.txt").good());
}

// `$$` is the shell's own process number. SIGKILL ends it without an exit code, and -1 lies
// outside the 0 to 255 a normal exit can give.
TEST(RunScript, AChildThatDoesNotExitNormallyGivesMinusOne) {
  const ReplayResult result = testing_support::run_script("/bin/sh", "kill -KILL $$\n");
  EXPECT_EQ(result.status, -1);
}

// 127 is what a shell itself returns for a command it cannot find.
TEST(RunScript, ARunnerThatCannotBeStartedGives127) {
  const ReplayResult result =
      testing_support::run_script("/nonexistent-folder/runner", "wait 1\n");
  EXPECT_EQ(result.status, 127);
}

}  // namespace
