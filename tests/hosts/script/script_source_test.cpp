// Where a script is read from: a file where it lies, a pipe once, into a
// copy that no name leads to and that a rewound stream reads again.
#include "hosts/script/script_source.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "hosts/output_file.h"
#include "tests/hosts/script/fresh_folder.h"

namespace {

// A pipe holding `text` (more than the reader's 64 KiB at a time, less than
// the pipe's room), its writing end closed, named as /dev/fd/N is.
class FilledPipe {
 public:
  explicit FilledPipe(const std::string& text) {
    if (pipe(fds_) != 0 || fcntl(fds_[1], F_SETPIPE_SZ, 1 << 20) < int(text.size()) ||
        write(fds_[1], text.data(), text.size()) != ssize_t(text.size())) {
      ADD_FAILURE() << "no pipe that holds " << text.size() << " bytes";
    }
    close(fds_[1]);
  }
  ~FilledPipe() { close(fds_[0]); }
  std::string path() const { return "/dev/fd/" + std::to_string(fds_[0]); }

 private:
  int fds_[2] = {-1, -1};
};

std::string rest_of(std::istream& in) {
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ScriptSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* before = std::getenv("TMPDIR");
    had_tmpdir_ = before != nullptr;
    if (had_tmpdir_) tmpdir_before_ = before;
    setenv("TMPDIR", folder_.path().c_str(), 1);
  }
  void TearDown() override {
    if (had_tmpdir_) {
      setenv("TMPDIR", tmpdir_before_.c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

  FreshFolder folder_;  // the current folder, and the one for temporary files
  bool had_tmpdir_ = false;
  std::string tmpdir_before_;
};

TEST_F(ScriptSourceTest, APipeIsReadOnceAndRewoundReadsItsCopy) {
  const std::string text = "wait 5\nmove 1 2\n" + std::string(200000, '#') + "\nkey a\n";
  FilledPipe pipe(text);
  hosts::script::ScriptSource source;
  ASSERT_EQ(source.open(pipe.path()), "");
  EXPECT_EQ(source.shown_name(), pipe.path());
  EXPECT_EQ(FreshFolder::names(), std::set<std::string>{}) << "the copy has a name";
  std::istream& in = source.stream();
  EXPECT_EQ(rest_of(in), text);
  in.clear();
  ASSERT_TRUE(in.seekg(0));
  EXPECT_EQ(rest_of(in), text);
  EXPECT_EQ(source.failure(), "");
}

TEST_F(ScriptSourceTest, RewoundPartWayTheCopyThenTheRestOfThePipeIsRead) {
  const std::string text = "wait 5\n" + std::string(100000, 'x') + "\nmove 1 2\n";
  FilledPipe pipe(text);
  hosts::script::ScriptSource source;
  ASSERT_EQ(source.open(pipe.path()), "");
  std::istream& in = source.stream();
  std::string first;
  ASSERT_TRUE(std::getline(in, first));
  EXPECT_EQ(first, "wait 5");
  ASSERT_TRUE(in.seekg(0));
  EXPECT_EQ(rest_of(in), text);
  // Nothing can be set past what was read.
  in.clear();
  EXPECT_FALSE(in.seekg(static_cast<std::streamoff>(text.size() + 1)));
}

TEST_F(ScriptSourceTest, AFileIsReadWhereItLiesAndKnowsItself) {
  std::ofstream("script.txt") << "wait 5\n";
  hosts::script::ScriptSource source;
  ASSERT_EQ(source.open("script.txt"), "");
  EXPECT_EQ(rest_of(source.stream()), "wait 5\n");
  // No output of the run goes over it, by any name, while it is read.
  ASSERT_EQ(link("script.txt", "second-name.txt"), 0);
  for (const char* name : {"script.txt", "second-name.txt"}) {
    EXPECT_EQ(hosts::output_refusal(name, "a screenshot", hosts::Replacing::RegularFile),
              "it is the script being replayed");
  }
}

TEST_F(ScriptSourceTest, AScriptThatIsDoneWithIsFreeAgain) {
  std::ofstream("script.txt") << "wait 5\n";
  {
    hosts::script::ScriptSource source;
    ASSERT_EQ(source.open("script.txt"), "");
  }
  EXPECT_EQ(hosts::output_refusal("script.txt", "a screenshot", hosts::Replacing::RegularFile), "");
}

TEST_F(ScriptSourceTest, AScriptReadFromAPipeIsNoFileOfTheFolder) {
  FilledPipe pipe("wait 5\n");
  hosts::script::ScriptSource source;
  ASSERT_EQ(source.open(pipe.path()), "");
  std::ofstream("beside.txt") << "wait 5\n";
  EXPECT_EQ(hosts::output_refusal("beside.txt", "a screenshot", hosts::Replacing::RegularFile), "");
}

}  // namespace
