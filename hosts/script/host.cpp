/*
 * Plays a script against the machine's clock, holding one event read ahead. next_due_ms_ caches
 * the next time that needs work, so whatever changes the waiting event or the deadline must be
 * followed by plan_next_due(). catch_up() delivers what is due and then checks the deadline.
 */
#include "hosts/script/host.h"

#include <algorithm>
#include <utility>

#include "pc/input.h"
#include "pc/machine.h"
#include "hosts/screenshot.h"

namespace hosts::script {

ScriptHost::ScriptHost(std::unique_ptr<std::istream> script, const ScriptSummary& summary,
                       std::function<void()> on_script_end,
                       std::function<void(const std::string&)> on_failure)
    : script_(std::move(script)),
      reader_(*script_),
      summary_(summary),
      on_script_end_(std::move(on_script_end)),
      on_failure_(std::move(on_failure)),
      deadline_ms_(summary.end_ms) {
  // Comes after the callbacks are set, as a bad first line is reported from here.
  read_next_event();
  plan_next_due();
}

std::string ScriptHost::open_display() {
  if (summary_.no_display) return "the script asked for no display";
  // Caps Lock given before any other command is the keyboard's state as
  // the display opens, as a window finds it on the system.
  while (has_next_event_ && next_event_.kind == ScriptEvent::Kind::CapsLock &&
         next_event_.time_ms == 0) {
    take_next_event();
  }
  plan_next_due();
  return "";
}

void ScriptHost::catch_up() {
  const std::uint64_t now_ms = pc::clock_ms();
  while (has_next_event_ && next_event_.time_ms <= now_ms) take_next_event();
  // Checked after the events, because a `close` among them may have moved the deadline.
  if (!ended_ && now_ms > deadline_ms_) {
    ended_ = true;
    if (on_script_end_) on_script_end_();
  }
  plan_next_due();
}

void ScriptHost::plan_next_due() {
  next_due_ms_ = has_next_event_ ? next_event_.time_ms : UINT64_MAX;
  // One past the deadline, since only a later clock counts as overrun: a deadline of 6000 falls
  // due at 6001.
  if (!ended_) next_due_ms_ = std::min(next_due_ms_, deadline_ms_ + 1);
}

void ScriptHost::take_next_event() {
  const ScriptEvent event = std::move(next_event_);
  // Overwrites next_event_, hence the move above.
  read_next_event();
  ++events_taken_;
  deliver(event);
}

void ScriptHost::read_next_event() {
  has_next_event_ = reader_.next(next_event_);
  // The script's normal end also yields no event, so the error text tells the two apart.
  if (!has_next_event_ && !reader_.error().empty()) report(reader_.error());
}

void ScriptHost::deliver(const ScriptEvent& event) {
  if (deliver_input(event)) return;
  switch (event.kind) {
    case ScriptEvent::Kind::Shot: {
      const ShotOutcome shot = take_shot(pc::video_memory(), event.path, existing_shots_);
      const std::string line = "line " + std::to_string(event.line) + ": ";
      if (!shot.failure.empty()) report(line + shot.failure);
      if (!shot.notice.empty() && on_notice_) on_notice_(line + shot.notice);
      a_shot_differed_ = a_shot_differed_ || shot.differed;
      break;
    }
    case ScriptEvent::Kind::Close:
      pc::notify_quit();
      // Extends the deadline and never shortens it.
      deadline_ms_ = std::max<std::uint64_t>(deadline_ms_, event.time_ms + kQuitGraceMs);
      break;
    default:  // input, which deliver_input took
      break;
  }
}

void ScriptHost::report(const std::string& failure) {
  if (on_failure_) on_failure_(failure);
}

}  // namespace hosts::script
