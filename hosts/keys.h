// Keys by position: SDL's scancodes (USB usage codes, independent of the
// keyboard layout) to the PC's set-1 scan codes of a US keyboard.
#pragma once

#include <SDL_scancode.h>

#include <optional>

#include "pc/bios_keyboard.h"

namespace pc {

// The PC scan code of the key at that position; none for keys the PC
// keyboard lacks (and for Caps Lock, whose state the host follows from the
// system instead of toggling it per press). Keys that the PC sends with an
// E0 prefix (the grey cursor block, keypad Enter and keypad slash, right
// Ctrl and right Alt) give the code of the key they duplicate, which is
// what the BIOS reports for them through interrupt 16h function 00h.
std::optional<ScanCode> scan_code_for(SDL_Scancode key);

}  // namespace pc
