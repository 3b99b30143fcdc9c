// The window's recorder: each notification as a script line at the
// machine's clock reading, in the language the replay runner reads, whole
// lines only, even when the disk fills up.
#include "hosts/recorder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/keys.h"
#include "hosts/script/script.h"
#include "pc/input.h"
#include "pc/machine.h"
#include "tests/hosts/sdl/x_session.h"

namespace {

using pc::MouseButton;
using pc::ScanCode;

class RecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::reset_machine();
    folder_ = window_testing::make_temp_folder("veldrin-recorder");
    path_ = folder_ + "/session.txt";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string file_text() const {
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The file without its first line, the comment.
  std::string commands() const {
    const std::string text = file_text();
    return text.substr(text.find('\n') + 1);
  }
  static void clock_at(std::uint64_t ms) { pc::machine().clock_ms = ms; }

  std::string folder_;
  std::string path_;
};

TEST_F(RecorderTest, StartsWithACommentThatSaysWhatMadeItAndWhen) {
  hosts::Recorder recorder;
  ASSERT_EQ(recorder.open(path_), "");
  const std::string text = file_text();
  EXPECT_EQ(text.rfind("# recorded by veldrin --record on 20", 0), 0u) << text;
  EXPECT_NE(text.find(" UTC; play it back with: veldrin-replay FILE\n"), std::string::npos)
      << text;
  EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line only";
}

TEST_F(RecorderTest, WritesEachInputTheMachineTakesAtItsClockReadingWithTheWaitsBetween) {
  pc::reset_machine();
  hosts::Recorder recorder;
  ASSERT_EQ(recorder.open(path_), "");
  pc::observe_input(&recorder);
  clock_at(1);
  pc::notify_pointer_moved(140, 30);
  pc::notify_button_changed(MouseButton::Left, true);
  clock_at(31);
  pc::notify_button_changed(MouseButton::Left, false);
  pc::notify_button_changed(MouseButton::Middle, true);
  clock_at(200);
  pc::notify_key(ScanCode::LeftShift, true);
  pc::notify_key(ScanCode::H, true);
  clock_at(205);
  pc::notify_key(ScanCode::H, true);
  pc::notify_key(ScanCode::H, false);
  pc::notify_caps_lock(true);
  recorder.screenshot("veldrin-20261222-153000.png");
  pc::notify_caps_lock(false);
  // The longest wait a line may ask is a day.
  clock_at(205 + 2 * 86400000ull + 5);
  pc::notify_pointer_moved(700, -3);  // clamped to the screen, as the driver does
  pc::notify_quit();
  clock_at(205 + 2 * 86400000ull + 40);
  pc::notify_quit();  // asked again: nothing new for the machine, nor the file
  pc::observe_input(nullptr);
  recorder.finish();
  EXPECT_EQ(commands(),
            "wait 1\nmove 140 30\ndown left\nwait 30\nup left\ndown middle\nwait 169\n"
            "press lshift\npress h\nwait 5\npress h\nrelease h\ncapslock on\n"
            "shot veldrin-20261222-153000.png\ncapslock off\n"
            "wait 86400000\nwait 86400000\nwait 5\nmove 639 0\nclose\nwait 35\n");
}

TEST_F(RecorderTest, NoDisplayIsWrittenOnlyAsTheFirstCommand) {
  {
    hosts::Recorder recorder;
    ASSERT_EQ(recorder.open(path_), "");
    recorder.no_display();
    recorder.finish();
  }
  EXPECT_EQ(commands(), "nodisplay\n");
  {
    hosts::Recorder recorder;
    ASSERT_EQ(recorder.open(path_), "");
    recorder.pointer_moved(1, 2);
    recorder.no_display();
  }
  EXPECT_EQ(commands(), "move 1 2\n");
}

TEST_F(RecorderTest, SaysWhyAFileCannotBeCreated) {
  hosts::Recorder recorder;
  EXPECT_EQ(recorder.open(folder_ + "/no/such/folder/session.txt"), "No such file or directory");
  EXPECT_FALSE(recorder.recording());
  recorder.pointer_moved(1, 1);  // nothing to write to, and no crash
}

// Every key a host can send, pressed and released, reads back through the
// replay script's reader as the same key at the same time.
TEST_F(RecorderTest, EveryKeyReadsBackAsItself) {
  std::vector<ScanCode> sent;
  {
    hosts::Recorder recorder;
    ASSERT_EQ(recorder.open(path_), "");
    for (int usage = 0; usage < 256; ++usage) {
      const std::optional<ScanCode> code = hosts::scan_code_for_usb_usage(usage);
      if (!code) continue;
      clock_at(pc::machine().clock_ms + 7);
      recorder.key_changed(*code, true);
      recorder.key_changed(*code, false);
      sent.push_back(*code);
    }
  }
  std::ifstream in(path_);
  hosts::script::ScriptReader reader(in);
  hosts::script::ScriptEvent event;
  std::size_t index = 0;
  while (reader.next(event)) {
    ASSERT_LT(index / 2, sent.size());
    EXPECT_EQ(event.code, sent[index / 2]) << "event " << index;
    EXPECT_EQ(event.down, index % 2 == 0) << "event " << index;
    EXPECT_EQ(event.time_ms, 7 * (index / 2 + 1)) << "event " << index;
    ++index;
  }
  EXPECT_EQ(reader.error(), "");
  EXPECT_EQ(index, 2 * sent.size());
}

// The file may stop growing at any byte (a full disk, a file size limit):
// what it holds then still ends with a whole line and reads as a script.
TEST_F(RecorderTest, AFileThatCannotGrowKeepsOnlyWholeLines) {
  for (const rlim_t limit : {150, 151, 157, 170}) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit size{limit, limit};
      setrlimit(RLIMIT_FSIZE, &size);
      hosts::Recorder recorder;
      if (!recorder.open(path_).empty()) _exit(3);
      for (int i = 0; i < 100 && recorder.recording(); ++i) {
        pc::machine().clock_ms += 1000;
        recorder.pointer_moved(100 + i, 200 + i);
      }
      _exit(recorder.failure().empty() ? 4 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the recorder did not see the file stop growing";

    const std::string text = file_text();
    ASSERT_LE(text.size(), limit);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << text;
    std::istringstream in(text);
    hosts::script::ScriptSummary summary;
    std::string error;
    EXPECT_TRUE(hosts::script::check_script(in, summary, error)) << error << "\n" << text;
    EXPECT_GT(summary.end_ms, 0u);
  }
}

}  // namespace
