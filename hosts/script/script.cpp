/*
 * Turns script lines into timed events on demand. A small queue is drained first; when it is empty
 * the reader goes on with the text being typed, and after that it reads another line. Commands
 * stamp their events with the running clock and then move it on, which keeps the events in order
 * of time. check_script makes a whole pass with the same reader, gathers the summary and rewinds
 * the stream for the replay.
 */
#include "hosts/script/script.h"

#include "pc/input.h"
#include "pc/typed_text.h"

namespace hosts::script {

namespace {

// A click takes this twice: at clock 100 the press falls at 100, the release at 130, and the next
// command starts at 160.
constexpr unsigned long kClickHalfMs = 30;
constexpr unsigned long kKeyWaitMs = 50;

}  // namespace

bool brings_keystroke(const ScriptEvent& event) {
  return (event.kind == ScriptEvent::Kind::Key && event.down) ||
         event.kind == ScriptEvent::Kind::Close;
}

bool deliver_input(const ScriptEvent& event) {
  switch (event.kind) {
    case ScriptEvent::Kind::Move:
      pc::notify_pointer_moved(event.x, event.y);
      return true;
    case ScriptEvent::Kind::Button:
      pc::notify_button_changed(event.button, event.down);
      return true;
    case ScriptEvent::Kind::Key:
    // A Shift reaches the machine as a key does; its own kind keeps brings_keystroke from counting
    // it.
    case ScriptEvent::Kind::Shift:
      pc::notify_key(event.code, event.down);
      return true;
    case ScriptEvent::Kind::CapsLock:
      pc::notify_caps_lock(event.down);
      return true;
    case ScriptEvent::Kind::Shot:
    case ScriptEvent::Kind::Check:
    case ScriptEvent::Kind::Close:
      return false;
  }
  return false;
}

bool ScriptReader::next(ScriptEvent& event) {
  // Goes round until something is queued, since a wait, nodisplay or a line without a command adds
  // no event.
  while (pending_count_ == 0) {
    // An error is final: further calls return false without reading on.
    if (!error_.empty()) return false;
    if (typed_next_ < typed_.size()) {
      const pc::Stroke stroke = typed_[typed_next_++];
      if (!add_keystroke(stroke.code, stroke.shifted
                                          ? std::optional<pc::ScanCode>(pc::ScanCode::LeftShift)
                                          : std::nullopt)) {
        return false;
      }
      continue;
    }
    if (!typing_.empty()) {
      // The line's check has made sure that every character is typed.
      typed_.clear();
      typed_next_ = 0;
      pc::add_character_strokes(pc::take_code_point(typing_), typed_);
      continue;
    }
    if (!take_line()) return false;
  }
  event = std::move(pending_[pending_first_++]);
  --pending_count_;
  return true;
}

// Reads one line, without its line end, into `line_`; false at the end of
// the stream or when the line, or the script up to its end, is too long
// (then with the error set).
bool ScriptReader::read_line() {
  in_.getline(line_buffer_.data(), static_cast<std::streamsize>(line_buffer_.size()));
  const std::size_t taken = static_cast<std::size_t>(in_.gcount());
  // An empty line still counts one byte, its line end, so nothing taken at the end of the stream
  // means that no line is left.
  if (taken == 0 && in_.eof()) return false;
  ++line_number_;
  // Without the end of the stream, only a line end or a line that fills the
  // buffer stops the reading; the line end is taken but not stored.
  if (in_.fail() && !in_.eof()) {
    return fail("longer than " + std::to_string(kLongestLineBytes) + " bytes");
  }
  const bool cut = in_.eof();
  if (cut) cut_line_ = line_number_;
  // The count includes the line end, which is not stored: "wait 5" with its line end takes 7 bytes
  // and leaves 6. A cut line has nothing to subtract.
  line_ = std::string_view(line_buffer_.data(), cut ? taken : taken - 1);
  script_bytes_ += taken;
  if (script_bytes_ > kLongestScriptBytes) {
    return fail("the script is longer than " + std::to_string(kLongestScriptBytes) +
                " bytes (1 GiB)");
  }
  return true;
}

// Reads the next line and runs its command; false at the end of the script
// or at a bad line.
bool ScriptReader::take_line() {
  if (!read_line()) return false;
  std::optional<ScriptCommand> command;
  const std::string message = parse_line(line_, command);
  if (!message.empty()) return fail(message);
  // Such a line leaves had_command_ alone, so nodisplay may still follow it.
  if (!command) return true;
  const bool first = !had_command_;
  had_command_ = true;
  if (command->kind == ScriptCommand::Kind::NoDisplay) {
    if (!first) return fail("nodisplay must be the first command");
    no_display_ = true;
    return true;
  }
  return run(*command);
}

bool ScriptReader::fail(const std::string& message) {
  error_ = "line " + std::to_string(line_number_) + ": " + message;
  // A click can fail after its press is queued; emptying the queue keeps that half from being
  // given.
  pending_count_ = 0;
  return false;
}

bool ScriptReader::run(const ScriptCommand& command) {
  using Kind = ScriptCommand::Kind;
  switch (command.kind) {
    case Kind::Wait:
      return pass_time(command.ms);
    case Kind::Move: {
      ScriptEvent& event = add(ScriptEvent::Kind::Move);
      event.x = command.x;
      event.y = command.y;
      return true;
    }
    case Kind::Button:
    case Kind::Click: {
      const bool click = command.kind == Kind::Click;
      ScriptEvent& press = add(ScriptEvent::Kind::Button);
      press.button = command.button;
      press.down = click || command.down;
      if (!click) return true;
      if (!pass_time(kClickHalfMs)) return false;
      // A fresh event has `down` false, which makes this one the release.
      add(ScriptEvent::Kind::Button).button = command.button;
      return pass_time(kClickHalfMs);
    }
    case Kind::Key:
      return add_keystroke(command.code, command.shift);
    case Kind::Type:
      // This is a view into the line buffer, which the next read overwrites, so next() must use up
      // the text before it takes another line.
      typing_ = command.text;
      return true;
    case Kind::Shift: {
      // Remembered so that later keystrokes neither press this Shift again nor release it while
      // the script holds it.
      held(command.code) = command.down;
      ScriptEvent& event = add(ScriptEvent::Kind::Shift);
      event.code = command.code;
      event.down = command.down;
      return true;
    }
    case Kind::KeyChange: {
      ScriptEvent& event = add(ScriptEvent::Kind::Key);
      event.code = command.code;
      event.down = command.down;
      return true;
    }
    case Kind::CapsLock:
      add(ScriptEvent::Kind::CapsLock).down = command.down;
      return true;
    case Kind::Shot:
      add(ScriptEvent::Kind::Shot).path = std::string(command.text);
      return true;
    case Kind::Check:
      add(ScriptEvent::Kind::Check).fingerprint = command.fingerprint;
      return true;
    case Kind::Close:
      add(ScriptEvent::Kind::Close);
      return true;
    case Kind::NoDisplay:
      break;
  }
  return true;
}

bool ScriptReader::pass_time(std::uint64_t ms) {
  // Comparing with the time left, rather than adding first, keeps a huge wait from wrapping the
  // sum. It relies on the clock never being past the limit.
  if (ms > kLongestScriptMs - clock_ms_) {
    return fail("the script's clock would run past " + std::to_string(kLongestScriptMs) +
                " ms (" + std::to_string(kLongestScriptMs / kDayMs) + " days)");
  }
  clock_ms_ += ms;
  return true;
}

// A key pressed and released, then the wait after it. A Shift asked for is
// held from before the key until the wait is over, unless the script holds
// it already.
bool ScriptReader::add_keystroke(pc::ScanCode code, std::optional<pc::ScanCode> shift) {
  const bool press_shift = shift && !held(*shift);
  if (press_shift) {
    ScriptEvent& event = add(ScriptEvent::Kind::Shift);
    event.code = *shift;
    event.down = true;
  }
  ScriptEvent& press = add(ScriptEvent::Kind::Key);
  press.code = code;
  press.down = true;
  add(ScriptEvent::Kind::Key).code = code;
  // The clock moves before the Shift is released: at clock 200 the Shift and both key events fall
  // at 200, the Shift's release at 250, where the next character starts.
  if (!pass_time(kKeyWaitMs)) return false;
  if (press_shift) add(ScriptEvent::Kind::Shift).code = *shift;
  return true;
}

// Only a command given in full makes events.
ScriptEvent& ScriptReader::add(ScriptEvent::Kind kind) {
  // Starting again at the front of an empty queue leaves room for the four events a command may
  // make.
  if (pending_count_ == 0) pending_first_ = 0;
  ScriptEvent& event = pending_[pending_first_ + pending_count_++];
  event = ScriptEvent{};
  event.kind = kind;
  event.time_ms = clock_ms_;
  event.line = line_number_;
  return event;
}

bool& ScriptReader::held(pc::ScanCode shift) {
  return shift == pc::ScanCode::LeftShift ? left_shift_held_ : right_shift_held_;
}

bool check_script(std::istream& in, ScriptSummary& summary, std::string& error,
                  const ShotCheck& check_shot) {
  summary = ScriptSummary{};
  ScriptReader reader(in);
  ScriptEvent event;
  std::uint64_t events = 0;
  while (reader.next(event)) {
    ++events;
    // The count so far is overwritten at each keystroke, so the last one stands: key down, key up,
    // shot leaves 1.
    if (brings_keystroke(event)) summary.events_to_last_keystroke = events;
    summary.has_checks = summary.has_checks || event.kind == ScriptEvent::Kind::Check;
    if (event.kind == ScriptEvent::Kind::Shot && check_shot) {
      const std::string refusal = check_shot(event.path);
      if (!refusal.empty()) {
        error = "line " + std::to_string(event.line) + ": " + refusal;
        return false;
      }
    }
  }
  // The loop ends the same way at the script's end and at a bad line; the error alone tells them
  // apart.
  error = reader.error();
  if (!error.empty()) return false;
  summary.end_ms = reader.clock_ms();
  summary.no_display = reader.no_display();
  summary.cut_line = reader.cut_line();
  // Reading to the end leaves the stream's fail state set, and seekg would then refuse to move.
  in.clear();
  if (!in.seekg(0)) {
    error = "the script cannot be read again from its start";
    return false;
  }
  return true;
}

}  // namespace hosts::script
