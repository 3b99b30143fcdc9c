#include "hosts/script/script.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

#include "hosts/key_names.h"
#include "hosts/quoted.h"
#include "pc/video_memory.h"

namespace hosts::script {

namespace {

constexpr unsigned long kClickHalfMs = 30;
constexpr unsigned long kKeyWaitMs = 50;

// One key on the US layout, and whether Shift is needed for it.
struct Keystroke {
  pc::ScanCode code;
  bool shifted;
};

// The characters of the keys that type one on a US layout: unshifted, then
// the same keys shifted, position by position.
constexpr const char* kPlainCharacters = "`1234567890-=qwertyuiop[]\\asdfghjkl;'zxcvbnm,./";
constexpr const char* kShiftedCharacters = "~!@#$%^&*()_+QWERTYUIOP{}|ASDFGHJKL:\"ZXCVBNM<>?";

std::optional<Keystroke> keystroke_for_character(char c) {
  if (c == ' ') return Keystroke{pc::ScanCode::Space, false};
  if (c == '\t') return Keystroke{pc::ScanCode::Tab, false};
  if (c == '\0') return std::nullopt;
  // A character key's name is its unshifted character.
  if (std::strchr(kPlainCharacters, c)) {
    return Keystroke{*scan_code_for_key_name(std::string_view(&c, 1)), false};
  }
  if (const char* at = std::strchr(kShiftedCharacters, c)) {
    const char plain = kPlainCharacters[at - kShiftedCharacters];
    return Keystroke{*scan_code_for_key_name(std::string_view(&plain, 1)), true};
  }
  return std::nullopt;
}

bool is_shift(pc::ScanCode code) { return code == pc::ScanCode::LeftShift || code == pc::ScanCode::RightShift; }

// A Shift key by its key name ("lshift", "rshift").
std::optional<pc::ScanCode> shift_by_name(std::string_view name) {
  const std::optional<pc::ScanCode> code = scan_code_for_key_name(name);
  if (code && is_shift(*code)) return code;
  return std::nullopt;
}

std::optional<pc::MouseButton> button_by_name(std::string_view name) {
  if (name == "left") return pc::MouseButton::Left;
  if (name == "right") return pc::MouseButton::Right;
  if (name == "middle") return pc::MouseButton::Middle;
  return std::nullopt;
}

// A whole number of at most nine digits.
std::optional<unsigned long> number(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  unsigned long value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + static_cast<unsigned long>(c - '0');
  }
  return value;
}

// The words of `text` between blanks (spaces and tabs), as views into it.
std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = text.find_first_not_of(" \t");
  while (at != std::string_view::npos) {
    const std::size_t end = std::min(text.find_first_of(" \t", at), text.size());
    words.push_back(text.substr(at, end - at));
    at = text.find_first_not_of(" \t", end);
  }
  return words;
}

std::string usage(const char* form) { return std::string("usage: ") + form; }

// The command of a line whose command word is `name` and whose words (the
// command word first) are `words`; `comment_in_word` tells whether a `#`
// started the comment inside a word rather than after a blank.
std::string parse_command(std::string_view name, const std::vector<std::string_view>& words,
                          bool comment_in_word, std::optional<ScriptCommand>& command) {
  using Kind = ScriptCommand::Kind;
  const std::size_t arguments = words.size() - 1;
  ScriptCommand parsed;

  if (name == "wait") {
    if (arguments != 1) return usage("wait MS");
    const std::optional<unsigned long> ms = number(words[1]);
    if (!ms || *ms > kLongestWaitMs) {
      return quoted(std::string(words[1])) + " is not a number of milliseconds";
    }
    parsed.kind = Kind::Wait;
    parsed.ms = *ms;
  } else if (name == "move") {
    if (arguments != 2) return usage("move X Y");
    const std::optional<unsigned long> x = number(words[1]);
    const std::optional<unsigned long> y = number(words[2]);
    if (!x || !y || *x >= pc::VideoMemory::kWidth || *y >= pc::VideoMemory::kHeight) {
      return quoted(std::string(words[1]) + " " + std::string(words[2])) +
             " is not a point of the 640x480 screen";
    }
    parsed.kind = Kind::Move;
    parsed.x = static_cast<int>(*x);
    parsed.y = static_cast<int>(*y);
  } else if (name == "down" || name == "up" || name == "click") {
    if (arguments != 1) return usage("down|up|click left|right|middle");
    const std::optional<pc::MouseButton> button = button_by_name(words[1]);
    if (!button) return quoted(std::string(words[1])) + " is not a button (left, right, middle)";
    parsed.kind = name == "click" ? Kind::Click : Kind::Button;
    parsed.button = *button;
    parsed.down = name == "down";
  } else if (name == "key") {
    if (arguments != 1) return usage("key NAME");
    std::string key_name(words[1]);
    const std::size_t plus = key_name.find('+');
    if (plus != std::string::npos && plus + 1 < key_name.size()) {
      const std::string prefix = key_name.substr(0, plus);
      parsed.shift = prefix == "shift" ? pc::ScanCode::LeftShift : shift_by_name(prefix);
      if (!parsed.shift) return quoted(prefix) + " is not a Shift key (shift, lshift, rshift)";
      key_name = key_name.substr(plus + 1);
    }
    const std::optional<pc::ScanCode> code = scan_code_for_key_name(key_name);
    if (!code) return quoted(key_name) + " is not a key name";
    parsed.kind = Kind::Key;
    parsed.code = *code;
  } else if (name == "hold") {
    if (arguments != 1) return usage("hold lshift|rshift");
    const std::optional<pc::ScanCode> shift = shift_by_name(words[1]);
    if (!shift) return quoted(std::string(words[1])) + " is not a Shift key (lshift, rshift)";
    parsed.kind = Kind::Shift;
    parsed.code = *shift;
    parsed.down = true;
  } else if (name == "press" || name == "release") {
    // A key going down (again while it is held, as the typematic keyboard
    // repeats it) or up, with no wait of its own; a Shift as `hold` holds it.
    if (arguments != 1) return usage(name == "press" ? "press NAME" : "release NAME");
    const std::optional<pc::ScanCode> code = scan_code_for_key_name(words[1]);
    if (!code) return quoted(std::string(words[1])) + " is not a key name";
    parsed.kind = is_shift(*code) ? Kind::Shift : Kind::KeyChange;
    parsed.code = *code;
    parsed.down = name == "press";
  } else if (name == "capslock") {
    if (arguments != 1 || (words[1] != "on" && words[1] != "off")) {
      return usage("capslock on|off");
    }
    parsed.kind = Kind::CapsLock;
    parsed.down = words[1] == "on";
  } else if (name == "shot") {
    if (comment_in_word) return "a file name cannot hold \"#\", which starts a comment";
    if (arguments != 1) return usage("shot FILE (a file name without blanks)");
    parsed.kind = Kind::Shot;
    parsed.text = words[1];
  } else if (name == "close") {
    if (arguments != 0) return usage("close");
    parsed.kind = Kind::Close;
  } else if (name == "nodisplay") {
    if (arguments != 0) return usage("nodisplay");
    parsed.kind = Kind::NoDisplay;
  } else {
    return "unknown command " + quoted(std::string(name));
  }
  command = std::move(parsed);
  return "";
}

}  // namespace

std::string parse_line(const std::string& line, std::optional<ScriptCommand>& command) {
  command.reset();
  const std::size_t end = !line.empty() && line.back() == '\r' ? line.size() - 1 : line.size();
  const std::size_t start = line.find_first_not_of(" \t");
  if (start >= end || line[start] == '#') return "";
  const std::size_t word_end = std::min(line.find_first_of(" \t", start), end);
  const std::string_view name = std::string_view(line).substr(start, word_end - start);
  if (name == "type") {
    // The text is the rest of the line as it stands, so it may hold a #
    // and blanks of its own.
    if (word_end + 1 >= end) return usage("type TEXT");
    for (std::size_t i = word_end + 1; i < end; ++i) {
      if (!keystroke_for_character(line[i])) {
        return "cannot type the character with code " +
               std::to_string(static_cast<unsigned char>(line[i])) + " on a US keyboard";
      }
    }
    command.emplace();
    command->kind = ScriptCommand::Kind::Type;
    command->text = std::string_view(line).substr(word_end + 1, end - word_end - 1);
    return "";
  }
  const std::string_view text = std::string_view(line).substr(0, end);
  const std::size_t comment = text.find('#');
  const bool comment_in_word =
      comment != std::string::npos && text[comment - 1] != ' ' && text[comment - 1] != '\t';
  return parse_command(name, words_of(text.substr(start, comment - start)), comment_in_word,
                       command);
}

bool brings_keystroke(const ScriptEvent& event) {
  return (event.kind == ScriptEvent::Kind::Key && event.down) ||
         event.kind == ScriptEvent::Kind::Close;
}

bool ScriptReader::next(ScriptEvent& event) {
  while (pending_count_ == 0) {
    if (!error_.empty()) return false;
    if (!typing_.empty()) {
      const std::optional<Keystroke> keystroke = keystroke_for_character(typing_.front());
      typing_.remove_prefix(1);
      if (!add_keystroke(keystroke->code, keystroke->shifted
                                              ? std::optional<pc::ScanCode>(pc::ScanCode::LeftShift)
                                              : std::nullopt)) {
        return false;
      }
      continue;
    }
    if (!take_line()) return false;
  }
  event = std::move(pending_[pending_first_++]);
  --pending_count_;
  return true;
}

// Reads one line without its line end; false at the end of the stream or
// when the line is too long (then with the error set).
bool ScriptReader::read_line(std::string& text) {
  text.clear();
  std::streambuf* buffer = in_.rdbuf();
  using Traits = std::streambuf::traits_type;
  Traits::int_type c = buffer->sbumpc();
  if (Traits::eq_int_type(c, Traits::eof())) return false;
  ++line_number_;
  while (!Traits::eq_int_type(c, Traits::eof()) && Traits::to_char_type(c) != '\n') {
    if (text.size() == kLongestLineBytes) {
      return fail("longer than " + std::to_string(kLongestLineBytes) + " bytes");
    }
    text += Traits::to_char_type(c);
    c = buffer->sbumpc();
  }
  return true;
}

// Reads the next line and runs its command; false at the end of the script
// or at a bad line.
bool ScriptReader::take_line() {
  if (!read_line(line_text_)) return false;
  std::optional<ScriptCommand> command;
  const std::string message = parse_line(line_text_, command);
  if (!message.empty()) return fail(message);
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
      add(ScriptEvent::Kind::Button).button = command.button;
      return pass_time(kClickHalfMs);
    }
    case Kind::Key:
      return add_keystroke(command.code, command.shift);
    case Kind::Type:
      typing_ = command.text;
      return true;
    case Kind::Shift: {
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
    case Kind::Close:
      add(ScriptEvent::Kind::Close);
      return true;
    case Kind::NoDisplay:
      break;
  }
  return true;
}

bool ScriptReader::pass_time(std::uint64_t ms) {
  if (ms > kLongestScriptMs - clock_ms_) {
    return fail("the script's clock would run past " + std::to_string(kLongestScriptMs) +
                " ms (1000 days)");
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
  if (!pass_time(kKeyWaitMs)) return false;
  if (press_shift) add(ScriptEvent::Kind::Shift).code = *shift;
  return true;
}

// Only a command given in full makes events.
ScriptEvent& ScriptReader::add(ScriptEvent::Kind kind) {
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

bool check_script(std::istream& in, ScriptSummary& summary, std::string& error) {
  summary = ScriptSummary{};
  ScriptReader reader(in);
  ScriptEvent event;
  std::uint64_t events = 0;
  while (reader.next(event)) {
    ++events;
    if (brings_keystroke(event)) summary.events_to_last_keystroke = events;
  }
  error = reader.error();
  if (!error.empty()) return false;
  summary.end_ms = reader.clock_ms();
  summary.no_display = reader.no_display();
  in.clear();
  if (!in.seekg(0)) {
    error = "the script cannot be read again from its start";
    return false;
  }
  return true;
}

}  // namespace hosts::script
