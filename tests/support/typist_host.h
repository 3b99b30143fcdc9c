// A test host for the editor: a list of keyboard actions is played in
// order, each once its time has come and the BIOS buffer is empty, so that
// the editor takes every key in turn.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "pc/bios_keyboard.h"
#include "pc/null_host.h"

namespace testing_support {

struct KeyAction {
  enum class Kind { Key, Hold, Release, CapsLock };
  Kind kind = Kind::Key;
  pc::ScanCode code = pc::ScanCode::Esc;  // Key: the key; Hold/Release: which Shift
  bool on = false;                        // CapsLock
  unsigned long at_ms = 0;                // not before this clock time
};

class TypistHost : public pc::NullHost {
 public:
  // When the actions have run out and the clock passes this, Esc is forced,
  // so a test that forgot its Esc fails instead of hanging.
  static constexpr unsigned long kGiveUpMs = 30 * 60 * 1000;

  // Plays the actions due at the clock: the editor waits in delays and
  // checks the keyboard after each, so each new clock reading is a chance.
  void take_input() override;

  void press(pc::ScanCode code, unsigned long at_ms = 0);
  void hold(pc::ScanCode shift);
  void release(pc::ScanCode shift);
  void caps_lock(bool on);
  // Each character of `text` as its unshifted key (lower-case letters,
  // digits, space and the unshifted punctuation of a US layout).
  void type(const std::string& text);

  std::deque<KeyAction> actions;
  // Called at every new clock reading, with the clock already advanced.
  std::function<void(unsigned long clock_ms)> on_new_reading;
};

// The key that gives `c` unshifted on a US layout.
pc::ScanCode key_for(char c);

}  // namespace testing_support
