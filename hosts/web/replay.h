// A recording replayed in the page. The replay runner's own script reader
// (hosts/script/script.h) gives the recording's input events, and each
// reaches the machine when the program's clock reaches its time, as in
// veldrin-replay, so the program draws and prints as it did when it was
// recorded. As in the runner, the host cannot wait and the clock moves
// only with the program; here it is held to the recording's pace instead
// of running flat out: when the clock runs ahead of the wall clock times
// the visitor's chosen speed, the replay yields to the browser until the
// wall clock has caught up. Time the recorded program spent waiting for
// input took no clock, so it takes none here either.
#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "hosts/script/script.h"
#include "hosts/web/host.h"

namespace hosts::web {

class PageReplay : public ReplayedInput {
 public:
  // After `close` the program has this much of the clock to end, as the
  // replay runner gives it.
  static constexpr std::uint64_t kQuitGraceMs = 1000;

  // Reads `recording` through once, as the replay runner checks a script.
  // A bad one gives null, with the runner's message in `error`.
  static std::unique_ptr<PageReplay> read(const std::string& recording, std::string& error);

  bool no_display() const override { return summary_.no_display; }
  // The year of the recording's year line, 0 when it has none.
  int year() const { return summary_.year; }
  // Caps Lock given before any other command is the keyboard's state as
  // the display opens, as in the runner.
  void display_opens() override;
  // Keeps to the pace, then delivers the events that have fallen due.
  // False once the recording has ended while the program still runs, or
  // at a line that went bad since it was read through, which `error` then
  // names.
  bool take_input() override;
  const std::string& error() const override { return error_; }
  bool keystroke_may_come() const override {
    return events_taken_ < summary_.events_to_last_keystroke;
  }

 private:
  explicit PageReplay(const std::string& recording);
  void keep_pace();
  void take_next_event();
  void read_next_event();
  void deliver(const script::ScriptEvent& event);

  std::istringstream stream_;
  script::ScriptReader reader_;
  script::ScriptSummary summary_;
  script::ScriptEvent next_event_;
  bool has_next_event_ = false;
  std::uint64_t events_taken_ = 0;
  std::uint64_t deadline_ms_ = 0;  // the clock may not pass this
  std::string error_;
  // The pace: the clock reading and the page's time it was held to last,
  // and the speed then (0 as fast as it goes).
  std::uint64_t anchor_clock_ms_ = 0;
  double anchor_page_ms_ = 0;
  bool paced_ = false;
  double speed_ = 1;
  double last_yield_ms_ = 0;
  unsigned readings_since_look_ = 0;
};

}  // namespace hosts::web
