// The BIOS keyboard behind interrupt 16h: the keystroke buffer that the
// keyboard interrupt fills, and the shift flags.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

namespace pc {

// PC scan codes, set 1, by key position. Values are fixed by the hardware.
enum class ScanCode : uint8_t {
  Esc = 1,
  Digit1 = 2, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Digit0 = 11,
  Minus = 12, Equals = 13, Backspace = 14, Tab = 15,
  Q = 16, W, E, R, T, Y, U, I, O, P,
  LeftBracket = 26, RightBracket = 27, Enter = 28, Ctrl = 29,
  A = 30, S, D, F, G, H, J, K, L,
  Semicolon = 39, Apostrophe = 40, Grave = 41, LeftShift = 42, Backslash = 43,
  Z = 44, X, C, V, B, N, M,
  Comma = 51, Period = 52, Slash = 53, RightShift = 54, KeypadMultiply = 55,
  Alt = 56, Space = 57, CapsLock = 58,
  F1 = 59, F2, F3, F4, F5, F6, F7, F8, F9, F10 = 68,
  NumLock = 69, ScrollLock = 70,
  Home = 71, Up = 72, PageUp = 73, KeypadMinus = 74, Left = 75, Keypad5 = 76,
  Right = 77, KeypadPlus = 78, End = 79, Down = 80, PageDown = 81,
  Insert = 82, Delete = 83,
  F11 = 87, F12 = 88,
};

// Bits of the shift flags byte; fixed by the BIOS.
enum ShiftFlag : uint8_t {
  kRightShift = 1,
  kLeftShift = 2,
  kCtrl = 4,
  kAlt = 8,
  kScrollLockOn = 16,
  kNumLockOn = 32,
  kCapsLockOn = 64,
  kInsertOn = 128,
};

class BiosKeyboard {
 public:
  // The real buffer has 16 slots of which one always stays empty.
  static constexpr int kCapacity = 15;

  // Function 01h: true and the key word when a keystroke is waiting; it
  // stays in the buffer.
  bool peek(uint16_t& key_word);
  // Function 00h without the wait: true and the key word when a keystroke
  // was waiting, which is removed.
  bool take(uint16_t& key_word);
  // Function 02h. Caps Lock in it is the state the last keystroke taken
  // was typed with while keystrokes typed after a change wait (see
  // caps_lock_changed).
  uint8_t shift_flags() const {
    const uint8_t caps_lock = caps_lock_shown_ ? kCapsLockOn : 0;
    return static_cast<uint8_t>((shift_flags_ & ~kCapsLockOn) | caps_lock);
  }
  int count() const { return count_; }

  // Appends a key word; when the buffer is full the keystroke is dropped
  // (the real BIOS beeps) and false is returned.
  bool push(uint16_t key_word);

  // Notifications from the host: a key at a position went down (also as a
  // typematic repeat) or up. A key that goes down is turned into its key
  // word as the BIOS does on a US layout, with Shift, Caps Lock, Ctrl and
  // Alt applied; Shift, Ctrl, Alt and the lock keys change only the flags.
  void key_changed(ScanCode code, bool down);
  void set_caps_lock(bool on);
  // From now on Esc is always waiting: how a request to quit reaches a
  // program that ends on Esc.
  void force_escape();

 private:
  // A program reads Caps Lock after it takes a key (this one does, to
  // tell the case of a letter), so keystrokes and toggles that arrive
  // together (typed while the program was busy) would all be read with
  // the last state. A change made while keystrokes wait is shown once the
  // program takes the first keystroke typed after it, or finds none
  // waiting; the key words themselves always carry the state they were
  // typed with.
  void caps_lock_changed(bool on);
  void show_caps_lock_changes_before(uint64_t keystroke);

  struct CapsLockChange {
    uint64_t keystrokes_before;  // how many were pushed before the change
    bool on;
  };

  std::array<uint16_t, kCapacity> ring_{};
  int head_ = 0;
  int count_ = 0;
  // The keyboard's own flags, which the key words are made with.
  uint8_t shift_flags_ = 0;
  bool caps_lock_shown_ = false;
  // At most one a keystroke waiting, and one after the last.
  std::deque<CapsLockChange> caps_lock_changes_;
  uint64_t keystrokes_pushed_ = 0;
  uint64_t keystrokes_taken_ = 0;
  uint8_t held_locks_ = 0;  // toggle flags of the lock keys now held down
  bool forced_escape_ = false;
};

// The flag a Shift, Ctrl or Alt key holds while it is down; 0 for any
// other key.
uint8_t held_flag(ScanCode code);

// The key word the BIOS makes for a key going down with these shift flags;
// 0 for keys that make none (Shift, Ctrl, Alt, the lock keys).
uint16_t key_word_for(ScanCode code, uint8_t shift_flags);

// The key that types the printable ASCII character `ascii` on a US layout
// with Caps Lock off, and whether Shift is held for it: the BIOS's own key
// words read backwards. A character both the main block and the keypad
// type (* - +) comes from the main block. False for any other character.
bool key_for_character(char ascii, ScanCode& code, bool& shifted);

}  // namespace pc
