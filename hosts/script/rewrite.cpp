/*
 * Copies a script line by line, redacting it or adding checks, and later writes it out with
 * fingerprints filled in. rewrite_script builds the list of lines, replayed_text gives the form to
 * be replayed, and text takes the fingerprints found at the checks and writes the final script.
 * The last two must count lines alike, because a check is known only by its line number.
 */
#include "hosts/script/rewrite.h"

#include <cctype>
#include <optional>
#include <string_view>

#include "hosts/picture_fingerprint.h"
#include "hosts/script/grammar.h"
#include "hosts/script_format.h"

namespace hosts::script {

namespace {

using Kind = ScriptCommand::Kind;

bool is_letter_or_digit(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// A key by its name, made `x` when it types a letter or a digit.
std::string redacted_key_name(pc::ScanCode code) {
  const std::string name = key_name_for_scan_code(code).value_or("");
  return name.size() == 1 && is_letter_or_digit(name[0]) ? "x" : name;
}

std::string shift_prefix(const std::optional<pc::ScanCode>& shift) {
  if (!shift) return "";
  return *shift == pc::ScanCode::RightShift ? "rshift+" : "lshift+";
}

// The line as redaction leaves it; lines that type nothing stay as written.
std::string redacted_line(const std::string& line, const ScriptCommand& command) {
  switch (command.kind) {
    case Kind::Key:
      return "key " + shift_prefix(command.shift) + redacted_key_name(command.code);
    case Kind::KeyChange:
      return std::string(command.down ? "press " : "release ") + redacted_key_name(command.code);
    case Kind::Type: {
      std::string text(command.text);
      // `Ab3!` becomes `Xxx!`: length, case and punctuation survive, the letters and digits
      // themselves do not.
      for (char& c : text) {
        if (is_letter_or_digit(c)) c = std::isupper(static_cast<unsigned char>(c)) ? 'X' : 'x';
      }
      return "type " + text;
    }
    case Kind::Shot:
      return "shot " + redacted_shot_name(std::string(command.text));
    default:
      return line;
  }
}

}  // namespace

std::string redacted_shot_name(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  // A dot at the front begins no extension: a.png gives a-redacted.png, but .png gives
  // .png-redacted.
  if (dot == std::string::npos || dot == 0) return name + "-redacted";
  return name.substr(0, dot) + "-redacted" + name.substr(dot);
}

RewrittenScript rewrite_script(std::istream& in, Rewriting rewriting) {
  RewrittenScript script;
  const auto add_check = [&](const std::string& line, bool added) {
    script.lines.push_back({line, true, added});
  };
  bool any_command = false;
  bool nodisplay = false;
  // The command's text points into `line`, so it must be used up before the next getline
  // overwrites it.
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::optional<ScriptCommand> command;
    parse_line(line, command);
    if (!command) {
      script.lines.push_back({line});
      continue;
    }
    // Blank and comment lines leave any_command unset, so a nodisplay after them still counts as
    // the first command.
    nodisplay = nodisplay || (!any_command && command->kind == Kind::NoDisplay);
    any_command = true;
    if (command->kind == Kind::Check) {
      add_check(line, false);
      continue;
    }
    script.lines.push_back(
        {rewriting == Rewriting::Redact ? redacted_line(line, *command) : line});
    if (rewriting == Rewriting::AddChecks && command->kind == Kind::Wait && !nodisplay) {
      add_check("", true);
    }
  }
  if (rewriting == Rewriting::AddChecks && !nodisplay) {
    // Flagged as added but not as a check, which is the mark by which text() knows to hold it
    // back.
    script.lines.push_back({"wait 1", false, true});
    add_check("", true);
  }
  return script;
}

std::string RewrittenScript::replayed_text() const {
  std::string text;
  // Each entry gives exactly one line, even an added check, whose own text is empty, so text() can
  // find it by number.
  for (const Line& line : lines) {
    text += line.check ? "check " + fingerprint_text(0) : line.text;
    text += '\n';
  }
  return text;
}

std::string RewrittenScript::text(const std::map<std::uint64_t, std::uint64_t>& fingerprints) const {
  std::string text;
  std::optional<std::uint64_t> last;
  std::uint64_t number = 0;
  // The wait before the added check at the end goes only with it.
  std::string end_wait;
  for (const Line& line : lines) {
    ++number;
    if (!line.check && line.added) {
      end_wait = line.text + "\n";
      continue;
    }
    if (!line.check) {
      text += line.text + "\n";
      continue;
    }
    const auto found = fingerprints.find(number);
    // A check the replay never reached (the program went past the end
    // without it) is left out when added, and kept unchanged otherwise.
    if (found == fingerprints.end()) {
      if (!line.added) text += line.text + "\n";
      continue;
    }
    // Waits during which the picture stays the same would add equal checks, so an added one is
    // dropped when its fingerprint equals the last one written. The script's own checks are kept
    // even then.
    if (line.added && last == found->second) continue;
    last = found->second;
    text += (line.added ? end_wait : "") + "check " + fingerprint_text(found->second) + "\n";
  }
  return text;
}

}  // namespace hosts::script
