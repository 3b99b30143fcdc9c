// The mouse driver calls: one command number, one call of interrupt 33h.
#pragma once

// Issues driver function `command` (0 reset, 1 show, 2 hide, 3 position and
// buttons, 11 motion counters, 26 sensitivity) and moves the registers it
// uses through the pointers, which may be null where the command uses
// none. Returns AX for command 0 (−1 when a driver is installed) and 1 for
// the others; any other command issues nothing, touches no pointer and
// returns 0.
int Squeeze_Mouse(int command, int* x, int* y, int* buttons);
