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

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "hosts/script/schedule.h"
#include "hosts/script/script.h"
#include "hosts/web/host.h"

namespace hosts::web {

class PageReplay : public ReplayedInput {
 public:
  // Reads `recording` through once, as the replay runner checks a script.
  // A bad one gives null, with the runner's message in `error`.
  static std::unique_ptr<PageReplay> read(const std::string& recording, std::string& error);

  bool no_display() const override { return summary_.no_display; }
  // Events fall due by the runner's schedule (hosts/script/schedule.h).
  void display_opens() override { schedule_->open_display(); }
  // Keeps to the pace, then delivers the events that have fallen due.
  // False once the recording has ended while the program still runs, or
  // at a line that went bad since it was read through, which `error` then
  // names.
  bool take_input() override;
  const std::string& error() const override { return schedule_->error(); }
  int end_status() const override {
    return error().empty() ? script::kStatusScriptEnded : script::kStatusBadScript;
  }
  bool keystroke_may_come() const override { return schedule_->keystroke_may_come(); }
  bool rushing() const override { return speed_ == 0 || rush_active_; }
  // Held to a pace, the replay looks at the page's time at every reading;
  // rushing, it is asked only where something falls due or the rush ends,
  // so an idle stretch passes as fast as the machine reads the mouse.
  std::uint64_t input_due_ms() const override {
    if (!rushing()) return 0;
    return rush_active_ ? std::min(schedule_->next_due_ms(), rush_until_ms_)
                        : schedule_->next_due_ms();
  }

 private:
  explicit PageReplay(const std::string& recording);
  void keep_pace();
  // Yields to the page and takes its controls: the speed, a rush asked
  // for, and the pause, held here while it lasts and nothing is to be
  // reached.
  void yield_to_page(double wait_ms, bool whole_picture);


  std::istringstream stream_;
  script::ScriptSummary summary_;
  // Made once the recording has been read through.
  std::unique_ptr<script::ReplaySchedule> schedule_;
  // The pace: the clock reading and the page's time it was held to last,
  // and the speed then (0 as fast as it goes).
  std::uint64_t anchor_clock_ms_ = 0;
  double anchor_page_ms_ = 0;
  bool paced_ = false;
  double speed_ = 1;
  double last_yield_ms_ = 0;
  unsigned readings_since_look_ = 0;
  // Until the clock reaches this the replay goes as fast as it goes (a
  // step to the next input, a jump ahead), then as before.
  std::uint64_t rush_until_ms_ = 0;
  bool rush_active_ = false;
  bool rush_arrived_ = false;  // the clock has just reached it
};

}  // namespace hosts::web
