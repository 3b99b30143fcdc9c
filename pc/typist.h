// The typist: text that a host hands over (typed by character, or pasted)
// reaches the program as keystrokes of the machine's US keyboard, one at a
// time, each once the program has taken the one before and read its shift
// flags, and only while the program reads the keyboard. Each character
// becomes the key and shift state that type it on a US layout
// (pc/typed_text.h), with Shift held and Caps Lock off while the program
// reads the key and its flags, released after.
//
// In the character mode, the hosts' keys by position only stand for the
// keys that type no text (Esc, Enter, Backspace, Tab, the arrows and
// function keys), which the typist types in turn, between the characters;
// the text of the others comes as text, and the shift keys and Caps Lock
// are the typist's. In the position mode every key by position goes to
// the BIOS keyboard as it comes, as on the old PC.
//
// Every keystroke the typist makes goes out through a KeyLine, which in
// the machine is the one observable place all input passes (pc/input.cpp):
// a recording of a session holds the typist's presses and releases at the
// readings of the clock where the typist made them, and replays them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>

#include "pc/bios_keyboard.h"
#include "pc/mouse_driver.h"
#include "pc/typed_text.h"

namespace pc {

enum class KeyMode {
  Position,   // keys by position, straight to the BIOS keyboard
  Character,  // text by character, through the typist
};

// How the latest paste goes, for a host to show.
struct PasteProgress {
  enum class State {
    None,     // nothing pasted yet
    Typing,   // keystrokes still to go
    Done,     // the program took every keystroke
    Stopped,  // a key or button pressed during the paste stopped it
    Unread,   // the program was not reading the keyboard, or stopped
  };
  State state = State::None;
  std::uint64_t number = 0;    // counts the pastes, so a new one shows
  std::size_t keystrokes = 0;  // the keystrokes the text makes
  std::size_t typed = 0;       // taken by the program so far
  std::size_t refused = 0;     // of those, the program had no room for
  std::size_t left_out = 0;    // keystrokes not typed since it stopped
  std::size_t unshowable = 0;  // characters with no keystroke

  bool operator==(const PasteProgress& other) const {
    return state == other.state && number == other.number && keystrokes == other.keystrokes &&
           typed == other.typed && refused == other.refused && left_out == other.left_out &&
           unshowable == other.unshowable;
  }
};

// Where the typist's keystrokes go.
class KeyLine {
 public:
  virtual void key(ScanCode code, bool down) = 0;
  virtual void caps_lock(bool on) = 0;

 protected:
  ~KeyLine() = default;
};

// The machine's keyboard line (pc/input.cpp): the one observable place,
// which shows each keystroke to the input observer and hands it to the
// BIOS keyboard.
KeyLine& observed_key_line();

class Typist {
 public:
  void set_mode(KeyMode mode) { mode_ = mode; }
  KeyMode mode() const { return mode_; }

  // From the hosts, in the order the input happened.
  // Typed text: dropped unless the program reads the keyboard; stops a
  // paste under way instead of being typed.
  void type_text(std::string_view utf8);
  // Pasted text: a line break is Enter; the rest as typed text. Refused
  // whole (PasteProgress::State::Unread) unless the program reads the
  // keyboard; during another paste it only stops that one, as a key would.
  void paste(std::string_view utf8);
  // A key by position, handled by the mode (see above). A press during a
  // paste stops it and goes no further, nor do its repeats and release.
  void key(ScanCode code, bool down, KeyLine& line);
  // Caps Lock as the system has it: followed in the position mode (once
  // the typist has finished typing), the system's business in the
  // character mode, whose text already shows it.
  void caps_lock(bool on, KeyLine& line);
  // A button: false when it must go no further, being a press during a
  // paste (which it stops) or the release of such a press.
  bool lets_button_through(MouseButton button, bool down);
  // The user asked to quit: nothing more is typed.
  void quit();

  // What the machine sees the program do. The program reads the keyboard
  // from any service of the keyboard (interrupt 16h, _bios_keybrd, kbhit,
  // getch, the half-blink) until it next reads the mouse, which leaves out
  // whatever is still to type.
  void program_reads_keyboard() { reading_ = true; }
  void program_reads_mouse() {
    reading_ = false;
    if (!strokes_.empty()) leave_out_the_rest(PasteProgress::State::Unread);
  }
  // The program took a keystroke out of the BIOS buffer. When that leaves
  // the buffer empty, it was the typist's, whose shift flags the program
  // reads right after, at the same reading of its clock.
  void keystroke_taken(const BiosKeyboard& keyboard) {
    const bool typists = down_ && !taken_ && keyboard.count() == 0;
    last_taken_pasted_ = typists && pressed_.pasted;
    refused_before_ = refused_last_;
    refused_last_ = false;
    if (typists) took();
  }
  // The program had no room for the keystroke it took last: a pasted one
  // counts as refused, not typed. True unless the keystroke taken before
  // it was refused too, so that a run of refusals is said once.
  bool keystroke_refused() {
    if (refused_last_) return false;
    refused_last_ = true;
    if (last_taken_pasted_) ++paste_.refused;
    return !refused_before_;
  }

  // Whether go_on has anything to do.
  bool has_work() const { return down_ || !strokes_.empty() || restore_; }
  // At each taking of input, after the host's: lets go of a keystroke the
  // program has taken, then presses the next one if the program reads the
  // keyboard and the BIOS buffer is empty; with nothing left to type, gives
  // the keyboard back the shift keys and Caps Lock as the host last had
  // them. The machine takes input only at the first call of the program at
  // a reading of its clock, so a keystroke taken is let go at a later
  // reading than the one at which the program took it and read its flags.
  void go_on(const BiosKeyboard& keyboard, KeyLine& line);

  const PasteProgress& paste_progress() const { return paste_; }

 private:
  struct Queued {
    Stroke stroke;
    bool pasted = false;
  };

  bool paste_under_way() const { return pasted_waiting_ > 0; }
  void queue(const TextStrokes& text, bool pasted);
  void leave_out_the_rest(PasteProgress::State why);
  void took();
  void press(const Queued& next, const BiosKeyboard& keyboard, KeyLine& line);
  void restore(const BiosKeyboard& keyboard, KeyLine& line);

  KeyMode mode_ = KeyMode::Position;
  bool reading_ = false;  // the program reads the keyboard
  std::deque<Queued> strokes_;
  std::size_t pasted_waiting_ = 0;  // of strokes_, those of the paste
  // The keystroke pressed last, while it is down.
  bool down_ = false;
  Queued pressed_;
  bool taken_ = false;  // the program has taken it
  // Of the keystroke the program took last: pasted, refused; and whether
  // the one before it was refused.
  bool last_taken_pasted_ = false;
  bool refused_last_ = false;
  bool refused_before_ = false;
  // The typist has changed the shift keys or Caps Lock and has yet to
  // give them back as the host has them.
  bool restore_ = false;
  uint8_t host_shift_keys_ = 0;  // the shift flags of the keys the host holds
  bool host_caps_lock_ = false;  // Caps Lock as the host last told it
  // Keys and buttons whose press stopped a paste: their repeats and
  // release go no further either, nor the text of that press, which the
  // host hands over after the key (until another key goes down).
  std::array<bool, 256> kept_keys_{};
  uint16_t kept_buttons_ = 0;  // MouseButton bits
  bool dropping_text_ = false;
  bool quit_ = false;
  PasteProgress paste_;
};

}  // namespace pc
