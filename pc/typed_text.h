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

}  // namespace pc
