/*
 * Advances the replay when the program looks for input and an event has fallen due. take_input
 * calls catch_up, the schedule delivers the due events, and shots and checks come back through
 * carry_out to be settled against the machine's current picture. Failures leave through the
 * callback given to the constructor, while a differing shot or check sets a flag that stays set
 * for the caller to ask about.
 */
#include "hosts/script/host.h"

#include <utility>

#include "pc/machine.h"
#include "hosts/picture_fingerprint.h"
#include "hosts/screenshot.h"

namespace hosts::script {

ScriptHost::ScriptHost(std::unique_ptr<std::istream> script, const ScriptSummary& summary,
                       std::function<void()> on_script_end,
                       std::function<void(const std::string&)> on_failure)
    : script_(std::move(script)),
      schedule_(*script_, summary, [this](const ScriptEvent& event) { carry_out(event); }),
      on_script_end_(std::move(on_script_end)),
      on_failure_(std::move(on_failure)) {
  report_bad_line();
}

std::string ScriptHost::open_display() {
  if (schedule_.summary().no_display) return "the script asked for no display";
  schedule_.open_display();
  return "";
}

void ScriptHost::catch_up() {
  const bool ended = schedule_.take_due(pc::clock_ms());
  // Comes before on_script_end_ because in the replay runner both callbacks end the process: a bad
  // line must give status 2, not 3.
  report_bad_line();
  if (ended && on_script_end_) on_script_end_();
}

void ScriptHost::check(const ScriptEvent& event) {
  const std::uint64_t fingerprint = picture_fingerprint(pc::video_memory());
  if (checks_ == Checks::Pin) {
    pinned_[event.line] = fingerprint;
    return;
  }
  // One differing check ends the comparing, so last_held_ keeps the last place that matched before
  // it.
  if (a_check_differed_) return;
  const CheckPlace here{event.line, event.time_ms};
  if (fingerprint == event.fingerprint) {
    last_held_ = here;
    return;
  }
  a_check_differed_ = true;
  if (on_check_differs_) on_check_differs_(here, last_held_);
}

void ScriptHost::carry_out(const ScriptEvent& event) {
  if (event.kind == ScriptEvent::Kind::Check) check(event);
  if (event.kind != ScriptEvent::Kind::Shot) return;
  const ShotOutcome shot = take_shot(pc::video_memory(), event.path, existing_shots_);
  const std::string line = "line " + std::to_string(event.line) + ": ";
  if (!shot.failure.empty()) report(line + shot.failure);
  if (!shot.notice.empty() && on_notice_) on_notice_(line + shot.notice);
  a_shot_differed_ = a_shot_differed_ || shot.differed;
}

void ScriptHost::report_bad_line() {
  if (schedule_.error().empty() || reported_bad_line_) return;
  reported_bad_line_ = true;
  report(schedule_.error());
}

void ScriptHost::report(const std::string& failure) {
  if (on_failure_) on_failure_(failure);
}

}  // namespace hosts::script
