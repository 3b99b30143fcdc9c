/*
 * Runs up to `steps` delays, advancing the clock before each, then polls and peeks, so the
 * keystroke found stays waiting.
 */
#include "pc/host.h"

#include <cstdint>

#include "pc/machine.h"

namespace pc {

unsigned Host::delay_until_keystroke(unsigned steps, unsigned step_ms) {
  uint16_t key_word = 0;
  for (unsigned taken = 1; taken <= steps; ++taken) {
    machine().clock_ms += step_ms;
    delay(step_ms);
    poll(PollKind::KeyboardCheck);
    if (machine().keyboard.peek(key_word)) return taken;
  }
  return steps;
}

}  // namespace pc
