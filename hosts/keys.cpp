#include "pc/sdl_keys.h"

namespace pc {

std::optional<ScanCode> scan_code_for(SDL_Scancode key) {
  // SDL numbers the letters, the digits and the function keys in runs, in
  // the order of the alphabet, 1 to 0 and F1 to F12; the PC numbers them by
  // keyboard row, so each gets its own table.
  static constexpr ScanCode kLetters[26] = {
      ScanCode::A, ScanCode::B, ScanCode::C, ScanCode::D, ScanCode::E, ScanCode::F,
      ScanCode::G, ScanCode::H, ScanCode::I, ScanCode::J, ScanCode::K, ScanCode::L,
      ScanCode::M, ScanCode::N, ScanCode::O, ScanCode::P, ScanCode::Q, ScanCode::R,
      ScanCode::S, ScanCode::T, ScanCode::U, ScanCode::V, ScanCode::W, ScanCode::X,
      ScanCode::Y, ScanCode::Z};
  static constexpr ScanCode kDigits[10] = {
      ScanCode::Digit1, ScanCode::Digit2, ScanCode::Digit3, ScanCode::Digit4,
      ScanCode::Digit5, ScanCode::Digit6, ScanCode::Digit7, ScanCode::Digit8,
      ScanCode::Digit9, ScanCode::Digit0};
  static constexpr ScanCode kFunctionKeys[12] = {
      ScanCode::F1, ScanCode::F2, ScanCode::F3, ScanCode::F4,  ScanCode::F5,  ScanCode::F6,
      ScanCode::F7, ScanCode::F8, ScanCode::F9, ScanCode::F10, ScanCode::F11, ScanCode::F12};

  if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z) return kLetters[key - SDL_SCANCODE_A];
  if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_0) return kDigits[key - SDL_SCANCODE_1];
  if (key >= SDL_SCANCODE_F1 && key <= SDL_SCANCODE_F12) {
    return kFunctionKeys[key - SDL_SCANCODE_F1];
  }

  switch (key) {
    case SDL_SCANCODE_ESCAPE: return ScanCode::Esc;
    case SDL_SCANCODE_MINUS: return ScanCode::Minus;
    case SDL_SCANCODE_EQUALS: return ScanCode::Equals;
    case SDL_SCANCODE_BACKSPACE: return ScanCode::Backspace;
    case SDL_SCANCODE_TAB: return ScanCode::Tab;
    case SDL_SCANCODE_LEFTBRACKET: return ScanCode::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return ScanCode::RightBracket;
    case SDL_SCANCODE_RETURN: return ScanCode::Enter;
    case SDL_SCANCODE_KP_ENTER: return ScanCode::Enter;
    case SDL_SCANCODE_LCTRL: return ScanCode::Ctrl;
    case SDL_SCANCODE_RCTRL: return ScanCode::Ctrl;
    case SDL_SCANCODE_SEMICOLON: return ScanCode::Semicolon;
    case SDL_SCANCODE_APOSTROPHE: return ScanCode::Apostrophe;
    case SDL_SCANCODE_GRAVE: return ScanCode::Grave;
    case SDL_SCANCODE_LSHIFT: return ScanCode::LeftShift;
    case SDL_SCANCODE_BACKSLASH: return ScanCode::Backslash;
    // The key left of Enter on ISO keyboards sits where the US backslash is.
    case SDL_SCANCODE_NONUSHASH: return ScanCode::Backslash;
    case SDL_SCANCODE_COMMA: return ScanCode::Comma;
    case SDL_SCANCODE_PERIOD: return ScanCode::Period;
    case SDL_SCANCODE_SLASH: return ScanCode::Slash;
    case SDL_SCANCODE_KP_DIVIDE: return ScanCode::Slash;
    case SDL_SCANCODE_RSHIFT: return ScanCode::RightShift;
    case SDL_SCANCODE_KP_MULTIPLY: return ScanCode::KeypadMultiply;
    case SDL_SCANCODE_LALT: return ScanCode::Alt;
    case SDL_SCANCODE_RALT: return ScanCode::Alt;
    case SDL_SCANCODE_SPACE: return ScanCode::Space;
    case SDL_SCANCODE_NUMLOCKCLEAR: return ScanCode::NumLock;
    case SDL_SCANCODE_SCROLLLOCK: return ScanCode::ScrollLock;
    case SDL_SCANCODE_HOME: return ScanCode::Home;
    case SDL_SCANCODE_KP_7: return ScanCode::Home;
    case SDL_SCANCODE_UP: return ScanCode::Up;
    case SDL_SCANCODE_KP_8: return ScanCode::Up;
    case SDL_SCANCODE_PAGEUP: return ScanCode::PageUp;
    case SDL_SCANCODE_KP_9: return ScanCode::PageUp;
    case SDL_SCANCODE_KP_MINUS: return ScanCode::KeypadMinus;
    case SDL_SCANCODE_LEFT: return ScanCode::Left;
    case SDL_SCANCODE_KP_4: return ScanCode::Left;
    case SDL_SCANCODE_KP_5: return ScanCode::Keypad5;
    case SDL_SCANCODE_RIGHT: return ScanCode::Right;
    case SDL_SCANCODE_KP_6: return ScanCode::Right;
    case SDL_SCANCODE_KP_PLUS: return ScanCode::KeypadPlus;
    case SDL_SCANCODE_END: return ScanCode::End;
    case SDL_SCANCODE_KP_1: return ScanCode::End;
    case SDL_SCANCODE_DOWN: return ScanCode::Down;
    case SDL_SCANCODE_KP_2: return ScanCode::Down;
    case SDL_SCANCODE_PAGEDOWN: return ScanCode::PageDown;
    case SDL_SCANCODE_KP_3: return ScanCode::PageDown;
    case SDL_SCANCODE_INSERT: return ScanCode::Insert;
    case SDL_SCANCODE_KP_0: return ScanCode::Insert;
    case SDL_SCANCODE_DELETE: return ScanCode::Delete;
    case SDL_SCANCODE_KP_PERIOD: return ScanCode::Delete;
    default: return std::nullopt;
  }
}

}  // namespace pc
