#include "hosts/script/script.h"

#include <cctype>
#include <cstring>
#include <optional>
#include <sstream>

#include "pc/video_memory.h"

namespace pc {

namespace {

constexpr unsigned long kClickHalfMs = 30;
constexpr unsigned long kKeyWaitMs = 50;
// A single wait longer than a day of the clock is taken for a typing slip.
constexpr unsigned long kLongestWaitMs = 86400000;

// One key on the US layout, and whether Shift is needed for it.
struct Keystroke {
  ScanCode code;
  bool shifted;
};

// The keys that type a character: unshifted characters, then the same keys
// shifted, position by position.
constexpr const char* kPlainCharacters = "`1234567890-=qwertyuiop[]\\asdfghjkl;'zxcvbnm,./";
constexpr const char* kShiftedCharacters = "~!@#$%^&*()_+QWERTYUIOP{}|ASDFGHJKL:\"ZXCVBNM<>?";
constexpr ScanCode kCharacterKeys[] = {
    ScanCode::Grave,     ScanCode::Digit1,     ScanCode::Digit2,      ScanCode::Digit3,
    ScanCode::Digit4,    ScanCode::Digit5,     ScanCode::Digit6,      ScanCode::Digit7,
    ScanCode::Digit8,    ScanCode::Digit9,     ScanCode::Digit0,      ScanCode::Minus,
    ScanCode::Equals,    ScanCode::Q,          ScanCode::W,           ScanCode::E,
    ScanCode::R,         ScanCode::T,          ScanCode::Y,           ScanCode::U,
    ScanCode::I,         ScanCode::O,          ScanCode::P,           ScanCode::LeftBracket,
    ScanCode::RightBracket, ScanCode::Backslash, ScanCode::A,          ScanCode::S,
    ScanCode::D,         ScanCode::F,          ScanCode::G,           ScanCode::H,
    ScanCode::J,         ScanCode::K,          ScanCode::L,           ScanCode::Semicolon,
    ScanCode::Apostrophe, ScanCode::Z,         ScanCode::X,           ScanCode::C,
    ScanCode::V,         ScanCode::B,          ScanCode::N,           ScanCode::M,
    ScanCode::Comma,     ScanCode::Period,     ScanCode::Slash,
};
static_assert(sizeof kCharacterKeys / sizeof kCharacterKeys[0] == 47,
              "one scan code for each character key");

std::optional<Keystroke> keystroke_for_character(char c) {
  if (c == ' ') return Keystroke{ScanCode::Space, false};
  if (c == '\t') return Keystroke{ScanCode::Tab, false};
  if (c == '\0') return std::nullopt;
  if (const char* at = std::strchr(kPlainCharacters, c)) {
    return Keystroke{kCharacterKeys[at - kPlainCharacters], false};
  }
  if (const char* at = std::strchr(kShiftedCharacters, c)) {
    return Keystroke{kCharacterKeys[at - kShiftedCharacters], true};
  }
  return std::nullopt;
}

struct NamedKey {
  const char* name;
  ScanCode code;
};
constexpr NamedKey kNamedKeys[] = {
    {"space", ScanCode::Space},       {"enter", ScanCode::Enter},
    {"esc", ScanCode::Esc},           {"backspace", ScanCode::Backspace},
    {"tab", ScanCode::Tab},           {"f1", ScanCode::F1},
    {"f2", ScanCode::F2},             {"f3", ScanCode::F3},
    {"f4", ScanCode::F4},             {"f5", ScanCode::F5},
    {"f6", ScanCode::F6},             {"f7", ScanCode::F7},
    {"f8", ScanCode::F8},             {"f9", ScanCode::F9},
    {"f10", ScanCode::F10},           {"f11", ScanCode::F11},
    {"f12", ScanCode::F12},           {"up", ScanCode::Up},
    {"down", ScanCode::Down},         {"left", ScanCode::Left},
    {"right", ScanCode::Right},       {"home", ScanCode::Home},
    {"end", ScanCode::End},           {"insert", ScanCode::Insert},
    {"delete", ScanCode::Delete},     {"pageup", ScanCode::PageUp},
    {"pagedown", ScanCode::PageDown},
};

// A key named as `key` takes it: a named key, or a character key by its
// unshifted character.
std::optional<ScanCode> key_by_name(const std::string& name) {
  for (const NamedKey& key : kNamedKeys) {
    if (name == key.name) return key.code;
  }
  if (name.size() == 1) {
    const std::optional<Keystroke> keystroke = keystroke_for_character(name[0]);
    if (keystroke && !keystroke->shifted) {
      return keystroke->code;
    }
  }
  return std::nullopt;
}

std::optional<ScanCode> shift_by_name(const std::string& name) {
  if (name == "lshift") return ScanCode::LeftShift;
  if (name == "rshift") return ScanCode::RightShift;
  return std::nullopt;
}

std::optional<MouseButton> button_by_name(const std::string& name) {
  if (name == "left") return MouseButton::Left;
  if (name == "right") return MouseButton::Right;
  if (name == "middle") return MouseButton::Middle;
  return std::nullopt;
}

// A whole number of at most nine digits.
std::optional<unsigned long> number(const std::string& text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  unsigned long value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + static_cast<unsigned long>(c - '0');
  }
  return value;
}

std::vector<std::string> words_of(const std::string& text) {
  std::istringstream stream(text);
  std::vector<std::string> words;
  std::string word;
  while (stream >> word) words.push_back(word);
  return words;
}

class Parser {
 public:
  explicit Parser(Script& script) : script_(script) {}

  // Takes one line; false with `error` set when it is bad.
  bool line(std::string text, int line_number, std::string& error) {
    line_number_ = line_number;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos || text[start] == '#') return true;
    const std::size_t word_end = text.find_first_of(" \t", start);
    const std::string command = text.substr(start, word_end - start);
    std::string message;
    if (command == "type") {
      // The text is the rest of the line as it stands, so it may hold a #
      // and spaces of its own.
      const std::string rest = word_end == std::string::npos ? "" : text.substr(word_end + 1);
      message = type(rest);
    } else {
      const std::size_t comment = text.find('#');
      message = run(command, words_of(text.substr(start, comment - start)));
    }
    had_command_ = true;
    if (message.empty()) return true;
    error = "line " + std::to_string(line_number) + ": " + message;
    return false;
  }

  void finish() { script_.end_ms = clock_ms_; }

 private:
  // Returns an empty string when the command was good, else what is wrong.
  std::string run(const std::string& command, const std::vector<std::string>& words) {
    const std::size_t arguments = words.size() - 1;
    auto usage = [](const char* form) { return std::string("usage: ") + form; };

    if (command == "wait") {
      if (arguments != 1) return usage("wait MS");
      const std::optional<unsigned long> ms = number(words[1]);
      if (!ms || *ms > kLongestWaitMs) return "\"" + words[1] + "\" is not a number of milliseconds";
      clock_ms_ += *ms;
      return "";
    }
    if (command == "move") {
      if (arguments != 2) return usage("move X Y");
      const std::optional<unsigned long> x = number(words[1]);
      const std::optional<unsigned long> y = number(words[2]);
      if (!x || !y || *x >= VideoMemory::kWidth || *y >= VideoMemory::kHeight) {
        return "\"" + words[1] + " " + words[2] + "\" is not a point of the 640x480 screen";
      }
      ScriptEvent& event = add(ScriptEvent::Kind::Move);
      event.x = static_cast<int>(*x);
      event.y = static_cast<int>(*y);
      return "";
    }
    if (command == "down" || command == "up" || command == "click") {
      if (arguments != 1) return usage("down|up|click left|right|middle");
      const std::optional<MouseButton> button = button_by_name(words[1]);
      if (!button) return "\"" + words[1] + "\" is not a button (left, right, middle)";
      if (command == "click") {
        add_button(*button, true);
        clock_ms_ += kClickHalfMs;
        add_button(*button, false);
        clock_ms_ += kClickHalfMs;
      } else {
        add_button(*button, command == "down");
      }
      return "";
    }
    if (command == "key") {
      if (arguments != 1) return usage("key NAME");
      return key(words[1]);
    }
    if (command == "hold" || command == "release") {
      if (arguments != 1) return usage("hold|release lshift|rshift");
      const std::optional<ScanCode> shift = shift_by_name(words[1]);
      if (!shift) return "\"" + words[1] + "\" is not a Shift key (lshift, rshift)";
      const bool down = command == "hold";
      held(*shift) = down;
      add_shift(*shift, down);
      return "";
    }
    if (command == "capslock") {
      if (arguments != 1 || (words[1] != "on" && words[1] != "off")) {
        return usage("capslock on|off");
      }
      add(ScriptEvent::Kind::CapsLock).down = words[1] == "on";
      return "";
    }
    if (command == "shot") {
      if (arguments != 1) return usage("shot FILE");
      add(ScriptEvent::Kind::Shot).path = words[1];
      return "";
    }
    if (command == "close") {
      if (arguments != 0) return usage("close");
      add(ScriptEvent::Kind::Close);
      return "";
    }
    if (command == "nodisplay") {
      if (arguments != 0) return usage("nodisplay");
      if (had_command_) return "nodisplay must be the first command";
      script_.no_display = true;
      return "";
    }
    return "unknown command \"" + command + "\"";
  }

  std::string key(const std::string& name) {
    std::string key_name = name;
    std::optional<ScanCode> shift;
    const std::size_t plus = name.find('+');
    if (plus != std::string::npos && plus + 1 < name.size()) {
      const std::string prefix = name.substr(0, plus);
      shift = prefix == "shift" ? ScanCode::LeftShift : shift_by_name(prefix);
      if (!shift) return "\"" + prefix + "\" is not a Shift key (shift, lshift, rshift)";
      key_name = name.substr(plus + 1);
    }
    const std::optional<ScanCode> code = key_by_name(key_name);
    if (!code) return "\"" + key_name + "\" is not a key name";
    add_keystroke(*code, shift);
    return "";
  }

  std::string type(const std::string& text) {
    if (text.empty()) return "usage: type TEXT";
    for (char c : text) {
      const std::optional<Keystroke> keystroke = keystroke_for_character(c);
      if (!keystroke) {
        return "cannot type the character with code " +
               std::to_string(static_cast<unsigned char>(c)) + " on a US keyboard";
      }
      add_keystroke(keystroke->code, keystroke->shifted
                                         ? std::optional<ScanCode>(ScanCode::LeftShift)
                                         : std::nullopt);
    }
    return "";
  }

  // A key pressed and released, then the wait after it. A Shift asked for
  // is held from before the key until the wait is over, unless the script
  // holds it already.
  void add_keystroke(ScanCode code, std::optional<ScanCode> shift) {
    const bool press_shift = shift && !held(*shift);
    if (press_shift) add_shift(*shift, true);
    add_key(code, true);
    add_key(code, false);
    clock_ms_ += kKeyWaitMs;
    if (press_shift) add_shift(*shift, false);
  }

  ScriptEvent& add(ScriptEvent::Kind kind) {
    ScriptEvent event;
    event.kind = kind;
    event.time_ms = clock_ms_;
    event.line = line_number_;
    script_.events.push_back(event);
    return script_.events.back();
  }
  void add_button(MouseButton button, bool down) {
    ScriptEvent& event = add(ScriptEvent::Kind::Button);
    event.button = button;
    event.down = down;
  }
  void add_key(ScanCode code, bool down) {
    ScriptEvent& event = add(ScriptEvent::Kind::Key);
    event.code = code;
    event.down = down;
  }
  void add_shift(ScanCode code, bool down) {
    ScriptEvent& event = add(ScriptEvent::Kind::Shift);
    event.code = code;
    event.down = down;
  }
  bool& held(ScanCode shift) {
    return shift == ScanCode::LeftShift ? left_shift_held_ : right_shift_held_;
  }

  Script& script_;
  unsigned long clock_ms_ = 0;
  int line_number_ = 0;
  bool had_command_ = false;
  bool left_shift_held_ = false;
  bool right_shift_held_ = false;
};

}  // namespace

bool parse_script(std::istream& in, Script& script, std::string& error) {
  script = Script{};
  Parser parser(script);
  std::string text;
  int line_number = 0;
  while (std::getline(in, text)) {
    if (!parser.line(text, ++line_number, error)) return false;
  }
  if (in.bad()) {
    error = "the script cannot be read";
    return false;
  }
  parser.finish();
  return true;
}

}  // namespace pc
