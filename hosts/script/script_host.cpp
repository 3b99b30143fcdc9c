/*
 * Runs a program against a list of timed events and a clock that moves only when the program reads
 * the mouse, delays or waits for a key. Those calls go through advance_to, which delivers the
 * events that have come due, in order, and then checks the deadline. Next_event_ marks how far the
 * script has been played, and a close event may push the deadline back.
 */
#include "hosts/script/script_host.h"

#include <algorithm>
#include <utility>

#include "pc/input.h"
#include "pc/machine.h"
#include "hosts/screenshot.h"

namespace pc {

ScriptHost::ScriptHost(Script script, std::function<void()> on_script_end,
                       std::function<void(const std::string&)> on_shot_failed)
    : script_(std::move(script)),
      on_script_end_(std::move(on_script_end)),
      on_shot_failed_(std::move(on_shot_failed)),
      deadline_ms_(script_.end_ms) {}

std::string ScriptHost::open_display() {
  if (script_.no_display) return "the script asked for no display";
  return "";
}

void ScriptHost::poll(PollKind kind) {
  // Other polls leave the clock alone but still deliver events due at the present time, such as
  // those at 0.
  advance_to(kind == PollKind::MouseRead ? clock_ms_ + 1 : clock_ms_);
}

void ScriptHost::delay(unsigned milliseconds) { advance_to(clock_ms_ + milliseconds); }

bool ScriptHost::wait_for_keystroke() {
  advance_to(clock_ms_);
  uint16_t key_word = 0;
  while (!machine().keyboard.peek(key_word)) {
    // Asked before the clock moves, so a wait that cannot succeed does not run the script to its
    // deadline.
    if (!keystroke_can_come()) return false;
    advance_to(clock_ms_ + 1);
  }
  return true;
}

int ScriptHost::read_console_char() {
  uint16_t key_word = 0;
  if (!wait_for_keystroke() || !machine().keyboard.take(key_word)) return -1;
  // The low byte is the character: 0x1E61 gives 0x61, "a". It is never negative, so -1 stays
  // distinct.
  return key_word & 0xFF;
}

void ScriptHost::advance_to(unsigned long time_ms) {
  while (next_event_ < script_.events.size() &&
         script_.events[next_event_].time_ms <= time_ms) {
    const ScriptEvent& event = script_.events[next_event_++];
    // The clock stops at each event's own time: with a delay of 100 from 10 and an event at 50, it
    // reads 50 during delivery and 110 afterwards.
    clock_ms_ = std::max(clock_ms_, event.time_ms);
    deliver(event);
  }
  clock_ms_ = std::max(clock_ms_, time_ms);
  // Checked after delivery, so a close in this step extends the deadline first. Reaching the
  // deadline exactly is still in time. The flag is set before the call so that the callback runs
  // once.
  if (!ended_ && clock_ms_ > deadline_ms_) {
    ended_ = true;
    if (on_script_end_) on_script_end_();
  }
}

void ScriptHost::deliver(const ScriptEvent& event) {
  switch (event.kind) {
    case ScriptEvent::Kind::Move:
      notify_pointer_moved(event.x, event.y);
      break;
    case ScriptEvent::Kind::Button:
      notify_button_changed(event.button, event.down);
      break;
    case ScriptEvent::Kind::Key:
    case ScriptEvent::Kind::Shift:
      notify_key(event.code, event.down);
      break;
    case ScriptEvent::Kind::CapsLock:
      notify_caps_lock(event.down);
      break;
    case ScriptEvent::Kind::Shot: {
      const std::string failure = write_screenshot(machine().video, event.path);
      if (!failure.empty() && on_shot_failed_) {
        on_shot_failed_("line " + std::to_string(event.line) + ": " + failure);
      }
      break;
    }
    case ScriptEvent::Kind::Close:
      notify_quit();
      // A close at 500 that ends the script moves the deadline from 500 to 1500; a later deadline
      // is kept.
      deadline_ms_ = std::max(deadline_ms_, event.time_ms + kQuitGraceMs);
      break;
  }
}

bool ScriptHost::keystroke_can_come() const {
  return std::any_of(script_.events.begin() + static_cast<std::ptrdiff_t>(next_event_),
                     script_.events.end(), [](const ScriptEvent& event) {
                       return (event.kind == ScriptEvent::Kind::Key && event.down) ||
                              event.kind == ScriptEvent::Kind::Close;
                     });
}

}  // namespace pc
