/*
 * Types queued text into the keyboard line one stroke at a time. Typed and pasted text share a
 * queue; go_on has to be called repeatedly, and presses the next stroke only after took has marked
 * the last as taken and the keyboard's count is zero. A key or button press during a paste drops
 * whatever still waits and is itself swallowed through its release. The host's shift and Caps Lock
 * states are recorded meanwhile and put back once the queue is empty.
 */
#include "pc/typist.h"

namespace pc {

namespace {

constexpr ScanCode kShiftKeys[] = {ScanCode::LeftShift, ScanCode::RightShift, ScanCode::Ctrl,
                                   ScanCode::Alt};

// A key that makes a keystroke without a printable character: Esc, Enter,
// Backspace, Tab, the cursor and function keys. The others either type
// text, which a host in the character mode hands over as text, or make no
// keystroke at all (the shift and lock keys).
bool types_no_text(ScanCode code) {
  // The low byte is the character: 0x0D for Enter counts, 0x61 for a does not. A key word of 0
  // means the key makes no keystroke.
  const uint16_t key_word = key_word_for(code, 0);
  const uint8_t ascii = key_word & 0xFF;
  return key_word != 0 && (ascii < 0x20 || ascii > 0x7E);
}

}  // namespace

void Typist::type_text(std::string_view utf8) {
  if (quit_ || dropping_text_) return;
  if (paste_under_way()) {
    leave_out_the_rest(PasteProgress::State::Stopped);
    return;
  }
  if (reading_) queue(strokes_for_text(utf8), false);
}

void Typist::paste(std::string_view utf8) {
  if (quit_) return;
  if (paste_under_way()) {
    leave_out_the_rest(PasteProgress::State::Stopped);
    return;
  }
  const TextStrokes text = strokes_for_text(utf8);
  PasteProgress progress;
  progress.number = paste_.number + 1;
  progress.keystrokes = text.strokes.size();
  progress.unshowable = text.left_out;
  if (!reading_) {
    progress.state = PasteProgress::State::Unread;
    progress.left_out = progress.keystrokes;
  } else {
    progress.state =
        text.strokes.empty() ? PasteProgress::State::Done : PasteProgress::State::Typing;
    queue(text, true);
  }
  paste_ = progress;
}

void Typist::key(ScanCode code, bool down, KeyLine& line) {
  const std::size_t index = static_cast<std::size_t>(code);
  // The press that stopped a paste never reached the line, so its repeats and its release are
  // swallowed too.
  if (kept_keys_[index]) {
    if (!down) {
      kept_keys_[index] = false;
      dropping_text_ = false;
    }
    return;
  }
  if (down && paste_under_way()) {
    leave_out_the_rest(PasteProgress::State::Stopped);
    kept_keys_[index] = true;
    // The same key may also arrive as text through type_text, which drops it until the key is
    // released or another is pressed.
    dropping_text_ = true;
    return;
  }
  if (down) dropping_text_ = false;
  if (mode_ == KeyMode::Character) {
    // Releases are ignored here because go_on releases queued strokes itself.
    if (down && reading_ && !quit_ && types_no_text(code)) {
      strokes_.push_back(Queued{Stroke{code, false}, false});
    }
    return;
  }
  // While the typist types, the keyboard's shift keys are its own; the
  // host's are given back when it has finished.
  if (const uint8_t flag = held_flag(code)) {
    host_shift_keys_ = down ? static_cast<uint8_t>(host_shift_keys_ | flag)
                            : static_cast<uint8_t>(host_shift_keys_ & ~flag);
    if (has_work()) return;
  }
  line.key(code, down);
}

void Typist::caps_lock(bool on, KeyLine& line) {
  if (mode_ == KeyMode::Character) return;
  host_caps_lock_ = on;
  if (has_work()) return;
  line.caps_lock(on);
}

bool Typist::lets_button_through(MouseButton button, bool down) {
  const uint16_t bit = static_cast<uint16_t>(button);
  if (kept_buttons_ & bit) {
    if (!down) kept_buttons_ = static_cast<uint16_t>(kept_buttons_ & ~bit);
    return false;
  }
  if (!down || !paste_under_way()) return true;
  leave_out_the_rest(PasteProgress::State::Stopped);
  kept_buttons_ = static_cast<uint16_t>(kept_buttons_ | bit);
  return false;
}

void Typist::quit() {
  quit_ = true;
  if (!strokes_.empty()) leave_out_the_rest(PasteProgress::State::Unread);
}

void Typist::queue(const TextStrokes& text, bool pasted) {
  for (const Stroke& stroke : text.strokes) strokes_.push_back(Queued{stroke, pasted});
  if (pasted) pasted_waiting_ += text.strokes.size();
}

// The stroke already pressed is not among those waiting: of 10 pasted, with 3 taken and 1 down, 6
// are left out, and took later brings the typed count to 4.
void Typist::leave_out_the_rest(PasteProgress::State why) {
  strokes_.clear();
  if (pasted_waiting_ == 0) return;
  paste_.left_out += pasted_waiting_;
  paste_.state = why;
  pasted_waiting_ = 0;
}

void Typist::took() {
  taken_ = true;
  if (!pressed_.pasted) return;
  ++paste_.typed;
  if (paste_.state == PasteProgress::State::Typing && !paste_under_way()) {
    paste_.state = PasteProgress::State::Done;
  }
}

// Releases the last stroke before pressing the next, which may happen in the same call. Strokes
// wait while nothing is reading, and restore runs only once none are left.
void Typist::go_on(const BiosKeyboard& keyboard, KeyLine& line) {
  if (down_) {
    if (!taken_) return;
    line.key(pressed_.stroke.code, false);
    if (pressed_.stroke.shifted) line.key(ScanCode::LeftShift, false);
    down_ = false;
  }
  if (!strokes_.empty()) {
    if (!reading_ || keyboard.count() != 0) return;
    const Queued next = strokes_.front();
    strokes_.pop_front();
    if (next.pasted) --pasted_waiting_;
    press(next, keyboard, line);
    return;
  }
  if (restore_) restore(keyboard, line);
}

// Held shift keys and Caps Lock are cleared first, as they would change the stroke: a would come
// out as A.
void Typist::press(const Queued& next, const BiosKeyboard& keyboard, KeyLine& line) {
  const uint8_t flags = keyboard.shift_flags();
  if (flags & kCapsLockOn) line.caps_lock(false);
  for (const ScanCode shift_key : kShiftKeys) {
    if (flags & held_flag(shift_key)) line.key(shift_key, false);
  }
  if (next.stroke.shifted) line.key(ScanCode::LeftShift, true);
  line.key(next.stroke.code, true);
  pressed_ = next;
  down_ = true;
  taken_ = false;
  restore_ = true;
}

// Sends only the differences between the keyboard's flags and the host's recorded state, so a key
// the host released meanwhile is not pressed again.
void Typist::restore(const BiosKeyboard& keyboard, KeyLine& line) {
  restore_ = false;
  const uint8_t flags = keyboard.shift_flags();
  for (const ScanCode shift_key : kShiftKeys) {
    const uint8_t flag = held_flag(shift_key);
    const bool held = (host_shift_keys_ & flag) != 0;
    if (((flags & flag) != 0) != held) line.key(shift_key, held);
  }
  if (((flags & kCapsLockOn) != 0) != host_caps_lock_) line.caps_lock(host_caps_lock_);
}

}  // namespace pc
