#include "pc/dos.h"

#include <cstdint>
#include <cstring>

#include "pc/machine.h"
#include "pc/standard_streams.h"
#include "pc/waits.h"

namespace {

using pc::attached_host;
using pc::machine;

constexpr int kKeyboardInterrupt = 0x16;
constexpr int kMouseInterrupt = 0x33;

// Waits for a keystroke and takes it. False when none will ever come.
// Every service that may reach the host first looks whether a write of the
// printout has failed (pc::check_printout): the program prints, then calls
// the machine, so a failure is reported right after it.
bool take_keystroke(uint16_t& key_word) {
  pc::check_printout();
  pc::Machine& m = machine();
  while (!m.keyboard.take(key_word)) {
    if (!pc::await_keystroke()) return false;
  }
  m.typist.keystroke_taken(m.keyboard);
  return true;
}

bool keystroke_waiting(uint16_t& key_word) {
  pc::check_printout();
  pc::on_keyboard_check();
  return machine().keyboard.peek(key_word);
}

// The registers after a service: `in` as it was, for the service to write
// its results into. Copied only once the service's work is done, and not
// as one block: the program has usually just zeroed the block and stored
// the function number into AX, and a load that spans both stores cannot be
// forwarded from them, which stalls once per turn of a polling loop. The
// service reads its arguments from `in` one register at a time.
REGS& results(const REGS& in, REGS& out) {
  if (&out != &in) std::memcpy(&out, &in, sizeof(REGS));
  return out;
}

// Every service of the keyboard tells the typist that the program reads
// it, before the service takes any input.
void reads_keyboard() { machine().typist.program_reads_keyboard(); }

// Interrupt 16h takes its function number in AH.
void keyboard_interrupt(const REGS& in, REGS& out) {
  reads_keyboard();
  uint16_t key_word = 0;
  switch (in.h.ah) {
    case 0x00: {
      const uint16_t ax = take_keystroke(key_word) ? key_word : 0;
      results(in, out).x.ax = ax;
      break;
    }
    case 0x01:
      if (keystroke_waiting(key_word)) {
        REGS& regs = results(in, out);
        regs.x.ax = key_word;
        regs.x.flags &= static_cast<unsigned short>(~kZeroFlag);
      } else {
        results(in, out).x.flags |= kZeroFlag;
      }
      break;
    case 0x02:
      results(in, out).h.al = machine().keyboard.shift_flags();
      break;
    default:
      results(in, out);
      break;
  }
}

// Interrupt 33h takes its function number in AX; int86 serves function
// 03h itself.
void mouse_interrupt(const REGS& in, REGS& out) {
  pc::MouseDriver& mouse = machine().mouse;
  switch (in.x.ax) {
    case 0x00: {
      const uint16_t buttons = mouse.reset();
      REGS& regs = results(in, out);
      regs.x.bx = buttons;
      regs.x.ax = 0xFFFF;
      break;
    }
    case 0x01:
      mouse.show();
      results(in, out);
      break;
    case 0x02:
      mouse.hide();
      results(in, out);
      break;
    case 0x0B: {
      int16_t horizontal = 0;
      int16_t vertical = 0;
      mouse.read_motion(horizontal, vertical);
      REGS& regs = results(in, out);
      regs.x.cx = static_cast<unsigned short>(horizontal);
      regs.x.dx = static_cast<unsigned short>(vertical);
      break;
    }
    case 0x1A:
      mouse.set_sensitivity(in.x.bx, in.x.cx, in.x.dx);
      results(in, out);
      break;
    default:
      results(in, out);
      break;
  }
}

}  // namespace

void pc::serve_interrupt(int interrupt_number, const REGS& in, REGS& out) {
  if (interrupt_number == kKeyboardInterrupt) {
    keyboard_interrupt(in, out);
  } else if (interrupt_number == kMouseInterrupt) {
    mouse_interrupt(in, out);
  } else {
    results(in, out);
  }
}

unsigned _bios_keybrd(unsigned command) {
  reads_keyboard();
  uint16_t key_word = 0;
  switch (command) {
    case _KEYBRD_READ:
      return take_keystroke(key_word) ? key_word : 0;
    case _KEYBRD_READY:
      if (!keystroke_waiting(key_word)) return 0;
      return key_word == 0 ? 0xFFFF : key_word;
    case _KEYBRD_SHIFTSTATUS:
      return machine().keyboard.shift_flags();
    default:
      return 0;
  }
}

void delay(unsigned milliseconds) {
  pc::check_printout();
  pc::run_delay(milliseconds);
}

unsigned delay_until_keystroke(unsigned steps, unsigned step_ms) {
  reads_keyboard();
  pc::check_printout();
  return pc::run_delays_until_keystroke(steps, step_ms);
}

int kbhit(void) {
  reads_keyboard();
  uint16_t key_word = 0;
  return keystroke_waiting(key_word) ? 1 : 0;
}

int getch(void) {
  reads_keyboard();
  pc::Machine& m = machine();
  if (m.pending_extended_scan_code >= 0) {
    const int scan_code = m.pending_extended_scan_code;
    m.pending_extended_scan_code = -1;
    return scan_code;
  }
  if (!m.display_open && attached_host().has_console()) {
    pc::check_printout();
    const int c = attached_host().read_console_char();
    return c < 0 ? 0 : c;
  }
  uint16_t key_word = 0;
  if (!take_keystroke(key_word)) return 0;
  const int ascii = key_word & 0xFF;
  const int scan_code = key_word >> 8;
  if (ascii == 0 && scan_code != 0) m.pending_extended_scan_code = scan_code;
  return ascii;
}

void* farmalloc(unsigned long nbytes) { return machine().heap.allocate(nbytes); }

void farfree(void* block) { machine().heap.release(block); }
