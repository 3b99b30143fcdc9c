/*
 * Each command becomes at most one call of interrupt 33h. The command decides which registers are
 * loaded into the input set and which results are copied from the separate output set through the
 * caller's pointers. No state is kept between calls, so the caller holds the position and buttons.
 */
#include "gfx/toolkit/graph7m.h"

#include <cstdint>

#include "pc/dos.h"

namespace {

// Driver function numbers of interrupt 33h; each command is its function.
constexpr int kReset = 0x00;
constexpr int kShowPointer = 0x01;
constexpr int kHidePointer = 0x02;
constexpr int kPositionAndButtons = 0x03;
constexpr int kMotionCounters = 0x0B;
constexpr int kSensitivity = 0x1A;

constexpr int kMouseInterrupt = 0x33;

// Register words are unsigned, so the value passes through a signed 16-bit type before it widens:
// 0xFFFF comes back as -1, not 65535. Leftward or upward motion counts need this.
int as_signed(unsigned short word) { return static_cast<int16_t>(word); }

}  // namespace

int Squeeze_Mouse(int command, int* x, int* y, int* buttons) {
  REGS inregs{};  // fields a function does not use stay 0
  REGS outregs{};
  switch (command) {
    case kReset:
      inregs.x.ax = kReset;
      int86(kMouseInterrupt, &inregs, &outregs);
      *buttons = as_signed(outregs.x.bx);
      return as_signed(outregs.x.ax);
    case kShowPointer:
    case kHidePointer:
      inregs.x.ax = static_cast<unsigned short>(command);
      int86(kMouseInterrupt, &inregs, &outregs);
      return 1;
    case kPositionAndButtons:
      inregs.x.ax = kPositionAndButtons;
      int86(kMouseInterrupt, &inregs, &outregs);
      *x = as_signed(outregs.x.cx);
      *y = as_signed(outregs.x.dx);
      *buttons = as_signed(outregs.x.bx);
      return 1;
    case kMotionCounters:
      inregs.x.ax = kMotionCounters;
      int86(kMouseInterrupt, &inregs, &outregs);
      *x = as_signed(outregs.x.cx);
      *y = as_signed(outregs.x.dx);
      return 1;
    // Here the three pointers are inputs: their values are read, cut to 16 bits, and nothing is
    // written back.
    case kSensitivity:
      inregs.x.ax = kSensitivity;
      inregs.x.bx = static_cast<unsigned short>(*x);
      inregs.x.cx = static_cast<unsigned short>(*y);
      inregs.x.dx = static_cast<unsigned short>(*buttons);
      int86(kMouseInterrupt, &inregs, &outregs);
      return 1;
    default:
      return 0;
  }
}
