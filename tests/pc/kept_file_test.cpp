// The kept file as the program sees it: none attached, a document that
// reads and saves, and a save that fails, which is said once and makes a
// run that ended well end with status 1.
#include "pc/kept_file.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/machine.h"
#include "pc/null_host.h"
#include "tests/support/case_name.h"
#include "tests/support/memory_kept_file.h"

namespace {

using MemoryFile = testing_support::MemoryKeptFile;

// Runs the kept-file calls against an in-memory file, first one by one and then through a whole
// program run. Text goes from the fixture's file to the program and back, and a failed save sets a
// flag that later decides the run's exit status. That flag outlives a later good save and is
// cleared by attaching a file. The machine is handed the address of a fixture member, so TearDown
// detaches it before the member is destroyed.
class KeptFile : public ::testing::Test {
 protected:
  void SetUp() override { pc::reset_machine(); }
  void TearDown() override {
    pc::attach_kept_file(nullptr);
    pc::reset_machine();
  }

  MemoryFile file;
};

TEST_F(KeptFile, WithoutOneNothingIsReadOrSavedAndNothingFails) {
  pc::attach_kept_file(nullptr);
  EXPECT_FALSE(pc::kept_file_attached());
  EXPECT_EQ(pc::kept_file_name(), "");
  std::string text = "untouched";
  std::string why;
  EXPECT_FALSE(pc::read_kept_file(text, why));
  // A read that fails must leave the caller's text as it was.
  EXPECT_EQ(text, "untouched");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(pc::write_kept_file("lost"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(pc::kept_file_save_failed());
}

TEST_F(KeptFile, ReadsAndReplacesTheWholeText) {
  file.text = "first";
  pc::attach_kept_file(&file);
  EXPECT_TRUE(pc::kept_file_attached());
  EXPECT_EQ(pc::kept_file_name(), "\"memory\"");
  std::string text;
  std::string why;
  ASSERT_TRUE(pc::read_kept_file(text, why));
  EXPECT_EQ(text, "first");
  EXPECT_TRUE(pc::write_kept_file("second"));
  EXPECT_EQ(file.text, "second");
  EXPECT_FALSE(pc::kept_file_save_failed());
}

TEST_F(KeptFile, AFailedSaveIsSaidOnceAndTheNextSavesAreStillTried) {
  file.text = "kept";
  file.failure = "No space left on device";
  pc::attach_kept_file(&file);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(pc::write_kept_file("new"));
  EXPECT_FALSE(pc::write_kept_file("newer"));
  // Two saves failed, yet the captured output must hold this message a single time.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            std::string(program_invocation_short_name) +
                ": cannot save \"memory\": No space left on device; it stays as it was\n");
  // Both failing saves reached the file, so the silence after the first does not mean that saving
  // was given up.
  EXPECT_EQ(file.saves, 2);
  EXPECT_EQ(file.text, "kept");
  EXPECT_TRUE(pc::kept_file_save_failed());

  file.failure.clear();
  EXPECT_TRUE(pc::write_kept_file("newest"));
  EXPECT_TRUE(pc::kept_file_save_failed()) << "the run still had a failed save";

  pc::attach_kept_file(&file);
  EXPECT_FALSE(pc::kept_file_save_failed()) << "attaching starts afresh";
}

// The program is passed to run_program as a bare function without arguments, so each case hands it
// its result here, before the run.
int run_result = 0;

int program_that_saves() {
  pc::write_kept_file("page");
  return run_result;
}

// A failed save turns result 0 into status 1, but a result of 2 stays 2, so the program's own
// error is not hidden.
struct RunCase {
  const char* failure;
  int result;
  int status;
};

class RunWithAKeptFile : public KeptFile, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunWithAKeptFile, EndsWithStatus1OnlyWhenASaveFailedInARunThatEndedWell) {
  file.failure = GetParam().failure;
  run_result = GetParam().result;
  pc::attach_kept_file(&file);
  pc::NullHost host;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(pc::run_program(host, program_that_saves), GetParam().status);
  ::testing::internal::GetCapturedStderr();
}

INSTANTIATE_TEST_SUITE_P(Cases, RunWithAKeptFile,
                         ::testing::Values(RunCase{"", 0, 0}, RunCase{"Read-only file system", 0, 1},
                                           RunCase{"Read-only file system", 2, 2},
                                           RunCase{"", 1, 1}),
    [](const ::testing::TestParamInfo<RunWithAKeptFile::ParamType>& info) {
      return test_support::case_name(info.index, info.param.failure);
    });

}  // namespace
