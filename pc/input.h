// The notifications through which a host hands its input to the machine,
// and the observers that watch them. Only hosts call the notifications, in
// the order the input happened; every input the machine receives passes
// here, so an observer (the session recorder) sees all of it, in any host.
#pragma once

#include <cstdint>
#include <string_view>

#include "pc/bios_keyboard.h"
#include "pc/mouse_driver.h"
#include "pc/typist.h"
#include "pc/video_memory.h"

namespace pc {

// How the host's keys reach the program (pc/typist.h): by position, the
// machine's mode from power-on and the replay runner's, or by character.
// A host sets it before the program runs.
void set_key_mode(KeyMode mode);

void notify_pointer_moved(int x, int y);
// A press during a paste stops the paste and goes no further, nor does
// its release.
void notify_button_changed(MouseButton button, bool down);
// A key at a position on the keyboard, pressed (again, while held: a
// typematic repeat) or released. In the position mode it goes to the BIOS
// keyboard as it comes; in the character mode only the keys that type no
// text count, each press as one keystroke typed in turn.
void notify_key(ScanCode code, bool down);
// Caps Lock as the system has it; the character mode leaves it to the
// system, whose text already shows it.
void notify_caps_lock(bool on);
// Text the system typed, as UTF-8 (a layout's characters, dead keys,
// input methods, a phone's keyboard): typed while the program reads the
// keyboard, otherwise dropped.
void notify_text(std::string_view utf8);
// Text to paste, as UTF-8: typed one keystroke at a time as the program
// takes them, while it reads the keyboard; a line break is Enter.
void notify_paste(std::string_view utf8);
// The user asked to quit (closed the window, or a signal). A program that
// ends on Esc or on the right button alone then ends, and the machine no
// longer waits for anything. Asking again changes nothing.
void notify_quit();
// The display lost what it showed (uncovered, resized): the whole picture
// is shown again at the next occasion. Not input: observers do not see it.
void notify_picture_lost();

// How the latest paste goes, for a host to show the user.
const PasteProgress& paste_progress();

// Sees every input as the machine takes it, before the machine acts on
// it, stamped by the program's clock (pc::clock_ms()). Of the keyboard it
// sees what reaches the BIOS keyboard: the keys by position in the
// position mode, the typist's keystrokes in the character mode.
class InputObserver {
 public:
  virtual ~InputObserver() = default;
  virtual void pointer_moved(int x, int y) = 0;
  virtual void button_changed(MouseButton button, bool down) = 0;
  virtual void key_changed(ScanCode code, bool down) = 0;
  virtual void caps_lock(bool on) = 0;
  virtual void quit() = 0;
  // The display could not be opened, so no input will come from it.
  virtual void no_display() = 0;
  // The machine is about to ask the host for input at a new reading of
  // the clock, which is where a replay delivers what came at that
  // reading; `picture` is as the program has drawn it, and the host has
  // shown `pictures_shown` pictures so far.
  virtual void taking_input(const VideoMemory& picture, std::uint64_t pictures_shown) {
    (void)picture;
    (void)pictures_shown;
  }
};

// One observer at a time; null stops observing. It must outlive the
// observation. reset_machine forgets it.
void observe_input(InputObserver* observer);

}  // namespace pc
