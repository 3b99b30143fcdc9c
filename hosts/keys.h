// Keys by position, shared by the hosts: the USB usage code of a key (the
// number SDL's scancodes use) and its name in the web's KeyboardEvent.code,
// both independent of the keyboard layout, to the PC's set-1 scan code of
// the key in that place on a US keyboard.
#pragma once

#include <optional>
#include <string_view>

#include "pc/bios_keyboard.h"

namespace hosts {

// The PC scan code of the key at that position; none for keys the PC
// keyboard lacks (and for Caps Lock, whose state a host follows from the
// system instead of toggling it per press). Keys that the PC sends with an
// E0 prefix (the grey cursor block, keypad Enter and keypad slash, right
// Ctrl and right Alt) give the code of the key they duplicate, which is
// what the BIOS reports for them through interrupt 16h function 00h.
std::optional<pc::ScanCode> scan_code_for_usb_usage(int usage);
std::optional<pc::ScanCode> scan_code_for_web_code(std::string_view code);

}  // namespace hosts
