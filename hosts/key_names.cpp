/*
 * Translates between key names and scan codes in both directions from a single constant table, so
 * a name obtained from a code always reads back as that same code. Both lookups scan the table
 * from the top, return the first match and give nullopt when no row fits. Nothing is changed
 * between calls.
 */
#include "hosts/key_names.h"

namespace pc {
namespace {

// The name points at a string literal, which lives as long as the program, so a row owns nothing.
struct KeyName {
  const char* name;
  ScanCode code;
};

// Each name must stay unique, since a repeated one further down would never be reached. Keypad
// keys carry a prefix to keep them apart from the character keys: "-" is Minus, while "keypad-" is
// KeypadMinus.
constexpr KeyName kKeyNames[] = {
    {"`", ScanCode::Grave},           {"1", ScanCode::Digit1},
    {"2", ScanCode::Digit2},          {"3", ScanCode::Digit3},
    {"4", ScanCode::Digit4},          {"5", ScanCode::Digit5},
    {"6", ScanCode::Digit6},          {"7", ScanCode::Digit7},
    {"8", ScanCode::Digit8},          {"9", ScanCode::Digit9},
    {"0", ScanCode::Digit0},          {"-", ScanCode::Minus},
    {"=", ScanCode::Equals},          {"q", ScanCode::Q},
    {"w", ScanCode::W},               {"e", ScanCode::E},
    {"r", ScanCode::R},               {"t", ScanCode::T},
    {"y", ScanCode::Y},               {"u", ScanCode::U},
    {"i", ScanCode::I},               {"o", ScanCode::O},
    {"p", ScanCode::P},               {"[", ScanCode::LeftBracket},
    {"]", ScanCode::RightBracket},    {"\\", ScanCode::Backslash},
    {"a", ScanCode::A},               {"s", ScanCode::S},
    {"d", ScanCode::D},               {"f", ScanCode::F},
    {"g", ScanCode::G},               {"h", ScanCode::H},
    {"j", ScanCode::J},               {"k", ScanCode::K},
    {"l", ScanCode::L},               {";", ScanCode::Semicolon},
    {"'", ScanCode::Apostrophe},      {"z", ScanCode::Z},
    {"x", ScanCode::X},               {"c", ScanCode::C},
    {"v", ScanCode::V},               {"b", ScanCode::B},
    {"n", ScanCode::N},               {"m", ScanCode::M},
    {",", ScanCode::Comma},           {".", ScanCode::Period},
    {"/", ScanCode::Slash},           {"space", ScanCode::Space},
    {"enter", ScanCode::Enter},       {"esc", ScanCode::Esc},
    {"backspace", ScanCode::Backspace}, {"tab", ScanCode::Tab},
    {"f1", ScanCode::F1},             {"f2", ScanCode::F2},
    {"f3", ScanCode::F3},             {"f4", ScanCode::F4},
    {"f5", ScanCode::F5},             {"f6", ScanCode::F6},
    {"f7", ScanCode::F7},             {"f8", ScanCode::F8},
    {"f9", ScanCode::F9},             {"f10", ScanCode::F10},
    {"f11", ScanCode::F11},           {"f12", ScanCode::F12},
    {"up", ScanCode::Up},             {"down", ScanCode::Down},
    {"left", ScanCode::Left},         {"right", ScanCode::Right},
    {"home", ScanCode::Home},         {"end", ScanCode::End},
    {"insert", ScanCode::Insert},     {"delete", ScanCode::Delete},
    {"pageup", ScanCode::PageUp},     {"pagedown", ScanCode::PageDown},
    {"lshift", ScanCode::LeftShift},  {"rshift", ScanCode::RightShift},
    {"ctrl", ScanCode::Ctrl},         {"alt", ScanCode::Alt},
    {"capslock", ScanCode::CapsLock}, {"numlock", ScanCode::NumLock},
    {"scrolllock", ScanCode::ScrollLock}, {"keypad*", ScanCode::KeypadMultiply},
    {"keypad-", ScanCode::KeypadMinus}, {"keypad+", ScanCode::KeypadPlus},
    {"keypad5", ScanCode::Keypad5},
};

}  // namespace

// The match is exact and case-sensitive: "f5" gives F5, but "F5" or "f5 " gives nullopt.
std::optional<ScanCode> scan_code_for_key_name(std::string_view name) {
  for (const KeyName& key : kKeyNames) {
    // Comparing through string_view tests the characters, not the pointers, and the caller's text
    // need not end in a null.
    if (name == key.name) return key.code;
  }
  return std::nullopt;
}

std::optional<std::string> key_name_for_scan_code(ScanCode code) {
  for (const KeyName& key : kKeyNames) {
    // The caller gets its own string, independent of the table.
    if (key.code == code) return std::string(key.name);
  }
  return std::nullopt;
}

}  // namespace pc
