#include "pc/bios_keyboard.h"

namespace pc {

namespace {

constexpr uint16_t kEscapeKeyWord = 0x011B;

// What one key position gives, as whole key words, in the BIOS's order of
// precedence: Alt over Ctrl over Shift over the plain key. 0 means the
// combination makes no keystroke.
struct KeyWords {
  uint16_t plain;
  uint16_t shifted;
  uint16_t ctrl;
  uint16_t alt;
};

uint16_t word(ScanCode code, char ascii) {
  return static_cast<uint16_t>(static_cast<uint16_t>(code) << 8 |
                               static_cast<uint8_t>(ascii));
}

// A key that types a character: its plain and shifted characters, the
// control code it gives with Ctrl (0 for none), and scan code alone with Alt.
KeyWords character_key(ScanCode code, char plain, char shifted, char ctrl) {
  return {word(code, plain), word(code, shifted),
          ctrl ? word(code, ctrl) : uint16_t{0}, word(code, 0)};
}

// A key without a character: its scan code alone, with the BIOS's own codes
// for the Ctrl combination (0 for none).
KeyWords command_key(ScanCode code, uint16_t ctrl) {
  return {word(code, 0), word(code, 0), ctrl, 0};
}

bool is_letter_key(ScanCode code) {
  const int c = static_cast<int>(code);
  return (c >= 16 && c <= 25) || (c >= 30 && c <= 38) || (c >= 44 && c <= 50);
}

KeyWords letter_key(ScanCode code) {
  static const char* const kLettersByScanCode =
      "qwertyuiop"   // 16..25
      "    "         // 26..29
      "asdfghjkl"    // 30..38
      "     "        // 39..43
      "zxcvbnm";     // 44..50
  const char lower = kLettersByScanCode[static_cast<int>(code) - 16];
  const char upper = static_cast<char>(lower - 'a' + 'A');
  const char control = static_cast<char>(lower - 'a' + 1);
  return character_key(code, lower, upper, control);
}

KeyWords digit_key(ScanCode code) {
  static const char kPlain[] = "1234567890";
  static const char kShifted[] = "!@#$%^&*()";
  const int i = static_cast<int>(code) - static_cast<int>(ScanCode::Digit1);
  KeyWords words = character_key(code, kPlain[i], kShifted[i], 0);
  // Ctrl gives a keystroke only on 2 (NUL) and 6 (RS); Alt with a digit has
  // scan codes of its own, 78h for 1 up to 81h for 0.
  if (code == ScanCode::Digit2) words.ctrl = 0x0300;
  if (code == ScanCode::Digit6) words.ctrl = 0x071E;
  words.alt = static_cast<uint16_t>((0x78 + i) << 8);
  return words;
}

KeyWords function_key(ScanCode code) {
  const int c = static_cast<int>(code);
  if (code == ScanCode::F11) return {0x8500, 0x8700, 0x8900, 0x8B00};
  if (code == ScanCode::F12) return {0x8600, 0x8800, 0x8A00, 0x8C00};
  const int i = c - static_cast<int>(ScanCode::F1);
  auto at = [](int scan) { return static_cast<uint16_t>(scan << 8); };
  return {at(0x3B + i), at(0x54 + i), at(0x5E + i), at(0x68 + i)};
}

bool is_function_key(ScanCode code) {
  const int c = static_cast<int>(code);
  return (c >= static_cast<int>(ScanCode::F1) &&
          c <= static_cast<int>(ScanCode::F10)) ||
         code == ScanCode::F11 || code == ScanCode::F12;
}

KeyWords key_words(ScanCode code) {
  if (is_letter_key(code)) return letter_key(code);
  if (code >= ScanCode::Digit1 && code <= ScanCode::Digit0) return digit_key(code);
  if (is_function_key(code)) return function_key(code);
  switch (code) {
    case ScanCode::Esc: return {kEscapeKeyWord, kEscapeKeyWord, kEscapeKeyWord, 0x0100};
    case ScanCode::Minus: return {0x0C2D, 0x0C5F, 0x0C1F, 0x8200};
    case ScanCode::Equals: return {0x0D3D, 0x0D2B, 0, 0x8300};
    case ScanCode::Backspace: return {0x0E08, 0x0E08, 0x0E7F, 0x0E00};
    case ScanCode::Tab: return {0x0F09, 0x0F00, 0x9400, 0xA500};
    case ScanCode::LeftBracket: return character_key(code, '[', '{', 0x1B);
    case ScanCode::RightBracket: return character_key(code, ']', '}', 0x1D);
    case ScanCode::Enter: return {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00};
    case ScanCode::Semicolon: return character_key(code, ';', ':', 0);
    case ScanCode::Apostrophe: return character_key(code, '\'', '"', 0);
    case ScanCode::Grave: return character_key(code, '`', '~', 0);
    case ScanCode::Backslash: return character_key(code, '\\', '|', 0x1C);
    case ScanCode::Comma: return character_key(code, ',', '<', 0);
    case ScanCode::Period: return character_key(code, '.', '>', 0);
    case ScanCode::Slash: return character_key(code, '/', '?', 0);
    case ScanCode::KeypadMultiply: return {0x372A, 0x372A, 0x9600, 0x3700};
    case ScanCode::Space: return {0x3920, 0x3920, 0x3920, 0x3920};
    case ScanCode::KeypadMinus: return {0x4A2D, 0x4A2D, 0x8E00, 0x4A00};
    case ScanCode::KeypadPlus: return {0x4E2B, 0x4E2B, 0x9000, 0x4E00};
    case ScanCode::Home: return command_key(code, 0x7700);
    case ScanCode::Up: return command_key(code, 0x8D00);
    case ScanCode::PageUp: return command_key(code, 0x8400);
    case ScanCode::Left: return command_key(code, 0x7300);
    case ScanCode::Right: return command_key(code, 0x7400);
    case ScanCode::End: return command_key(code, 0x7500);
    case ScanCode::Down: return command_key(code, 0x9100);
    case ScanCode::PageDown: return command_key(code, 0x7600);
    case ScanCode::Insert: return command_key(code, 0x9200);
    case ScanCode::Delete: return command_key(code, 0x9300);
    default: return {0, 0, 0, 0};
  }
}

// The flag a lock key toggles when it goes down, or 0.
uint8_t toggled_flag(ScanCode code) {
  switch (code) {
    case ScanCode::CapsLock: return kCapsLockOn;
    case ScanCode::NumLock: return kNumLockOn;
    case ScanCode::ScrollLock: return kScrollLockOn;
    case ScanCode::Insert: return kInsertOn;
    default: return 0;
  }
}

struct CharacterKey {
  bool typed = false;
  ScanCode code = ScanCode::Esc;
  bool shifted = false;
};

// Every key word the US layout makes without and with Shift, by the
// character it carries; the first key in scan-code order wins, which puts
// the main block before the keypad.
std::array<CharacterKey, 128> character_keys() {
  std::array<CharacterKey, 128> keys{};
  for (int c = 1; c <= static_cast<int>(ScanCode::F12); ++c) {
    const ScanCode code = static_cast<ScanCode>(c);
    for (const bool shifted : {false, true}) {
      const uint8_t ascii = key_word_for(code, shifted ? kLeftShift : 0) & 0xFF;
      if (ascii < 0x20 || ascii > 0x7E || keys[ascii].typed) continue;
      keys[ascii] = CharacterKey{true, code, shifted};
    }
  }
  return keys;
}

}  // namespace

uint8_t held_flag(ScanCode code) {
  switch (code) {
    case ScanCode::LeftShift: return kLeftShift;
    case ScanCode::RightShift: return kRightShift;
    case ScanCode::Ctrl: return kCtrl;
    case ScanCode::Alt: return kAlt;
    default: return 0;
  }
}

uint16_t key_word_for(ScanCode code, uint8_t shift_flags) {
  const KeyWords words = key_words(code);
  if (shift_flags & kAlt) return words.alt;
  if (shift_flags & kCtrl) return words.ctrl;
  bool shifted = (shift_flags & (kLeftShift | kRightShift)) != 0;
  if (is_letter_key(code) && (shift_flags & kCapsLockOn)) shifted = !shifted;
  return shifted ? words.shifted : words.plain;
}

bool key_for_character(char ascii, ScanCode& code, bool& shifted) {
  static const std::array<CharacterKey, 128> keys = character_keys();
  const unsigned char c = static_cast<unsigned char>(ascii);
  if (c >= keys.size() || !keys[c].typed) return false;
  code = keys[c].code;
  shifted = keys[c].shifted;
  return true;
}

bool BiosKeyboard::peek(uint16_t& key_word) {
  if (forced_escape_) {
    key_word = kEscapeKeyWord;
    return true;
  }
  if (count_ == 0) {
    show_caps_lock_changes_before(keystrokes_pushed_ + 1);
    return false;
  }
  key_word = ring_[head_];
  return true;
}

bool BiosKeyboard::take(uint16_t& key_word) {
  if (!peek(key_word)) return false;
  if (forced_escape_) return true;
  head_ = (head_ + 1) % kCapacity;
  --count_;
  ++keystrokes_taken_;
  show_caps_lock_changes_before(keystrokes_taken_);
  return true;
}

bool BiosKeyboard::push(uint16_t key_word) {
  if (count_ == kCapacity) return false;
  ring_[(head_ + count_) % kCapacity] = key_word;
  ++count_;
  ++keystrokes_pushed_;
  return true;
}

void BiosKeyboard::caps_lock_changed(bool on) {
  if (count_ == 0 && caps_lock_changes_.empty()) {
    caps_lock_shown_ = on;
    return;
  }
  // Only the last change before a keystroke is ever shown.
  if (!caps_lock_changes_.empty() &&
      caps_lock_changes_.back().keystrokes_before == keystrokes_pushed_) {
    caps_lock_changes_.back().on = on;
  } else {
    caps_lock_changes_.push_back({keystrokes_pushed_, on});
  }
}

// Keystrokes are numbered from 1 as they are pushed.
void BiosKeyboard::show_caps_lock_changes_before(uint64_t keystroke) {
  while (!caps_lock_changes_.empty() && caps_lock_changes_.front().keystrokes_before < keystroke) {
    caps_lock_shown_ = caps_lock_changes_.front().on;
    caps_lock_changes_.pop_front();
  }
}

void BiosKeyboard::key_changed(ScanCode code, bool down) {
  if (const uint8_t flag = held_flag(code)) {
    if (down) {
      shift_flags_ |= flag;
    } else {
      shift_flags_ &= static_cast<uint8_t>(~flag);
    }
    return;
  }
  // A lock key toggles once per press: the repeats that arrive while it is
  // held change nothing, as the BIOS keeps a held bit for each.
  const uint8_t toggled = toggled_flag(code);
  if (toggled) {
    if (!down) {
      held_locks_ &= static_cast<uint8_t>(~toggled);
    } else if (!(held_locks_ & toggled)) {
      held_locks_ |= toggled;
      shift_flags_ ^= toggled;
      if (toggled == kCapsLockOn) caps_lock_changed((shift_flags_ & kCapsLockOn) != 0);
    }
  }
  if (!down) return;
  const uint16_t key_word = key_word_for(code, shift_flags_);
  if (key_word != 0) push(key_word);
}

void BiosKeyboard::set_caps_lock(bool on) {
  if (on) {
    shift_flags_ |= kCapsLockOn;
  } else {
    shift_flags_ &= static_cast<uint8_t>(~kCapsLockOn);
  }
  caps_lock_changed(on);
}

void BiosKeyboard::force_escape() { forced_escape_ = true; }

}  // namespace pc
