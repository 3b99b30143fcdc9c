// The run-time services a DOS program of the period expects, under their old
// names: software interrupts with register blocks, the BIOS keyboard call,
// console input, timing and the far heap. They are served by the emulated
// machine (pc/machine.h) and whichever host runs it.
#pragma once

#include <cstddef>

#include "pc/machine.h"
#include "pc/standard_streams.h"
#include "pc/waits.h"

// Register block for int86. The word view and the byte view share storage,
// little-endian, as on the 8086: h.al is the low byte of x.ax.
struct WORDREGS {
  unsigned short ax, bx, cx, dx, si, di, cflag, flags;
};
struct BYTEREGS {
  unsigned char al, ah, bl, bh, cl, ch, dl, dh;
};
union REGS {
  WORDREGS x;
  BYTEREGS h;
};

// Bits of REGS::x.flags as the processor sets them.
constexpr unsigned short kCarryFlag = 0x0001;
constexpr unsigned short kZeroFlag = 0x0040;

namespace pc {

// The machine's side of int86 (pc/dos.cpp) but for the mouse read: the
// interrupts and functions that int86 does not serve inline.
void serve_interrupt(int interrupt_number, const REGS& in, REGS& out);

}  // namespace pc

// Issues software interrupt `interrupt_number` with the registers of `in` and
// stores the registers after it in `out` (which may be `in`). Returns AX
// after the interrupt as the period's 16-bit int, so 0xFFFF comes back as
// -1. The machine serves 16h (BIOS keyboard, function in AH) and 33h (mouse
// driver, function in AX); any other interrupt or function changes no
// register and returns AX unchanged.
// The mouse read (33h, function 03h), which a polling loop makes on every
// turn, is served inline: seen whole by its caller, the register blocks
// the caller fills and reads back can stay in registers.
inline int int86(int interrupt_number, REGS* in, REGS* out) {
  constexpr int kMouseInterrupt = 0x33;
  constexpr unsigned short kReadMouse = 0x03;
  if (interrupt_number == kMouseInterrupt && in->x.ax == kReadMouse) {
    pc::check_printout();
    pc::on_mouse_read();
    pc::Machine& m = pc::machine();
    const pc::MouseDriver::Status& status = m.mouse.read_status(m.clock_ms);
    if (out != in) *out = *in;
    out->x.bx = status.buttons;
    out->x.cx = static_cast<unsigned short>(status.x);
    out->x.dx = static_cast<unsigned short>(status.y);
  } else {
    pc::serve_interrupt(interrupt_number, *in, *out);
  }
  return static_cast<short>(out->x.ax);
}

// Commands of _bios_keybrd: the interrupt 16h function numbers.
constexpr unsigned _KEYBRD_READ = 0;
constexpr unsigned _KEYBRD_READY = 1;
constexpr unsigned _KEYBRD_SHIFTSTATUS = 2;

// The BIOS keyboard call. _KEYBRD_READ waits for and removes the next
// keystroke and returns its key word (scan code high, ASCII low).
// _KEYBRD_READY returns 0 when no keystroke is waiting, otherwise the waiting
// key word, or 0xFFFF when that key word is itself 0, so that a waiting
// keystroke never reads as none; it removes nothing. _KEYBRD_SHIFTSTATUS
// returns the shift flags in the low byte. Other commands return 0.
unsigned _bios_keybrd(unsigned command);

// Waits `milliseconds` of the machine's clock. Input keeps arriving meanwhile.
void delay(unsigned milliseconds);

// Up to `steps` delays of `step_ms` milliseconds with a look at the
// keyboard after each, as one wait: it ends after the first delay at whose
// end a keystroke is waiting (which stays waiting). Returns how many delays
// found no keystroke waiting, 0 to `steps`; the clock passes as for the
// delays taken, one more than that when a keystroke ended the wait. A host
// on real time need not wake for each delay.
unsigned delay_until_keystroke(unsigned steps, unsigned step_ms);

// Non-zero when a keystroke is waiting in the BIOS buffer; removes nothing.
int kbhit(void);

// Takes the next keystroke without echo, waiting for one, and returns its
// ASCII code. A key without one (a function or cursor key) returns 0 and its
// scan code on the next call. Without a display the console supplies the
// key; when no key can come (no standard input, or its end, or a script with
// no keys left) it returns 0 at once.
int getch(void);

// The far heap. Null when the heap cannot give the block.
void* farmalloc(unsigned long nbytes);
void farfree(void* block);
