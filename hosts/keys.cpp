/*
 * One table ties the key identifiers of two kinds of host, USB usage numbers and web key codes, to
 * PC scan codes. The two lookups scan it from the top and give an empty result for a key without a
 * row. Separate tests tell whether a keypad key supplies text under Num Lock and whether a chord
 * means paste. Nothing here changes after start, so the functions depend on their arguments and
 * the table alone.
 */
#include "hosts/keys.h"

namespace hosts {
namespace {

// A row is read from host key to scan code. The reverse is not unique: Enter and NumpadEnter share
// one scan code, as do both Ctrl keys.
struct KeyPosition {
  int usb_usage;         // HID keyboard page, as SDL_Scancode numbers it
  const char* web_code;  // KeyboardEvent.code, or null where the web has no own name
  pc::ScanCode scan_code;
};

// No usage and no web code appears twice, so the first match is the only one and row order does
// not affect a result. Keep that when adding rows. Usages may have gaps: 0x39 has no row and so
// yields no scan code.
constexpr KeyPosition kPositions[] = {
    {0x04, "KeyA", pc::ScanCode::A},
    {0x05, "KeyB", pc::ScanCode::B},
    {0x06, "KeyC", pc::ScanCode::C},
    {0x07, "KeyD", pc::ScanCode::D},
    {0x08, "KeyE", pc::ScanCode::E},
    {0x09, "KeyF", pc::ScanCode::F},
    {0x0A, "KeyG", pc::ScanCode::G},
    {0x0B, "KeyH", pc::ScanCode::H},
    {0x0C, "KeyI", pc::ScanCode::I},
    {0x0D, "KeyJ", pc::ScanCode::J},
    {0x0E, "KeyK", pc::ScanCode::K},
    {0x0F, "KeyL", pc::ScanCode::L},
    {0x10, "KeyM", pc::ScanCode::M},
    {0x11, "KeyN", pc::ScanCode::N},
    {0x12, "KeyO", pc::ScanCode::O},
    {0x13, "KeyP", pc::ScanCode::P},
    {0x14, "KeyQ", pc::ScanCode::Q},
    {0x15, "KeyR", pc::ScanCode::R},
    {0x16, "KeyS", pc::ScanCode::S},
    {0x17, "KeyT", pc::ScanCode::T},
    {0x18, "KeyU", pc::ScanCode::U},
    {0x19, "KeyV", pc::ScanCode::V},
    {0x1A, "KeyW", pc::ScanCode::W},
    {0x1B, "KeyX", pc::ScanCode::X},
    {0x1C, "KeyY", pc::ScanCode::Y},
    {0x1D, "KeyZ", pc::ScanCode::Z},
    {0x1E, "Digit1", pc::ScanCode::Digit1},
    {0x1F, "Digit2", pc::ScanCode::Digit2},
    {0x20, "Digit3", pc::ScanCode::Digit3},
    {0x21, "Digit4", pc::ScanCode::Digit4},
    {0x22, "Digit5", pc::ScanCode::Digit5},
    {0x23, "Digit6", pc::ScanCode::Digit6},
    {0x24, "Digit7", pc::ScanCode::Digit7},
    {0x25, "Digit8", pc::ScanCode::Digit8},
    {0x26, "Digit9", pc::ScanCode::Digit9},
    {0x27, "Digit0", pc::ScanCode::Digit0},
    {0x28, "Enter", pc::ScanCode::Enter},
    {0x29, "Escape", pc::ScanCode::Esc},
    {0x2A, "Backspace", pc::ScanCode::Backspace},
    {0x2B, "Tab", pc::ScanCode::Tab},
    {0x2C, "Space", pc::ScanCode::Space},
    {0x2D, "Minus", pc::ScanCode::Minus},
    {0x2E, "Equal", pc::ScanCode::Equals},
    {0x2F, "BracketLeft", pc::ScanCode::LeftBracket},
    {0x30, "BracketRight", pc::ScanCode::RightBracket},
    {0x31, "Backslash", pc::ScanCode::Backslash},
    // The key left of Enter on ISO keyboards sits where the US backslash
    // is; the web calls it Backslash too.
    {0x32, nullptr, pc::ScanCode::Backslash},
    {0x33, "Semicolon", pc::ScanCode::Semicolon},
    {0x34, "Quote", pc::ScanCode::Apostrophe},
    {0x35, "Backquote", pc::ScanCode::Grave},
    {0x36, "Comma", pc::ScanCode::Comma},
    {0x37, "Period", pc::ScanCode::Period},
    {0x38, "Slash", pc::ScanCode::Slash},
    {0x3A, "F1", pc::ScanCode::F1},
    {0x3B, "F2", pc::ScanCode::F2},
    {0x3C, "F3", pc::ScanCode::F3},
    {0x3D, "F4", pc::ScanCode::F4},
    {0x3E, "F5", pc::ScanCode::F5},
    {0x3F, "F6", pc::ScanCode::F6},
    {0x40, "F7", pc::ScanCode::F7},
    {0x41, "F8", pc::ScanCode::F8},
    {0x42, "F9", pc::ScanCode::F9},
    {0x43, "F10", pc::ScanCode::F10},
    {0x44, "F11", pc::ScanCode::F11},
    {0x45, "F12", pc::ScanCode::F12},
    {0x47, "ScrollLock", pc::ScanCode::ScrollLock},
    {0x49, "Insert", pc::ScanCode::Insert},
    {0x4A, "Home", pc::ScanCode::Home},
    {0x4B, "PageUp", pc::ScanCode::PageUp},
    {0x4C, "Delete", pc::ScanCode::Delete},
    {0x4D, "End", pc::ScanCode::End},
    {0x4E, "PageDown", pc::ScanCode::PageDown},
    {0x4F, "ArrowRight", pc::ScanCode::Right},
    {0x50, "ArrowLeft", pc::ScanCode::Left},
    {0x51, "ArrowDown", pc::ScanCode::Down},
    {0x52, "ArrowUp", pc::ScanCode::Up},
    {0x53, "NumLock", pc::ScanCode::NumLock},
    {0x54, "NumpadDivide", pc::ScanCode::Slash},
    {0x55, "NumpadMultiply", pc::ScanCode::KeypadMultiply},
    {0x56, "NumpadSubtract", pc::ScanCode::KeypadMinus},
    {0x57, "NumpadAdd", pc::ScanCode::KeypadPlus},
    {0x58, "NumpadEnter", pc::ScanCode::Enter},
    {0x59, "Numpad1", pc::ScanCode::End},
    {0x5A, "Numpad2", pc::ScanCode::Down},
    {0x5B, "Numpad3", pc::ScanCode::PageDown},
    {0x5C, "Numpad4", pc::ScanCode::Left},
    {0x5D, "Numpad5", pc::ScanCode::Keypad5},
    {0x5E, "Numpad6", pc::ScanCode::Right},
    {0x5F, "Numpad7", pc::ScanCode::Home},
    {0x60, "Numpad8", pc::ScanCode::Up},
    {0x61, "Numpad9", pc::ScanCode::PageUp},
    {0x62, "Numpad0", pc::ScanCode::Insert},
    {0x63, "NumpadDecimal", pc::ScanCode::Delete},
    {0xE0, "ControlLeft", pc::ScanCode::Ctrl},
    {0xE1, "ShiftLeft", pc::ScanCode::LeftShift},
    {0xE2, "AltLeft", pc::ScanCode::Alt},
    {0xE4, "ControlRight", pc::ScanCode::Ctrl},
    {0xE5, "ShiftRight", pc::ScanCode::RightShift},
    {0xE6, "AltRight", pc::ScanCode::Alt},
};

// The keypad's digits and point, Numpad1 to NumpadDecimal.
constexpr int kFirstKeypadTextUsage = 0x59;
constexpr int kLastKeypadTextUsage = 0x63;

}  // namespace

// Both ends of the range count: 0x5F (Numpad7) with Num Lock on gives true, 0x58 (NumpadEnter)
// gives false. With Num Lock off every usage gives false, and Numpad7 is then just the Home key
// the table makes it.
bool brings_own_text_by_usb_usage(int usage, bool num_lock) {
  return num_lock && usage >= kFirstKeypadTextUsage && usage <= kLastKeypadTextUsage;
}

// The web code is first turned into its usage, so both kinds of host share one keypad range. An
// unknown code gives false.
bool brings_own_text_by_web_code(std::string_view code, bool num_lock) {
  for (const KeyPosition& key : kPositions) {
    // The null test must come first, since comparing a string_view with a null pointer is
    // undefined and the 0x32 row has no web code.
    if (key.web_code != nullptr && code == key.web_code) {
      return brings_own_text_by_usb_usage(key.usb_usage, num_lock);
    }
  }
  return false;
}

// Alt rules out both chords. Ctrl with V ignores Shift, so Ctrl+Shift+V also counts, while
// Shift+Insert counts only without Ctrl.
bool is_paste_key(const KeyChord& chord) {
  if (chord.alt) return false;
  return (chord.ctrl && chord.types_v) || (chord.insert && chord.shift && !chord.ctrl);
}

// Distinct usages may give the same answer: 0x28 and 0x58 both return Enter, so a caller that must
// tell the keypad key apart has to look at the usage itself.
std::optional<pc::ScanCode> scan_code_for_usb_usage(int usage) {
  for (const KeyPosition& key : kPositions) {
    if (key.usb_usage == usage) return key.scan_code;
  }
  return std::nullopt;
}

// The match is exact and case-sensitive: "KeyA" is found, "keya" is not. "Backslash" is answered
// by the 0x31 row, as the 0x32 row is skipped here.
std::optional<pc::ScanCode> scan_code_for_web_code(std::string_view code) {
  for (const KeyPosition& key : kPositions) {
    if (key.web_code != nullptr && code == key.web_code) return key.scan_code;
  }
  return std::nullopt;
}

}  // namespace hosts
