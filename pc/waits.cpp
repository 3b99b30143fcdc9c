#include "pc/waits.h"

#include <cstdint>

#include "pc/machine.h"

namespace pc {

namespace {

bool keystroke_waiting() {
  uint16_t key_word = 0;
  return machine().keyboard.peek(key_word);
}

void present(Machine& m) {
  const PointerPlace pointer = pointer_place();
  const std::uint64_t pointer_changes = m.mouse.pointer_changes();
  if (!attached_host().present(m.video, pointer)) return;
  m.video.mark_shown();
  ++m.pictures_shown;
  m.calls.shown_pointer = pointer;
  m.calls.pointer_changes_seen = pointer_changes;
}

inline void present_if_stale() {
  Machine& m = machine();
  if (picture_stale(m)) present(m);
}

// A call of the program at the clock's present reading.
inline void begin_call() {
  Machine& m = machine();
  m.calls.taking_input = !m.calls.any || m.clock_ms != m.calls.last_ms;
  m.calls.any = true;
  m.calls.last_ms = m.clock_ms;
}

// True when the host handed over any input, or the typist typed. The
// typist goes on after the host's input, with the picture shown first as
// before any input, at the same readings of the clock at which a replay
// delivers what it typed.
inline bool take_input() {
  Machine& m = machine();
  if (!m.calls.taking_input) return false;
  const std::uint64_t before = m.inputs_taken;
  if (m.observer != nullptr) m.observer->taking_input(m.video, m.pictures_shown);
  Host& host = attached_host();
  host.take_input();
  m.calls.input_due_ms = host.input_due_ms();
  if (m.typist.has_work()) {
    present_if_stale();
    m.typist.go_on(m.keyboard, observed_key_line());
  }
  return m.inputs_taken != before;
}

// Blocks until input, a quit request or `deadline_ms`; false when the
// host cannot wait, or the user asked to quit.
bool wait_for_input(double deadline_ms) {
  Machine& m = machine();
  if (m.quit_asked || m.calls.host_cannot_wait) return false;
  present_if_stale();
  if (attached_host().wait(deadline_ms)) return true;
  m.calls.host_cannot_wait = true;
  return false;
}

}  // namespace

void mouse_read_with_work() {
  Machine& m = machine();
  // Leaving out what was still to type may leave the read idle after all.
  m.typist.program_reads_mouse();
  if (mouse_read_is_idle(m)) return;
  present_if_stale();
  begin_call();
  if (take_input() || m.mouse.input_pending() || m.calls.host_cannot_wait) return;
  while (wait_for_input(Host::kNoDeadline)) {
    if (take_input() || m.mouse.input_pending()) return;
  }
}

void on_keyboard_check() {
  if (!keystroke_waiting()) present_if_stale();
  begin_call();
  take_input();
}

void run_delay(unsigned milliseconds) {
  Machine& m = machine();
  Host& host = attached_host();
  const double end_ms = host.now_ms() + milliseconds;
  m.clock_ms += milliseconds;
  present_if_stale();
  begin_call();
  take_input();
  while (host.now_ms() < end_ms) {
    if (!wait_for_input(end_ms)) return;
    take_input();
  }
}

// On a host whose time is the program's clock each turn takes one delay;
// on real time a turn sleeps until input or the wait's end and counts the
// delays that time reached (the one under way included), so input lands in
// the delay it arrived in, as in a replay of it.
unsigned run_delays_until_keystroke(unsigned steps, unsigned step_ms) {
  if (steps == 0) return 0;
  Machine& m = machine();
  Host& host = attached_host();
  const double start_ms = host.now_ms();
  const double end_ms = start_ms + static_cast<double>(steps) * step_ms;
  unsigned taken = 0;
  // The first turn is at the start's reading of the time.
  for (double now_ms = start_ms;; now_ms = host.now_ms()) {
    unsigned reached = steps;
    if (now_ms < end_ms && step_ms > 0) {
      reached = static_cast<unsigned>((now_ms - start_ms) / step_ms) + 1;
      if (reached > steps) reached = steps;
    }
    if (reached > taken) {
      m.clock_ms += std::uint64_t{step_ms} * (reached - taken);
      taken = reached;
      begin_call();
    }
    take_input();
    if (keystroke_waiting()) return taken - 1;
    if (taken == steps && now_ms >= end_ms) return steps;
    wait_for_input(end_ms);
  }
}

bool await_keystroke() {
  Machine& m = machine();
  Host& host = attached_host();
  present_if_stale();
  begin_call();
  for (;;) {
    take_input();
    if (keystroke_waiting()) return true;
    if (!host.keystroke_may_come()) return false;
    wait_for_input(Host::kNoDeadline);
    ++m.clock_ms;
    begin_call();
  }
}

}  // namespace pc
