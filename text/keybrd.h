// Keyboard access through the BIOS keyboard services (interrupt 16h). No
// read ever waits: when no keystroke is waiting, the reads return 0 at once.
#pragma once

#include <cstdint>

// Takes the next keystroke from the BIOS buffer and returns its scan code
// (set 1); 0 when none was waiting. A keystroke whose scan code is 0 is
// taken as well and reads the same as none.
uint8_t Get_Scan_Code(void);

// Takes the next keystroke from the BIOS buffer and returns its ASCII code,
// 0 for a key without one; 0 when none was waiting.
uint8_t Get_Ascii_Key(void);

// The current shift flags AND `mask`: the selected bits themselves, not a
// truth value (right Shift 1, left Shift 2, Caps Lock 64). Only the low byte
// carries flags.
uint16_t Get_Control_Keys(uint16_t mask);
