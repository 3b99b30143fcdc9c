// The replay script's events: its commands (hosts/script/grammar.h) read a
// line at a time and turned into input events on the virtual clock as they
// are needed, so that memory stays small whatever the script's length.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/script/grammar.h"
#include "hosts/script_format.h"
#include "pc/bios_keyboard.h"
#include "pc/mouse_driver.h"
#include "pc/typed_text.h"

namespace hosts::script {

struct ScriptEvent {
  enum class Kind { Move, Button, Key, Shift, CapsLock, Shot, Check, Close };
  Kind kind = Kind::Move;
  std::uint64_t time_ms = 0;               // when the clock reaches this, it happens
  int x = 0, y = 0;                        // Move
  pc::MouseButton button = pc::MouseButton::Left;  // Button
  pc::ScanCode code = pc::ScanCode::Esc;           // Key, Shift (which Shift)
  bool down = false;                       // Button, Key, Shift, CapsLock
  std::string path;                        // Shot
  std::uint64_t fingerprint = 0;           // Check
  // The script line it came from. Lines are counted in 64 bits, and a
  // line takes at least a byte, so the count cannot wrap.
  std::uint64_t line = 0;
};

// Whether the event puts a keystroke in the keyboard's buffer, or asks the
// program to end (which a program waiting for a key also sees).
bool brings_keystroke(const ScriptEvent& event);

// Hands a move, a button, a key or a Caps Lock state to the machine
// (pc/input.h) and returns true; false for a shot, a check or a close,
// which are the host's to carry out.
bool deliver_input(const ScriptEvent& event);

// Reads a script from a stream and gives its events one at a time, in order
// of time and then of the script. It holds the line being read and the
// events of one command, and allocates nothing more as it goes.
class ScriptReader {
 public:
  explicit ScriptReader(std::istream& in) : in_(in), line_buffer_(kLongestLineBytes + 1) {}
  // The views of the line being read point into the reader's own buffer.
  ScriptReader(const ScriptReader&) = delete;
  ScriptReader& operator=(const ScriptReader&) = delete;

  // The next event; false at the end of the script, or at a bad line, which
  // `error()` then names.
  bool next(ScriptEvent& event);
  // Empty, or what is wrong and on which line: "line 3: ...".
  const std::string& error() const { return error_; }
  // The clock as far as the script has been read: once `next` has returned
  // false without an error, the clock when the last command is over.
  std::uint64_t clock_ms() const { return clock_ms_; }
  // Whether the first command was `nodisplay`.
  bool no_display() const { return no_display_; }
  // The number of the last line read when it had no line end, which only a
  // file that was cut short ends with; else 0.
  std::uint64_t cut_line() const { return cut_line_; }

 private:
  bool read_line();
  bool take_line();
  bool fail(const std::string& message);
  bool run(const ScriptCommand& command);
  bool pass_time(std::uint64_t ms);
  bool add_keystroke(pc::ScanCode code, std::optional<pc::ScanCode> shift);
  ScriptEvent& add(ScriptEvent::Kind kind);
  bool& held(pc::ScanCode shift);

  // A keystroke with its Shift makes the most events of one command.
  static constexpr std::size_t kMostEventsOfACommand = 4;

  std::istream& in_;
  // The line being read: at most kLongestLineBytes, and room to find one
  // more.
  std::vector<char> line_buffer_;
  std::string_view line_;
  // The events of the last command not yet given, from the first.
  std::array<ScriptEvent, kMostEventsOfACommand> pending_;
  std::size_t pending_first_ = 0;
  std::size_t pending_count_ = 0;
  // What is left to type of a `type` command's text, in the line, and the
  // keystrokes of its character being typed (a folded one may take two).
  // The next line is read only once both are used up.
  std::string_view typing_;
  std::vector<pc::Stroke> typed_;
  std::size_t typed_next_ = 0;
  std::uint64_t line_number_ = 0;
  std::uint64_t cut_line_ = 0;
  std::uint64_t script_bytes_ = 0;  // read so far, line ends included
  std::uint64_t clock_ms_ = 0;
  std::string error_;
  bool had_command_ = false;
  bool no_display_ = false;
  bool left_shift_held_ = false;
  bool right_shift_held_ = false;
};

// What the runner needs to know of a whole script before it starts.
struct ScriptSummary {
  std::uint64_t end_ms = 0;  // the clock when the last command is over
  bool no_display = false;
  // The last line's number when it has no line end (the file was cut), else 0.
  std::uint64_t cut_line = 0;
  // How many events there are up to the last that brings a keystroke
  // (counting from 1); 0 when none does.
  std::uint64_t events_to_last_keystroke = 0;
  bool has_checks = false;
};

// Asked of every `shot` file name while the script is checked: an empty
// string when the file may be written, else why not.
using ShotCheck = std::function<std::string(const std::string& name)>;

// Reads a whole script once, keeping only its summary, then rewinds the
// stream so that its events can be read again. On a bad line, or a shot
// that `check_shot` refuses, returns false with a message that names the
// line.
bool check_script(std::istream& in, ScriptSummary& summary, std::string& error,
                  const ShotCheck& check_shot = {});

}  // namespace hosts::script
