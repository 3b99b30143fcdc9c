// The names the replay script gives keys, shared by the script's reader and
// the window's recorder: a character key by its unshifted character on a US
// layout ("a", "1", "/"), every other key by a word ("enter", "f5",
// "lshift", "keypad5").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pc/bios_keyboard.h"

namespace hosts {

std::optional<pc::ScanCode> scan_code_for_key_name(std::string_view name);
// Every scan code a host sends has a name; none for a number that is no
// key of the PC keyboard.
std::optional<std::string> key_name_for_scan_code(pc::ScanCode code);

}  // namespace hosts
