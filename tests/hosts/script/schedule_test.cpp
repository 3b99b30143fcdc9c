// The replay's schedule on its own: which events fall due by which reading
// of the clock, what goes to the machine and what to the host, the end of
// the script and the grace after `close`.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "pc/input.h"
#include "pc/machine.h"
#include "hosts/script/schedule.h"

namespace {

using hosts::script::ReplaySchedule;
using hosts::script::ScriptEvent;

// What reached the machine, a word each.
class Seen : public pc::InputObserver {
 public:
  std::vector<std::string> inputs;
  void pointer_moved(int x, int y) override {
    inputs.push_back("move " + std::to_string(x) + " " + std::to_string(y));
  }
  // Which button changed is left out, so a left and a right click read alike; keys get other words
  // than buttons, so the two cannot be confused.
  void button_changed(pc::MouseButton, bool down) override {
    inputs.push_back(down ? "down" : "up");
  }
  void key_changed(pc::ScanCode, bool down) override { inputs.push_back(down ? "press" : "release"); }
  void caps_lock(bool on) override { inputs.push_back(on ? "caps on" : "caps off"); }
  void quit() override { inputs.push_back("quit"); }
  void no_display() override {}
};

class ScheduleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::reset_machine();
    pc::observe_input(&seen_);
  }
  // Detached before the fixture and its `seen_` are destroyed, or the machine would be left with a
  // pointer to a dead object.
  void TearDown() override { pc::observe_input(nullptr); }

  // check_script reads the stream through for the summary and rewinds it, so the schedule can then
  // read the same stream from its first line.
  void start(const std::string& text) {
    stream_.str(text);
    std::string error;
    ASSERT_TRUE(hosts::script::check_script(stream_, summary_, error)) << error;
    schedule_ = std::make_unique<ReplaySchedule>(stream_, summary_, [this](const ScriptEvent& e) {
      // Whatever is not a shot is noted as "other", so input sent to the host by mistake would
      // show up in `host_events_`.
      host_events_.push_back(e.kind == ScriptEvent::Kind::Shot ? "shot " + e.path : "other");
    });
  }

  Seen seen_;
  // Declared before `schedule_`, so that it outlives the schedule reading from it.
  std::istringstream stream_;
  hosts::script::ScriptSummary summary_;
  std::unique_ptr<ReplaySchedule> schedule_;
  std::vector<std::string> host_events_;
};

TEST_F(ScheduleTest, EventsFallDueWhenTheClockReachesThemAndNotBefore) {
  start("move 1 2\nwait 100\nmove 3 4\nwait 100\n");
  EXPECT_EQ(schedule_->next_due_ms(), 0u);
  // The result tells whether the end was passed, not whether anything was delivered: the move goes
  // out here and the answer is still false.
  EXPECT_FALSE(schedule_->take_due(0));
  EXPECT_EQ(seen_.inputs, (std::vector<std::string>{"move 1 2"}));
  EXPECT_EQ(schedule_->next_due_ms(), 100u);
  schedule_->take_due(99);
  EXPECT_EQ(seen_.inputs.size(), 1u);
  // The clock may jump past an event's time; the move due at 100 is delivered at 150.
  schedule_->take_due(150);
  EXPECT_EQ(seen_.inputs, (std::vector<std::string>{"move 1 2", "move 3 4"}));
  // Nothing left but the end, just past the script's 200 ms.
  EXPECT_EQ(schedule_->next_event_ms(), UINT64_MAX);
  EXPECT_EQ(schedule_->next_due_ms(), 201u);
}

TEST_F(ScheduleTest, TheEndIsReportedOnceWhenTheClockPassesIt) {
  start("wait 50\n");
  EXPECT_FALSE(schedule_->take_due(50));
  EXPECT_FALSE(schedule_->over(50));
  EXPECT_TRUE(schedule_->take_due(51));
  EXPECT_TRUE(schedule_->over(51));
  EXPECT_FALSE(schedule_->take_due(60));
  // Once passed, the end no longer makes work.
  EXPECT_EQ(schedule_->next_due_ms(), UINT64_MAX);
}

TEST_F(ScheduleTest, CloseAsksToQuitAndGivesTheProgramItsGrace) {
  start("wait 10\nclose\n");
  schedule_->take_due(10);
  EXPECT_EQ(seen_.inputs, (std::vector<std::string>{"quit"}));
  EXPECT_TRUE(pc::machine().quit_asked);
  // Both the close and the script's end lie at 10 ms. The grace is added to that, and its last
  // millisecond still belongs to the program.
  EXPECT_FALSE(schedule_->take_due(10 + ReplaySchedule::kQuitGraceMs));
  EXPECT_TRUE(schedule_->take_due(10 + ReplaySchedule::kQuitGraceMs + 1));
}

TEST_F(ScheduleTest, CapsLockAtTheStartHoldsAsTheDisplayOpensAndLaterOnesWait) {
  start("capslock on\nmove 5 5\ncapslock off\n");
  // The move ends the leading run of Caps Lock commands, so the second one waits for take_due
  // although its time is 0 too.
  schedule_->open_display();
  EXPECT_EQ(seen_.inputs, (std::vector<std::string>{"caps on"}));
  schedule_->take_due(0);
  EXPECT_EQ(seen_.inputs, (std::vector<std::string>{"caps on", "move 5 5", "caps off"}));
}

TEST_F(ScheduleTest, ShotsGoToTheHostAndInputToTheMachine) {
  start("click left\nshot a.png\n");
  // The click presses at 0 and releases at 30, and the shot falls at 60; one late call delivers
  // all three in order.
  schedule_->take_due(1000);
  EXPECT_EQ(seen_.inputs, (std::vector<std::string>{"down", "up"}));
  EXPECT_EQ(host_events_, (std::vector<std::string>{"shot a.png"}));
}

TEST_F(ScheduleTest, KeystrokesMayComeUntilTheLastIsTaken) {
  start("key a\nwait 100\nmove 1 1\n");
  EXPECT_TRUE(schedule_->keystroke_may_come());
  schedule_->take_due(10);
  EXPECT_FALSE(schedule_->keystroke_may_come());
}

TEST_F(ScheduleTest, ALineGoneBadSinceTheCheckStopsTheEventsAndIsNamed) {
  start("move 1 1\nwait 10\nmove 2 2\n");
  // The stream now reads another script than the one checked.
  stream_.str("move 1 1\nwait 10\nmvoe 2 2\n");
  // str() replaces the text but leaves the stream's state flags, so an end-of-file flag from
  // earlier reading has to be cleared.
  stream_.clear();
  // The summary is still that of the checked script. An empty callback will do because no line
  // here makes an event for the host.
  schedule_ = std::make_unique<ReplaySchedule>(stream_, summary_, nullptr);
  schedule_->take_due(100);
  EXPECT_EQ(seen_.inputs, (std::vector<std::string>{"move 1 1"}));
  EXPECT_NE(schedule_->error().find("line 3"), std::string::npos) << schedule_->error();
}

}  // namespace
