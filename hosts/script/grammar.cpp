/*
 * Turns one script line at a time into a ScriptCommand, and prints the help, both from the table
 * kCommands. parse_line finds the command word's row, cuts the remainder into Arguments as the
 * row's word count asks, and hands them to the row's parse function. Those functions index the
 * words without checking, since the count has been compared by then. An empty string means
 * success; a message means the line was bad and no command comes out. Nothing is kept between
 * lines, so a rule that spans them, such as nodisplay coming first, is not enforced here.
 */
#include "hosts/script/grammar.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "hosts/picture_fingerprint.h"
#include "hosts/quoted.h"
#include "hosts/script_format.h"
#include "pc/typed_text.h"
#include "pc/video_memory.h"

namespace hosts::script {

namespace {

using Kind = ScriptCommand::Kind;

// What a line gives its command to read.
struct Arguments {
  // Views into the line being parsed, so they are good only as long as its characters are. For a
  // kRestOfLine command this stays empty and `rest` is filled; for the others it is the other way
  // round.
  std::vector<std::string_view> words;  // after the command word, up to a comment
  std::string_view rest;                // after the command word and one blank, to the end
  // Set for `shot a#b`, where no blank stands before the #, but not for `shot a.png # note`.
  // parse_shot is the one reader; elsewhere `wait 30#note` simply reads as 30.
  bool comment_in_word = false;         // a # started the comment inside a word
};

// Declared ahead because Parse takes the struct and the struct holds a Parse.
struct CommandForm;
// Reads a command's arguments, already counted, into `command`; returns
// what is wrong with them, or an empty string.
using Parse = std::string (*)(const CommandForm& form, const Arguments& arguments,
                              ScriptCommand& command);

constexpr int kRestOfLine = -1;

struct CommandForm {
  const char* name;
  const char* arguments;  // their form, as the usage and the help show it
  int word_count;         // how many words they are, or kRestOfLine
  const char* help;
  Parse parse;
};

std::string usage(const CommandForm& form) {
  std::string text = std::string("usage: ") + form.name;
  if (*form.arguments != '\0') text += std::string(" ") + form.arguments;
  return text;
}

bool is_shift(pc::ScanCode code) {
  return code == pc::ScanCode::LeftShift || code == pc::ScanCode::RightShift;
}

// A Shift key by its key name ("lshift", "rshift").
std::optional<pc::ScanCode> shift_by_name(std::string_view name) {
  const std::optional<pc::ScanCode> code = scan_code_for_key_name(name);
  if (code && is_shift(*code)) return code;
  return std::nullopt;
}

// A whole number of at most nine digits.
std::optional<unsigned long> number(std::string_view text) {
  // Nine digits give at most 999999999, which fits even a 32-bit unsigned long, so the sum below
  // cannot overflow. Signs, blanks and an empty text give none.
  if (text.empty() || text.size() > 9) return std::nullopt;
  unsigned long value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + static_cast<unsigned long>(c - '0');
  }
  return value;
}

// The `hosts::` is needed: without it the call could find this function itself, turn the string
// back into a view and recurse without end.
std::string quoted(std::string_view text) { return hosts::quoted(std::string(text)); }

bool all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
}

std::string not_a_key_name(std::string_view word) {
  std::string message = quoted(word) + " is not a key name";
  const std::optional<std::string> closest = closest_key_name(word);
  if (closest) message += "; did you mean " + quoted(*closest) + "?";
  return message;
}

std::string parse_wait(const CommandForm&, const Arguments& arguments, ScriptCommand& command) {
  const std::string_view text = arguments.words[0];
  const std::optional<unsigned long> ms = number(text);
  // Comes before the plain failure below so that 1234567890, ten digits and thus none from
  // number(), is reported as too long, while 12x goes on to be called no number. A wait of exactly
  // kLongestWaitMs is accepted.
  if (all_digits(text) && (!ms || *ms > kLongestWaitMs)) {
    return quoted(text) + " ms is over the longest wait, " + std::to_string(kLongestWaitMs) +
           " ms (a day)";
  }
  if (!ms) return quoted(text) + " is not a number of milliseconds";
  command.kind = Kind::Wait;
  command.ms = *ms;
  return "";
}

std::string parse_move(const CommandForm&, const Arguments& arguments, ScriptCommand& command) {
  const std::optional<unsigned long> x = number(arguments.words[0]);
  const std::optional<unsigned long> y = number(arguments.words[1]);
  // Pixels count from 0, so 639 479 is the last point accepted and 640 0 is refused. A minus sign
  // already fails in number(), so negatives need no check here.
  if (!x || !y || *x >= pc::VideoMemory::kWidth || *y >= pc::VideoMemory::kHeight) {
    return quoted(std::string(arguments.words[0]) + " " + std::string(arguments.words[1])) +
           " is not a point of the 640x480 screen";
  }
  command.kind = Kind::Move;
  command.x = static_cast<int>(*x);
  command.y = static_cast<int>(*y);
  return "";
}

std::string parse_button(Kind kind, bool down, const Arguments& arguments,
                         ScriptCommand& command) {
  const std::optional<pc::MouseButton> button = button_for_name(arguments.words[0]);
  if (!button) return quoted(arguments.words[0]) + " is not a button (left, right, middle)";
  command.kind = kind;
  command.button = *button;
  command.down = down;
  return "";
}

std::string parse_key(const CommandForm&, const Arguments& arguments, ScriptCommand& command) {
  std::string_view key_name = arguments.words[0];
  const std::size_t plus = key_name.find('+');
  // A + separates only with something after it, so a lone + is looked up as a key name itself. In
  // shift++ the first + separates, leaving + as the key.
  if (plus != std::string_view::npos && plus + 1 < key_name.size()) {
    const std::string_view prefix = key_name.substr(0, plus);
    // Plain "shift" means the left one. The field is written before the key name is known to be
    // good; if that then fails, parse_line drops the half-filled command.
    command.shift = prefix == "shift" ? pc::ScanCode::LeftShift : shift_by_name(prefix);
    if (!command.shift) return quoted(prefix) + " is not a Shift key (shift, lshift, rshift)";
    key_name = key_name.substr(plus + 1);
  }
  const std::optional<pc::ScanCode> code = scan_code_for_key_name(key_name);
  if (!code) return not_a_key_name(key_name);
  command.kind = Kind::Key;
  command.code = *code;
  return "";
}

// Why a character of a `type` command's text cannot be typed.
std::string untypable(char32_t character, unsigned char first_byte) {
  if (character == pc::kNotUtf8) {
    return "cannot type the byte " + std::to_string(first_byte) +
           ", which does not begin a UTF-8 character";
  }
  if (character < 0x80) {
    return "cannot type the character with code " + std::to_string(character) +
           " as text (typing leaves it out, as in the window; `key` presses a key by its name)";
  }
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
  return std::string("cannot type ") + code + ", which has no form on a US keyboard";
}

// The text is the rest of the line as it stands, so it may hold a # and
// blanks of its own. It is typed as the window types text: each character
// folded to its ASCII form and typed on the machine's US keyboard.
std::string parse_type(const CommandForm& form, const Arguments& arguments,
                       ScriptCommand& command) {
  if (arguments.rest.empty()) return usage(form);
  // The loop has no step of its own: take_code_point shortens `text`, a copy of the view, so
  // arguments.rest stays whole for the command below. The first character that cannot be typed
  // refuses the entire line.
  for (std::string_view text = arguments.rest; !text.empty();) {
    const unsigned char first_byte = static_cast<unsigned char>(text.front());
    const char32_t character = pc::take_code_point(text);
    if (!pc::types_character(character)) return untypable(character, first_byte);
  }
  command.kind = Kind::Type;
  command.text = arguments.rest;
  return "";
}

std::string parse_hold(const CommandForm&, const Arguments& arguments, ScriptCommand& command) {
  const std::optional<pc::ScanCode> shift = shift_by_name(arguments.words[0]);
  if (!shift) return quoted(arguments.words[0]) + " is not a Shift key (lshift, rshift)";
  command.kind = Kind::Shift;
  command.code = *shift;
  command.down = true;
  return "";
}

// A key going down (again while it is held, as the typematic keyboard
// repeats it) or up, with no wait of its own; a Shift as `hold` holds it.
std::string parse_key_change(bool down, const Arguments& arguments, ScriptCommand& command) {
  const std::optional<pc::ScanCode> code = scan_code_for_key_name(arguments.words[0]);
  if (!code) return not_a_key_name(arguments.words[0]);
  // A Shift becomes Kind::Shift, so `press lshift` and `hold lshift` give the same command. This
  // is also how a held Shift goes up, as `hold` has no opposite of its own.
  command.kind = is_shift(*code) ? Kind::Shift : Kind::KeyChange;
  command.code = *code;
  command.down = down;
  return "";
}

std::string parse_caps_lock(const CommandForm& form, const Arguments& arguments,
                            ScriptCommand& command) {
  const std::string_view state = arguments.words[0];
  if (state != "on" && state != "off") return usage(form);
  command.kind = Kind::CapsLock;
  command.down = state == "on";
  return "";
}

// A shot is written in the folder the replay runs in and nowhere else: its
// name is a plain file name, neither hidden nor one a tool takes for an
// option.
std::string parse_shot(const CommandForm&, const Arguments& arguments, ScriptCommand& command) {
  if (arguments.comment_in_word) return "a file name cannot hold \"#\", which starts a comment";
  const std::string_view name = arguments.words[0];
  if (name.find('/') != std::string_view::npos || name.front() == '.' || name.front() == '-') {
    return quoted(name) +
           " is not a plain file name in the current folder (no \"/\", and not starting with "
           "\".\" or \"-\")";
  }
  command.kind = Kind::Shot;
  // The view points into the script line, so whoever keeps the command must keep the line too, or
  // copy the name.
  command.text = name;
  return "";
}

// Sixteen hexadecimal digits, as the recorder writes them.
std::string parse_check(const CommandForm& form, const Arguments& arguments,
                        ScriptCommand& command) {
  const std::optional<std::uint64_t> fingerprint = fingerprint_from_text(arguments.words[0]);
  if (!fingerprint) return quoted(arguments.words[0]) + " is not a fingerprint; " + usage(form);
  command.kind = Kind::Check;
  command.fingerprint = *fingerprint;
  return "";
}

std::string parse_close(const CommandForm&, const Arguments&, ScriptCommand& command) {
  command.kind = Kind::Close;
  return "";
}

std::string parse_no_display(const CommandForm&, const Arguments&, ScriptCommand& command) {
  command.kind = Kind::NoDisplay;
  return "";
}

// A row here feeds the lookup, the usage, the suggestions and the help, whose order is the order
// of the rows. The word count must cover every index the parse function reads: `move`, with 2,
// reads words[0] and words[1].
constexpr CommandForm kCommands[] = {
    {"wait", "MS", 1, "MS milliseconds of the clock pass (at most a day)", parse_wait},
    {"move", "X Y", 2, "the pointer to screen pixel (X, Y)", parse_move},
    {"down", "left|right|middle", 1, "a mouse button goes down",
     [](const CommandForm&, const Arguments& arguments, ScriptCommand& command) {
       return parse_button(Kind::Button, true, arguments, command);
     }},
    {"up", "left|right|middle", 1, "a mouse button goes up",
     [](const CommandForm&, const Arguments& arguments, ScriptCommand& command) {
       return parse_button(Kind::Button, false, arguments, command);
     }},
    {"click", "left|right|middle", 1, "down, wait 30, up, wait 30",
     [](const CommandForm&, const Arguments& arguments, ScriptCommand& command) {
       return parse_button(Kind::Click, true, arguments, command);
     }},
    {"key", "NAME", 1,
     "one key down and up, then wait 50; shift+NAME\n"
     "(or lshift+NAME, rshift+NAME) holds that Shift",
     parse_key},
    {"type", "TEXT", kRestOfLine, "the rest of the line, typed as in the window", parse_type},
    {"hold", "lshift|rshift", 1, "a Shift held until it is released", parse_hold},
    {"press", "NAME", 1, "a key goes down (again: a repeat), no wait",
     [](const CommandForm&, const Arguments& arguments, ScriptCommand& command) {
       return parse_key_change(true, arguments, command);
     }},
    {"release", "NAME", 1, "a key goes up (a Shift too), no wait",
     [](const CommandForm&, const Arguments& arguments, ScriptCommand& command) {
       return parse_key_change(false, arguments, command);
     }},
    {"capslock", "on|off", 1, "the Caps Lock state", parse_caps_lock},
    {"shot", "FILE", 1,
     "the screen as an indexed PNG, FILE a new file\n"
     "in the current folder",
     parse_shot},
    {"check", "HASH", 1,
     "the picture's fingerprint here must be HASH\n"
     "(16 hexadecimal digits)",
     parse_check},
    {"close", "", 0, "the user closes the window", parse_close},
    {"nodisplay", "", 0, "first command only: no display can be opened", parse_no_display},
};

const CommandForm* command_form(std::string_view name) {
  for (const CommandForm& form : kCommands) {
    if (name == form.name) return &form;
  }
  return nullptr;
}

std::string unknown_command(std::string_view name) {
  std::vector<std::string_view> names;
  for (const CommandForm& form : kCommands) names.push_back(form.name);
  std::string message = "unknown command " + quoted(name);
  // The commands are short words, most of them a slip or two apart: one
  // slip only.
  const std::optional<std::string> closest = closest_word(name, names, 1);
  if (closest) message += "; did you mean " + quoted(*closest) + "?";
  return message;
}

// The words of `text` between blanks (spaces and tabs), as views into it.
std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = text.find_first_not_of(" \t");
  while (at != std::string_view::npos) {
    // The min turns npos, found when the last word runs to the end, into the text's size. In " 10
    // 20" the words are cut at 1 to 3 and at 5 to 7.
    const std::size_t end = std::min(text.find_first_of(" \t", at), text.size());
    words.push_back(text.substr(at, end - at));
    at = text.find_first_not_of(" \t", end);
  }
  return words;
}

}  // namespace

std::string parse_line(std::string_view line, std::optional<ScriptCommand>& command) {
  // Cleared first, so a caller that reuses its variable does not see the previous line's command
  // after a blank or bad line.
  command.reset();
  // A script with CRLF line ends leaves a \r on each line once split at \n. One is cut off here,
  // or it would stick to the last word.
  const std::string_view text =
      line.substr(0, !line.empty() && line.back() == '\r' ? line.size() - 1 : line.size());
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos || text[start] == '#') return "";
  const std::size_t name_end = std::min(text.find_first_of(" \t", start), text.size());
  const std::string_view name = text.substr(start, name_end - start);
  const CommandForm* form = command_form(name);
  if (form == nullptr) return unknown_command(name);

  Arguments arguments;
  if (form->word_count == kRestOfLine) {
    // Skips exactly one blank, so `type  a` with two blanks types a blank and then a. With nothing
    // after the blank, `rest` is empty and parse_type answers with the usage.
    arguments.rest = name_end + 1 < text.size() ? text.substr(name_end + 1) : std::string_view();
  } else {
    const std::size_t comment = text.find('#');
    // The index comment - 1 is in range: a line that begins with # has already returned, so a #
    // found here is not at 0.
    arguments.comment_in_word =
        comment != std::string_view::npos && text[comment - 1] != ' ' && text[comment - 1] != '\t';
    // With no comment the count is npos less name_end, which substr cuts to what is left.
    arguments.words = words_of(text.substr(name_end, comment - name_end));
    if (arguments.words.size() != static_cast<std::size_t>(form->word_count)) return usage(*form);
  }
  ScriptCommand parsed;
  const std::string problem = form->parse(*form, arguments, parsed);
  if (!problem.empty()) return problem;
  command = parsed;
  return "";
}

std::string commands_help() {
  constexpr std::size_t kHelpColumn = 28;
  std::string help;
  for (const CommandForm& form : kCommands) {
    std::string left = std::string("  ") + form.name;
    if (*form.arguments != '\0') left += std::string(" ") + form.arguments;
    // Pads to the help column, or one blank past a longer left part. "  wait MS" has 9 characters
    // and so gets 19 blanks.
    left.resize(std::max(kHelpColumn, left.size() + 1), ' ');
    for (const char c : std::string_view(form.help)) {
      left += c;
      if (c == '\n') left += std::string(kHelpColumn, ' ');
    }
    help += left + "\n";
  }
  return help;
}

}  // namespace hosts::script
