/*
 * Plays a script's events against a clock, holding one event read ahead of its time. Taking an
 * event moves it out, reads its successor, then passes it to the machine, the quit request or the
 * host. Each step ends by working out again when the next thing falls due.
 */
#include "hosts/script/schedule.h"

#include <algorithm>
#include <utility>

#include "pc/input.h"

namespace hosts::script {

ReplaySchedule::ReplaySchedule(std::istream& script, const ScriptSummary& summary,
                               std::function<void(const ScriptEvent&)> host_event)
    : reader_(script),
      summary_(summary),
      host_event_(std::move(host_event)),
      deadline_ms_(summary.end_ms) {
  read_next();
  plan_next_due();
}

void ReplaySchedule::open_display() {
  while (has_next_ && next_.kind == ScriptEvent::Kind::CapsLock && next_.time_ms == 0) {
    take_next();
  }
  plan_next_due();
}

bool ReplaySchedule::take_due(std::uint64_t now_ms) {
  while (has_next_ && next_.time_ms <= now_ms) take_next();
  const bool ends_now = !ended_ && now_ms > deadline_ms_;
  ended_ = ended_ || ends_now;
  plan_next_due();
  return ends_now;
}

void ReplaySchedule::program_ended() {
  while (has_next_) {
    const ScriptEvent event = std::move(next_);
    read_next();
    if (event.kind == ScriptEvent::Kind::Check && host_event_) host_event_(event);
  }
  plan_next_due();
}

void ReplaySchedule::take_next() {
  const ScriptEvent event = std::move(next_);
  read_next();
  ++events_taken_;
  if (deliver_input(event)) return;
  if (event.kind == ScriptEvent::Kind::Close) {
    pc::notify_quit();
    // A close at 5000 ms in a script that ends there moves the deadline to 6000; a later script
    // end stands.
    deadline_ms_ = std::max(deadline_ms_, event.time_ms + kQuitGraceMs);
  } else if (host_event_) {
    host_event_(event);
  }
}

void ReplaySchedule::read_next() { has_next_ = reader_.next(next_); }

void ReplaySchedule::plan_next_due() {
  next_due_ms_ = next_event_ms();
  // The deadline itself still belongs to the run, so the end shows one millisecond after it.
  if (!ended_) next_due_ms_ = std::min(next_due_ms_, deadline_ms_ + 1);
}

}  // namespace hosts::script
