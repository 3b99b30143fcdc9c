// The replay script: text, one command a line, turned into a timeline of
// input events on the virtual clock.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "pc/bios_keyboard.h"
#include "pc/mouse_driver.h"

namespace pc {

struct ScriptEvent {
  enum class Kind { Move, Button, Key, Shift, CapsLock, Shot, Close };
  Kind kind = Kind::Move;
  unsigned long time_ms = 0;  // when the clock reaches this, it happens
  int x = 0, y = 0;                           // Move
  MouseButton button = MouseButton::Left;     // Button
  ScanCode code = ScanCode::Esc;              // Key, Shift (which Shift)
  bool down = false;                          // Button, Key, Shift, CapsLock
  std::string path;                           // Shot
  int line = 0;                               // the script line it came from
};

struct Script {
  std::vector<ScriptEvent> events;  // in order of time, then of the script
  unsigned long end_ms = 0;         // the clock when the last command is over
  bool no_display = false;
};

// Reads a whole script. On a bad line returns false with a message that
// names the line number.
bool parse_script(std::istream& in, Script& script, std::string& error);

}  // namespace pc
