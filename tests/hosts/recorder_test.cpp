// The recorder: each notification as a script line at the machine's clock
// reading, in the language the replay runner reads. Its file: only a new
// or a regular one, written by a thread of its own that the machine never
// waits for, whole lines only, even when the disk fills up or stops taking
// bytes.
#include "hosts/recorder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hosts/keys.h"
#include "hosts/picture_fingerprint.h"
#include "hosts/recording_file.h"
#include "hosts/script/script.h"
#include "pc/input.h"
#include "pc/machine.h"
#include "tests/hosts/sdl/x_session.h"
#include "tests/support/devices.h"
#include "tests/support/file_text.h"

namespace {

using pc::MouseButton;
using pc::ScanCode;

void clock_at(std::uint64_t ms) { pc::machine().clock_ms = ms; }

std::string end_check() {
  return hosts::fingerprint_text(hosts::picture_fingerprint(pc::video_memory()));
}

// The lines a recorder wrote, kept in memory; it stops taking them after
// `room` lines, as a full disk would.
class LinesSink : public hosts::RecordingSink {
 public:
  explicit LinesSink(std::size_t room = static_cast<std::size_t>(-1)) : room_(room) {}
  bool write_line(const std::string& line) override {
    ++offered;
    if (text_lines.size() == room_) return false;
    EXPECT_EQ(line.back(), '\n') << "not a whole line: " << line;
    text += line;
    text_lines.push_back(line);
    return true;
  }
  // The text without its first line, the comment.
  std::string commands() const { return text.substr(text.find('\n') + 1); }

  std::string text;
  std::vector<std::string> text_lines;
  std::size_t offered = 0;

 private:
  std::size_t room_;
};

class RecorderTest : public ::testing::Test {
 protected:
  void SetUp() override { pc::reset_machine(); }
};

TEST_F(RecorderTest, StartsWithACommentThatSaysWhatMadeItAndWhen) {
  LinesSink sink;
  hosts::Recorder recorder(sink);
  EXPECT_EQ(sink.text.rfind("# recorded by veldrin --record on 20", 0), 0u) << sink.text;
  EXPECT_NE(sink.text.find(" UTC; play it back with: veldrin-replay FILE\n"), std::string::npos)
      << sink.text;
  EXPECT_EQ(sink.text_lines.size(), 1u);
}

TEST_F(RecorderTest, WritesEachInputTheMachineTakesAtItsClockReadingWithTheWaitsBetween) {
  LinesSink sink;
  hosts::Recorder recorder(sink);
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
  EXPECT_EQ(sink.commands(),
            "wait 1\nmove 140 30\ndown left\nwait 30\nup left\ndown middle\nwait 169\n"
            "press lshift\npress h\nwait 5\npress h\nrelease h\ncapslock on\n"
            "shot veldrin-20261222-153000.png\ncapslock off\n"
            "wait 86400000\nwait 86400000\nwait 5\nmove 639 0\nclose\nwait 35\n"
            "wait 1\ncheck " + end_check() + "\n");
}

// The picture the machine holds now, as the recorder's check line says it.
std::string check_of_picture() {
  return "check " + hosts::fingerprint_text(hosts::picture_fingerprint(pc::video_memory()));
}

TEST_F(RecorderTest, ChecksThePictureWhereInputIsTakenAfterInputAndAShownChangeAtMostFourASecond) {
  LinesSink sink;
  hosts::Recorder recorder(sink);
  pc::observe_input(&recorder);
  pc::VideoMemory& video = pc::machine().video;
  std::uint64_t shown = 0;
  // A reading of the clock at which the machine takes input, the picture
  // shown `shows` more times before it.
  const auto reading = [&](std::uint64_t ms, int shows) {
    clock_at(ms);
    shown += static_cast<std::uint64_t>(shows);
    recorder.taking_input(video, shown);
  };
  std::vector<std::string> expected;
  // Shown pictures without input: no check.
  video.set_pixel(1, 1, 4);
  reading(10, 1);
  // Input, then a new picture shown: a check at that reading.
  pc::notify_pointer_moved(5, 5);
  reading(20, 0);  // not shown yet
  video.set_pixel(2, 2, 4);
  reading(30, 1);
  expected.push_back(check_of_picture());
  // Within a quarter second of the last check: none, however it changes.
  pc::notify_pointer_moved(6, 6);
  video.set_pixel(3, 3, 4);
  reading(279, 1);
  // A quarter second on it is due; the same picture as checked is not
  // checked again.
  reading(280, 1);
  expected.push_back(check_of_picture());
  pc::notify_pointer_moved(7, 7);
  reading(600, 1);
  pc::observe_input(nullptr);
  std::vector<std::string> checks;
  for (const std::string& line : sink.text_lines) {
    if (line.rfind("check ", 0) == 0) checks.push_back(line.substr(0, line.size() - 1));
  }
  EXPECT_EQ(checks, expected) << sink.text;
  // Each where the clock stood: 30 ms, then 280 ms.
  EXPECT_NE(sink.commands().find("wait 20\n" + expected[0] + "\nmove 6 6\nwait 250\n" +
                                 expected[1] + "\nmove 7 7\n"),
            std::string::npos)
      << sink.text;
}

TEST_F(RecorderTest, NoDisplayIsWrittenOnlyAsTheFirstCommand) {
  {
    LinesSink sink;
    hosts::Recorder recorder(sink);
    recorder.no_display();
    recorder.finish();
    EXPECT_EQ(sink.commands(), "nodisplay\n");
  }
  {
    LinesSink sink;
    hosts::Recorder recorder(sink);
    recorder.pointer_moved(1, 2);
    recorder.no_display();
    EXPECT_EQ(sink.commands(), "move 1 2\n");
  }
}

// A recording of a year asked for says so before its first command, and
// its reader reads the year back; one of no year asked has no such line.
TEST_F(RecorderTest, StatesTheYearAskedForBeforeEveryCommand) {
  for (const int year : {0, 2027}) {
    SCOPED_TRACE(year);
    pc::reset_machine();
    pc::ask_year(year);
    LinesSink sink;
    hosts::Recorder recorder(sink);
    recorder.no_display();
    recorder.finish();
    EXPECT_EQ(sink.commands(), year != 0 ? "year 2027\nnodisplay\n" : "nodisplay\n");
    std::istringstream in(sink.text);
    hosts::script::ScriptReader reader(in);
    hosts::script::ScriptEvent event;
    while (reader.next(event)) {
    }
    EXPECT_EQ(reader.error(), "");
    EXPECT_EQ(reader.year(), year);
    EXPECT_TRUE(reader.no_display());
  }
}

// Once the sink takes no more, the recorder offers it nothing more.
TEST_F(RecorderTest, StopsWhenItsSinkStops) {
  LinesSink sink(3);
  hosts::Recorder recorder(sink);
  EXPECT_TRUE(recorder.recording());
  for (int i = 0; i < 10; ++i) recorder.pointer_moved(i, i);
  EXPECT_FALSE(recorder.recording());
  EXPECT_EQ(sink.commands(), "move 0 0\nmove 1 1\n");
  EXPECT_EQ(sink.offered, 4u);
}

// Every key a host can send, pressed and released, reads back through the
// replay script's reader as the same key at the same time.
TEST_F(RecorderTest, EveryKeyReadsBackAsItself) {
  LinesSink sink;
  std::vector<ScanCode> sent;
  {
    hosts::Recorder recorder(sink);
    for (int usage = 0; usage < 256; ++usage) {
      const std::optional<ScanCode> code = hosts::scan_code_for_usb_usage(usage);
      if (!code) continue;
      clock_at(pc::machine().clock_ms + 7);
      recorder.key_changed(*code, true);
      recorder.key_changed(*code, false);
      sent.push_back(*code);
    }
  }
  std::istringstream in(sink.text);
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

const std::string kEmpty;

class RecordingFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::reset_machine();
    folder_ = window_testing::make_temp_folder("veldrin-recording");
    path_ = folder_ + "/session.txt";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string file_text() const {
    return testing_support::file_text(path_);
  }

  std::string folder_;
  std::string path_;
};

// A new file, or one whose text may go: an earlier recording (as its first
// line says) or an empty file.
TEST_F(RecordingFileTest, CreatesANewFileOrEmptiesAnEarlierRecording) {
  const std::string earlier = std::string(hosts::kRecordingHeaderStart) +
                              " --record on 2027-01-04; longer than the new one\nwait 9\n";
  for (const std::string* before : {static_cast<const std::string*>(nullptr), &earlier,
                                    &kEmpty}) {
    SCOPED_TRACE(before == nullptr ? "a new file" : before->empty() ? "empty" : "a recording");
    if (before != nullptr) std::ofstream(path_) << *before;
    std::string why;
    std::unique_ptr<hosts::RecordingFile> file = hosts::RecordingFile::open(path_, why);
    ASSERT_TRUE(file) << why;
    EXPECT_TRUE(file->write_line("wait 5\n"));
    file->finish();
    EXPECT_EQ(file->failure(), "");
    EXPECT_EQ(file_text(), "wait 5\n");
  }
}

// A file that is not a recording (a notes book given by mistake) is left
// as it was.
TEST_F(RecordingFileTest, RefusesAFileThatIsNotARecording) {
  const std::string book = "[Monday 4 January 2027]\nmy notes\n";
  std::ofstream(path_) << book;
  std::string why;
  EXPECT_FALSE(hosts::RecordingFile::open(path_, why));
  EXPECT_EQ(why, "it is not a recording, so it is left as it is");
  EXPECT_EQ(file_text(), book);
}

// What could block for good or is not a file is refused before anything is
// written, so a FIFO without a reader does not hang the start, and one
// whose reader stops reading cannot stall the calendar later.
TEST_F(RecordingFileTest, RefusesWhatIsNotANewOrRegularFile) {
  const std::string fifo = folder_ + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::string full = folder_ + "/full";
  if (!testing_support::make_full_device(full)) {
    if (!testing_support::dev_full_is_a_device()) GTEST_SKIP() << testing_support::kNoDevFull;
    full = "/dev/full";
  }
  const struct {
    std::string path;
    std::string why;
  } cases[] = {
      {fifo, "not a regular file"},
      {full, "not a regular file"},
      {folder_, "Is a directory"},
      {folder_ + "/no/such/folder/session.txt", "No such file or directory"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(hosts::RecordingFile::open(c.path, why)) << c.path;
    EXPECT_EQ(why, c.why) << c.path;
  }
  struct stat device {};
  ASSERT_EQ(lstat(full.c_str(), &device), 0);
  EXPECT_TRUE(S_ISCHR(device.st_mode)) << "the device stays";
  ::close(reader);
  const std::string no_reader_fifo = folder_ + "/lonely";
  ASSERT_EQ(mkfifo(no_reader_fifo.c_str(), 0600), 0);
  std::string why;
  EXPECT_FALSE(hosts::RecordingFile::open(no_reader_fifo, why));
  EXPECT_EQ(why, "not a regular file");
}

// A medium that stops taking bytes (a stalled disk; here a pipe nobody
// reads) holds up only the file's own thread: lines are taken at once
// until the queue is full, then the recording stops and says why, and
// every line taken is still written, whole and in order.
TEST_F(RecordingFileTest, AStalledMediumNeverHoldsUpTheRecorder) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const std::size_t pipe_bytes = static_cast<std::size_t>(fcntl(ends[1], F_GETPIPE_SZ));
  const std::size_t kLimit = 4 * pipe_bytes;
  auto file = std::make_unique<hosts::RecordingFile>(ends[1], kLimit);
  std::string taken;
  std::size_t lines = 0;
  for (;; ++lines) {
    const std::string line = "move " + std::to_string(lines % 640) + " 100\n";
    if (!file->write_line(line)) break;
    taken += line;
  }
  // The queue's limit, at most as much again that the writer took from it,
  // and what it wrote into the pipe before it blocked.
  EXPECT_GT(taken.size(), kLimit - 20);
  EXPECT_LE(taken.size(), 2 * kLimit + pipe_bytes);
  EXPECT_NE(file->failure().find("the disk did not keep up"), std::string::npos)
      << file->failure();
  EXPECT_FALSE(file->write_line("move 1 1\n")) << "it takes nothing once stopped";

  std::string received;
  std::thread reading([&] {
    char buffer[4096];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) {
      received.append(buffer, static_cast<std::size_t>(got));
    }
  });
  file.reset();  // writes out what waits, then closes the pipe
  reading.join();
  ::close(ends[0]);
  EXPECT_EQ(received, taken);
}

// The file may stop growing at any byte (a full disk, a file size limit):
// the recording stops, says why, and the file ends with a whole line and
// reads as a script.
TEST_F(RecordingFileTest, AFileThatCannotGrowKeepsOnlyWholeLines) {
  for (const rlim_t limit : {150, 151, 157, 170}) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit size{limit, limit};
      setrlimit(RLIMIT_FSIZE, &size);
      std::string why;
      std::unique_ptr<hosts::RecordingFile> file = hosts::RecordingFile::open(path_, why);
      if (!file) _exit(3);
      hosts::Recorder recorder(*file);
      for (int i = 0; i < 100 && recorder.recording(); ++i) {
        pc::machine().clock_ms += 1000;
        recorder.pointer_moved(100 + i, 200 + i);
      }
      file->finish();
      _exit(file->failure().empty() ? 4 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the file did not say the limit stopped it";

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
