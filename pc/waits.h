// The program's clock and every wait, once for every host. The program
// polls without pause; these rules keep that from burning a core and make
// the clock count the same way whichever host runs it, which is what lets
// a session recorded in one host replay exactly in another:
//
// - The clock (Machine::clock_ms) moves 1 ms per mouse read, the asked
//   time per delay, 1 ms per look while getch waits for a key; a keyboard
//   check leaves it.
// - Input is taken (Host::take_input) only at a call of the program whose
//   clock reading no earlier call reached, after the clock has moved on for
//   the call: that is the reading a recording stamps and a replay delivers at.
// - The picture is shown (Host::present) when it or the pointer changed,
//   before new input is handed over, so the frame that answers an input goes
//   out at once and the pointer is never shown where the program has not
//   read it; a keyboard check with a keystroke waiting shows nothing, since
//   the program is about to take it and draw its answer.
// - The typist (pc/typist.h) goes on at each taking of input, after the
//   host's; a mouse read tells it the program no longer reads the keyboard.
// - The machine blocks (Host::wait) only when the program reads the mouse
//   with nothing waiting for it and nothing new to show, sleeps through a
//   delay until its end, and through the editor's half-blink until a
//   keystroke or the wait's end; never once the user asked to quit.
#pragma once

#include "pc/machine.h"

namespace pc {

// Whether the pointer differs from where the host last showed it; compared
// only when the driver has counted a change since it was last found there,
// and when it is found there again, the count is noted.
inline bool pointer_moved(Machine& m) {
  const MouseDriver& mouse = m.mouse;
  if (mouse.pointer_changes() == m.calls.pointer_changes_seen) return false;
  const PointerPlace& shown = m.calls.shown_pointer;
  if (mouse.pointer_visible() != shown.visible ||
      (shown.visible && (mouse.pointer_x() != shown.x || mouse.pointer_y() != shown.y))) {
    return true;
  }
  m.calls.pointer_changes_seen = mouse.pointer_changes();
  return false;
}

// Whether the picture or the pointer differs from what the host last
// showed.
inline bool picture_stale(Machine& m) {
  if (!m.display_open) return false;
  return m.video.changed() || pointer_moved(m);
}

// A mouse read at the clock's present reading with nothing to show, no
// input due and nothing to type: what the program reads is what it read
// before, and the host need not be asked.
inline bool mouse_read_is_idle(Machine& m) {
  return m.clock_ms < m.calls.input_due_ms && !m.typist.has_work() && !picture_stale(m);
}

// A mouse read that is not idle, once the clock has moved for it. Never
// inlined, so that an idle read is a few loads and comparisons that need
// no registers saved.
[[gnu::noinline]] void mouse_read_with_work();

// Interrupt 33h function 03h is about to read the mouse. Inline, since a
// polling loop reads it without pause, and idle on almost every read.
inline void on_mouse_read() {
  Machine& m = machine();
  ++m.clock_ms;
  if (!mouse_read_is_idle(m)) {
    mouse_read_with_work();
    return;
  }
  // With nothing to type, this only notes that the program has stopped
  // reading the keyboard.
  m.typist.program_reads_mouse();
}

// The program asks whether a keystroke is waiting.
void on_keyboard_check();
// The program waits `milliseconds` of its clock; input keeps arriving.
void run_delay(unsigned milliseconds);
// Up to `steps` delays of `step_ms` each with a look at the keyboard after
// each, ending after the first at whose end a keystroke is waiting. Returns
// how many delays found none, 0 to `steps`; the clock passes as for the
// delays taken, one more than that when a keystroke ended the wait.
unsigned run_delays_until_keystroke(unsigned steps, unsigned step_ms);
// getch's wait: until the BIOS buffer holds a keystroke, 1 ms of the clock
// per look. False when none can come.
bool await_keystroke();

}  // namespace pc
