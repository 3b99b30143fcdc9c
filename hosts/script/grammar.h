// The replay script's grammar: what each line says, as one table of
// commands (hosts/script/grammar.cpp), each with its arguments' form, how
// they are read and a line of help.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pc/bios_keyboard.h"
#include "pc/mouse_driver.h"

namespace hosts::script {

// One line's command as written.
struct ScriptCommand {
  enum class Kind {
    Wait, Move, Button, Click, Key, KeyChange, Type, Shift, CapsLock, Shot, Check, Close,
    NoDisplay
  };
  Kind kind = Kind::Wait;
  unsigned long ms = 0;                    // Wait
  int x = 0, y = 0;                        // Move
  pc::MouseButton button = pc::MouseButton::Left;  // Button, Click
  pc::ScanCode code = pc::ScanCode::Esc;           // Key, KeyChange, Shift (which Shift)
  std::optional<pc::ScanCode> shift;           // Key: the Shift held around it
  bool down = false;                       // Button, KeyChange, Shift, CapsLock
  std::string_view text;                   // Type: what to type; Shot: the file
  std::uint64_t fingerprint = 0;           // Check: the picture's (hosts/picture_fingerprint.h)
};

// Turns one line, without its line end, into its command: none for a blank
// line or a comment. The command's text points into `line`. Returns an
// empty string when the line is good, else what is wrong with it (without
// the line number).
std::string parse_line(std::string_view line, std::optional<ScriptCommand>& command);

// The commands, one a line, each with its arguments and what it does, in
// the order of the table: "  wait MS    let MS milliseconds ...".
std::string commands_help();

}  // namespace hosts::script
