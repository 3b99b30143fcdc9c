// Text as the keystrokes that type it on the machine's US keyboard.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "pc/bios_keyboard.h"

namespace pc {

// One keystroke: a key by its position on a US layout, with Shift held
// for it or not (Caps Lock off).
struct Stroke {
  ScanCode code = ScanCode::Space;
  bool shifted = false;
  bool operator==(const Stroke& other) const {
    return code == other.code && shifted == other.shifted;
  }
};

struct TextStrokes {
  std::vector<Stroke> strokes;
  std::size_t left_out = 0;  // characters that no keystroke types
};

// Each character of `utf8` as the keystrokes of its ASCII form
// (pc/folding.h), in order. A line break (CR LF, CR or LF) is Enter. Left
// out, and counted: other control characters (Tab among them), characters
// without an ASCII form, the grave accent and the tilde, and every byte
// that does not belong to well-formed UTF-8. The grave-accent key that
// types those two is the one character key of the US layout that the
// character tables of the programs this machine runs have no row for, so
// typed on it they would come out as no character.
TextStrokes strokes_for_text(std::string_view utf8);

// What strokes_for_text reads text as, one character at a time, for a
// reader that must say which character it cannot type.
// Takes the code point at the start of `utf8` (not empty) off it. A byte
// that does not start a well-formed sequence (a stray continuation byte,
// an overlong form, a surrogate, a value past U+10FFFF, a cut-off
// sequence) is taken alone and gives kNotUtf8.
constexpr char32_t kNotUtf8 = 0xFFFFFFFF;
char32_t take_code_point(std::string_view& utf8);
// Appends the keystrokes of a character other than a line break, as
// strokes_for_text types it; false, appending nothing, for one it leaves
// out.
bool add_character_strokes(char32_t character, std::vector<Stroke>& strokes);
// Whether strokes_for_text types a character (other than a line break),
// asked without making its keystrokes.
bool types_character(char32_t character);

}  // namespace pc
