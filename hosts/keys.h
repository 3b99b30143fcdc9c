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

// Keys typed by character: whether the key at this position brings text
// of its own, which the machine types, so that the key itself goes no
// further: the keypad's digits and point while Num Lock is on (the PC's
// key in their place is a cursor key, which would move beside the text).
bool brings_own_text_by_usb_usage(int usage, bool num_lock);
bool brings_own_text_by_web_code(std::string_view code, bool num_lock);

// A key pressed with the modifiers held, as a host sees it.
struct KeyChord {
  bool types_v = false;  // the key types v (or V) on the user's layout
  bool insert = false;   // the Insert key
  bool shift = false;
  bool ctrl = false;     // Ctrl, or on the page also Meta (Command)
  bool alt = false;
};

// The paste keys, which a host keeps for itself and answers with the
// clipboard's text: Ctrl with the key that types v on the user's layout,
// wherever it is, or Shift+Insert without Ctrl; neither with Alt.
bool is_paste_key(const KeyChord& chord);

}  // namespace hosts
