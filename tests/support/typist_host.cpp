/*
 * Plays a scripted typist against the machine. The methods that describe typing only append to one
 * queue, and take_input later turns the due entries at its front into key notifications. An entry
 * that is not yet due holds back those behind it, so the order of the calls is the order of the
 * typing.
 */
#include "tests/support/typist_host.h"

#include <stdexcept>

#include "pc/input.h"
#include "pc/machine.h"

namespace testing_support {

void TypistHost::take_input() {
  const unsigned long clock_ms = pc::machine().clock_ms;
  // The buffer is checked again before each action. A key that lands in it ends the loop until the
  // program has read it, while a Shift or Caps Lock change that leaves it empty lets the next
  // action follow at once.
  while (!actions.empty() && actions.front().at_ms <= clock_ms &&
         pc::machine().keyboard.count() == 0) {
    // Copied, because pop_front destroys the entry.
    const KeyAction action = actions.front();
    actions.pop_front();
    switch (action.kind) {
      case KeyAction::Kind::Key:
        pc::notify_key(action.code, true);
        pc::notify_key(action.code, false);
        break;
      case KeyAction::Kind::Hold:
        pc::notify_key(action.code, true);
        break;
      case KeyAction::Kind::Release:
        pc::notify_key(action.code, false);
        break;
      case KeyAction::Kind::CapsLock:
        pc::notify_caps_lock(action.on);
        break;
    }
  }
  if (actions.empty() && clock_ms > kGiveUpMs) pc::machine().keyboard.force_escape();
  if (on_new_reading) on_new_reading(clock_ms);
}

void TypistHost::press(pc::ScanCode code, unsigned long at_ms) {
  actions.push_back({KeyAction::Kind::Key, code, false, at_ms});
}

// With a time of 0 the action is due as soon as it reaches the front of the queue.
void TypistHost::hold(pc::ScanCode shift) {
  actions.push_back({KeyAction::Kind::Hold, shift, false, 0});
}

void TypistHost::release(pc::ScanCode shift) {
  actions.push_back({KeyAction::Kind::Release, shift, false, 0});
}

void TypistHost::caps_lock(bool on) {
  actions.push_back({KeyAction::Kind::CapsLock, pc::ScanCode::CapsLock, on, 0});
}

void TypistHost::type(const std::string& text) {
  for (char c : text) press(key_for(c));
}

// Relies on the scan codes running on without gaps within each row of keys: 'e' is at index 2 of
// the top row, so its code is Q's plus 2. The digits end with 0 because that key follows 9. A
// character without an unshifted key, such as 'E', throws.
pc::ScanCode key_for(char c) {
  using pc::ScanCode;
  static const std::string kDigits = "1234567890";
  static const std::string kTopRow = "qwertyuiop";
  static const std::string kHomeRow = "asdfghjkl";
  static const std::string kBottomRow = "zxcvbnm";
  if (kDigits.find(c) != std::string::npos) {
    return static_cast<ScanCode>(static_cast<int>(ScanCode::Digit1) + kDigits.find(c));
  }
  if (kTopRow.find(c) != std::string::npos) {
    return static_cast<ScanCode>(static_cast<int>(ScanCode::Q) + kTopRow.find(c));
  }
  if (kHomeRow.find(c) != std::string::npos) {
    return static_cast<ScanCode>(static_cast<int>(ScanCode::A) + kHomeRow.find(c));
  }
  if (kBottomRow.find(c) != std::string::npos) {
    return static_cast<ScanCode>(static_cast<int>(ScanCode::Z) + kBottomRow.find(c));
  }
  switch (c) {
    case ' ': return ScanCode::Space;
    case '-': return ScanCode::Minus;
    case '=': return ScanCode::Equals;
    case '[': return ScanCode::LeftBracket;
    case ']': return ScanCode::RightBracket;
    case ';': return ScanCode::Semicolon;
    case '\'': return ScanCode::Apostrophe;
    case '\\': return ScanCode::Backslash;
    case ',': return ScanCode::Comma;
    case '.': return ScanCode::Period;
    case '/': return ScanCode::Slash;
    default: throw std::invalid_argument(std::string("no unshifted key types ") + c);
  }
}

}  // namespace testing_support
