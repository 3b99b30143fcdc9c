#include "hosts/keys.h"

namespace pc {
namespace {

struct KeyPosition {
  int usb_usage;         // HID keyboard page, as SDL_Scancode numbers it
  const char* web_code;  // KeyboardEvent.code, or null where the web has no own name
  ScanCode scan_code;
};

constexpr KeyPosition kPositions[] = {
    {0x04, "KeyA", ScanCode::A},
    {0x05, "KeyB", ScanCode::B},
    {0x06, "KeyC", ScanCode::C},
    {0x07, "KeyD", ScanCode::D},
    {0x08, "KeyE", ScanCode::E},
    {0x09, "KeyF", ScanCode::F},
    {0x0A, "KeyG", ScanCode::G},
    {0x0B, "KeyH", ScanCode::H},
    {0x0C, "KeyI", ScanCode::I},
    {0x0D, "KeyJ", ScanCode::J},
    {0x0E, "KeyK", ScanCode::K},
    {0x0F, "KeyL", ScanCode::L},
    {0x10, "KeyM", ScanCode::M},
    {0x11, "KeyN", ScanCode::N},
    {0x12, "KeyO", ScanCode::O},
    {0x13, "KeyP", ScanCode::P},
    {0x14, "KeyQ", ScanCode::Q},
    {0x15, "KeyR", ScanCode::R},
    {0x16, "KeyS", ScanCode::S},
    {0x17, "KeyT", ScanCode::T},
    {0x18, "KeyU", ScanCode::U},
    {0x19, "KeyV", ScanCode::V},
    {0x1A, "KeyW", ScanCode::W},
    {0x1B, "KeyX", ScanCode::X},
    {0x1C, "KeyY", ScanCode::Y},
    {0x1D, "KeyZ", ScanCode::Z},
    {0x1E, "Digit1", ScanCode::Digit1},
    {0x1F, "Digit2", ScanCode::Digit2},
    {0x20, "Digit3", ScanCode::Digit3},
    {0x21, "Digit4", ScanCode::Digit4},
    {0x22, "Digit5", ScanCode::Digit5},
    {0x23, "Digit6", ScanCode::Digit6},
    {0x24, "Digit7", ScanCode::Digit7},
    {0x25, "Digit8", ScanCode::Digit8},
    {0x26, "Digit9", ScanCode::Digit9},
    {0x27, "Digit0", ScanCode::Digit0},
    {0x28, "Enter", ScanCode::Enter},
    {0x29, "Escape", ScanCode::Esc},
    {0x2A, "Backspace", ScanCode::Backspace},
    {0x2B, "Tab", ScanCode::Tab},
    {0x2C, "Space", ScanCode::Space},
    {0x2D, "Minus", ScanCode::Minus},
    {0x2E, "Equal", ScanCode::Equals},
    {0x2F, "BracketLeft", ScanCode::LeftBracket},
    {0x30, "BracketRight", ScanCode::RightBracket},
    {0x31, "Backslash", ScanCode::Backslash},
    // The key left of Enter on ISO keyboards sits where the US backslash
    // is; the web calls it Backslash too.
    {0x32, nullptr, ScanCode::Backslash},
    {0x33, "Semicolon", ScanCode::Semicolon},
    {0x34, "Quote", ScanCode::Apostrophe},
    {0x35, "Backquote", ScanCode::Grave},
    {0x36, "Comma", ScanCode::Comma},
    {0x37, "Period", ScanCode::Period},
    {0x38, "Slash", ScanCode::Slash},
    {0x3A, "F1", ScanCode::F1},
    {0x3B, "F2", ScanCode::F2},
    {0x3C, "F3", ScanCode::F3},
    {0x3D, "F4", ScanCode::F4},
    {0x3E, "F5", ScanCode::F5},
    {0x3F, "F6", ScanCode::F6},
    {0x40, "F7", ScanCode::F7},
    {0x41, "F8", ScanCode::F8},
    {0x42, "F9", ScanCode::F9},
    {0x43, "F10", ScanCode::F10},
    {0x44, "F11", ScanCode::F11},
    {0x45, "F12", ScanCode::F12},
    {0x47, "ScrollLock", ScanCode::ScrollLock},
    {0x49, "Insert", ScanCode::Insert},
    {0x4A, "Home", ScanCode::Home},
    {0x4B, "PageUp", ScanCode::PageUp},
    {0x4C, "Delete", ScanCode::Delete},
    {0x4D, "End", ScanCode::End},
    {0x4E, "PageDown", ScanCode::PageDown},
    {0x4F, "ArrowRight", ScanCode::Right},
    {0x50, "ArrowLeft", ScanCode::Left},
    {0x51, "ArrowDown", ScanCode::Down},
    {0x52, "ArrowUp", ScanCode::Up},
    {0x53, "NumLock", ScanCode::NumLock},
    {0x54, "NumpadDivide", ScanCode::Slash},
    {0x55, "NumpadMultiply", ScanCode::KeypadMultiply},
    {0x56, "NumpadSubtract", ScanCode::KeypadMinus},
    {0x57, "NumpadAdd", ScanCode::KeypadPlus},
    {0x58, "NumpadEnter", ScanCode::Enter},
    {0x59, "Numpad1", ScanCode::End},
    {0x5A, "Numpad2", ScanCode::Down},
    {0x5B, "Numpad3", ScanCode::PageDown},
    {0x5C, "Numpad4", ScanCode::Left},
    {0x5D, "Numpad5", ScanCode::Keypad5},
    {0x5E, "Numpad6", ScanCode::Right},
    {0x5F, "Numpad7", ScanCode::Home},
    {0x60, "Numpad8", ScanCode::Up},
    {0x61, "Numpad9", ScanCode::PageUp},
    {0x62, "Numpad0", ScanCode::Insert},
    {0x63, "NumpadDecimal", ScanCode::Delete},
    {0xE0, "ControlLeft", ScanCode::Ctrl},
    {0xE1, "ShiftLeft", ScanCode::LeftShift},
    {0xE2, "AltLeft", ScanCode::Alt},
    {0xE4, "ControlRight", ScanCode::Ctrl},
    {0xE5, "ShiftRight", ScanCode::RightShift},
    {0xE6, "AltRight", ScanCode::Alt},
};

}  // namespace

std::optional<ScanCode> scan_code_for_usb_usage(int usage) {
  for (const KeyPosition& key : kPositions) {
    if (key.usb_usage == usage) return key.scan_code;
  }
  return std::nullopt;
}

std::optional<ScanCode> scan_code_for_web_code(std::string_view code) {
  for (const KeyPosition& key : kPositions) {
    if (key.web_code != nullptr && code == key.web_code) return key.scan_code;
  }
  return std::nullopt;
}

}  // namespace pc
