// When a replay's events fall due: the one schedule that the replay
// runner's host and the page's replay both keep. The script's events come
// in order from its reader; each falls due when the program's clock
// reaches its time. Input goes to the machine (pc/input.h) as it falls
// due, a `close` asks the program to quit and gives it a grace to end in,
// and shots and checks, which each host carries out its own way, go to
// the host. Caps Lock given before any other command is the keyboard's
// state as the display opens, as a window finds it on the system.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <string>

#include "hosts/script/script.h"

namespace hosts::script {

// How a replay ends, in the runner and the page alike (besides the
// program's own status).
constexpr int kStatusBadScript = 2;
constexpr int kStatusScriptEnded = 3;
constexpr int kStatusPictureDiffers = 4;

class ReplaySchedule {
 public:
  // After `close` the program has this much of the clock to end, even when
  // `close` is the script's last command.
  static constexpr std::uint64_t kQuitGraceMs = 1000;

  // `script` was read through by check_script, which found `summary`, and
  // stands at its start again. Shots and checks go to `host_event` as
  // they fall due.
  ReplaySchedule(std::istream& script, const ScriptSummary& summary,
                 std::function<void(const ScriptEvent&)> host_event);
  ReplaySchedule(const ReplaySchedule&) = delete;
  ReplaySchedule& operator=(const ReplaySchedule&) = delete;

  // The display opens: the Caps Lock states at the script's start hold.
  void open_display();
  // Delivers every event due by `now_ms`. True the first time the clock
  // is found past the script's end (and the grace a `close` gave).
  bool take_due(std::uint64_t now_ms);
  // The program has ended: the checks still to come see its last picture,
  // and go to the host; the rest, which no program takes, are dropped.
  void program_ended();
  // Before this reading of the clock nothing falls due: the next event,
  // or, until it has been passed, the moment just past the end.
  std::uint64_t next_due_ms() const { return next_due_ms_; }
  // When the next event falls due; UINT64_MAX when none is left.
  std::uint64_t next_event_ms() const { return has_next_ ? next_.time_ms : UINT64_MAX; }
  // Whether the clock has passed the end.
  bool over(std::uint64_t now_ms) const { return now_ms > deadline_ms_; }
  // Empty, or the line that went bad since the script was checked; no
  // event comes after it.
  const std::string& error() const { return reader_.error(); }
  // Constant time: the summary counted the events up to the last
  // keystroke (or `close`).
  bool keystroke_may_come() const { return events_taken_ < summary_.events_to_last_keystroke; }
  const ScriptSummary& summary() const { return summary_; }

 private:
  void take_next();
  void read_next();
  void plan_next_due();

  ScriptReader reader_;
  ScriptSummary summary_;
  std::function<void(const ScriptEvent&)> host_event_;
  ScriptEvent next_;
  bool has_next_ = false;
  std::uint64_t events_taken_ = 0;
  std::uint64_t deadline_ms_ = 0;  // the clock may not pass this
  bool ended_ = false;
  std::uint64_t next_due_ms_ = 0;
};

}  // namespace hosts::script
