// What the program prints when standard output cannot take it, through the
// replay runner: the failure is said once on standard error, the program
// runs on, and the run ends with status 1. A closed standard output is
// opened on /dev/null, so nothing else takes its place.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/app/scenario.h"
#include "tests/support/devices.h"

namespace {

using testing_support::Output;

// January 1st's page with "hi", then January 2nd's with "yo", a shot once
// both are printed, and the right button.
const char kTwoPages[] =
    "move 140 30\nclick left\nmove 60 51\nclick left\nwait 200\n"
    "move 344 142\nclick left\ntype hi\nkey esc\nwait 100\n"
    "move 414 142\nclick left\ntype yo\nkey esc\nwait 100\n"
    "shot after.png\nclick right\n";

struct OutputCase {
  const char* name;
  Output output;
  int status;
  std::string err;
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class Printout : public ::testing::TestWithParam<OutputCase> {};

TEST_P(Printout, AFailedWriteIsSaidOnceAndEndsTheRunWithStatus1) {
  const OutputCase& c = GetParam();
  if (c.output == Output::DevFull && !testing_support::dev_full_is_a_device()) {
    GTEST_SKIP() << testing_support::kNoDevFull;
  }
  Replay run;
  run.result = testing_support::run_script(VELDRIN_REPLAY, kTwoPages, &run.dir, c.output);
  EXPECT_EQ(run.result.status, c.status);
  EXPECT_EQ(run.result.err, c.err);
  EXPECT_TRUE(run.shot("after.png").ok) << "the program ran on after the first page";
  if (c.output == Output::Captured) {
    EXPECT_EQ(run.result.out, "hi\nfuku\nshit manyo\nfuku\nshit man");
  }
  testing_support::remove_folder(run.dir);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, Printout,
    ::testing::Values(
        OutputCase{"Captured", Output::Captured, 0, ""},
        OutputCase{"DevFull", Output::DevFull, 1,
                   "veldrin-replay: the printout could not be written: No space left on device\n"},
        OutputCase{"ReaderGone", Output::ReaderGone, 1,
                   "veldrin-replay: the printout could not be written: Broken pipe\n"},
        OutputCase{"Closed", Output::Closed, 0, ""}),
    [](const ::testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

}  // namespace
