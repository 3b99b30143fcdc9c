// The notifications through which a host hands its input to the machine,
// and the observers that watch them. Only hosts call the notifications, in
// the order the input happened; every input the machine receives passes
// here, so an observer (the session recorder) sees all of it, in any host.
#pragma once

#include "pc/bios_keyboard.h"
#include "pc/mouse_driver.h"

namespace pc {

void notify_pointer_moved(int x, int y);
void notify_button_changed(MouseButton button, bool down);
void notify_key(ScanCode code, bool down);
void notify_caps_lock(bool on);
// The user asked to quit (closed the window, or a signal). A program that
// ends on Esc or on the right button alone then ends, and the machine no
// longer waits for anything. Asking again changes nothing.
void notify_quit();
// The display lost what it showed (uncovered, resized): the whole picture
// is shown again at the next occasion. Not input: observers do not see it.
void notify_picture_lost();

// Sees every input as the machine takes it, before the machine acts on
// it, stamped by the program's clock (pc::clock_ms()).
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
};

// One observer at a time; null stops observing. It must outlive the
// observation. reset_machine forgets it.
void observe_input(InputObserver* observer);

}  // namespace pc
