// The recorder's sink: each line whole with its line end, the header
// first; a line the sink refuses stops the recording there, says why, and
// the sink is given nothing more.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "hosts/recorder.h"
#include "pc/machine.h"

namespace {

// Keeps the lines it is given, and refuses the one numbered `refused`
// (from 0, the header) and any after it.
class KeptLines : public hosts::RecordingSink {
 public:
  KeptLines(std::vector<std::string>& lines, std::size_t refused) : lines_(lines), refused_(refused) {}
  std::string write_line(const std::string& line) override {
    if (offered_++ >= refused_) return "no room";
    lines_.push_back(line);
    return "";
  }

 private:
  std::vector<std::string>& lines_;
  std::size_t refused_;
  std::size_t offered_ = 0;
};

TEST(RecorderSinkTest, TakesWholeLinesUntilOneIsRefused) {
  struct Case {
    std::size_t refused;
    std::vector<std::string> kept;  // after the header
    bool started;
    bool stopped;
  };
  const Case cases[] = {
      {99, {"move 1 2\n", "wait 5\n", "down left\n", "close\n", "wait 3\n"}, true, false},
      {3, {"move 1 2\n", "wait 5\n"}, true, true},
      {0, {}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("refused from line " + std::to_string(c.refused));
    pc::reset_machine();
    std::vector<std::string> lines;
    hosts::Recorder recorder;
    const std::string started = recorder.start(std::make_unique<KeptLines>(lines, c.refused));
    EXPECT_EQ(started.empty(), c.started) << started;
    recorder.pointer_moved(1, 2);
    pc::machine().clock_ms = 5;
    recorder.button_changed(pc::MouseButton::Left, true);
    recorder.quit();
    pc::machine().clock_ms = 8;
    recorder.finish();

    ASSERT_EQ(lines.empty(), !c.started);
    if (c.started) {
      EXPECT_EQ(lines.front().rfind("# recorded by veldrin --record on ", 0), 0u) << lines.front();
      lines.erase(lines.begin());
    }
    EXPECT_EQ(lines, c.kept);
    EXPECT_EQ(recorder.recording(), !c.stopped);
    EXPECT_EQ(recorder.failure(), c.stopped ? "no room" : "");
  }
}

}  // namespace
