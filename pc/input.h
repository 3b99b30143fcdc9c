// The notifications through which a host hands its input to the machine.
// Only hosts call them, in the order the input happened.
#pragma once

#include "pc/bios_keyboard.h"
#include "pc/mouse_driver.h"

namespace pc {

void notify_pointer_moved(int x, int y);
void notify_button_changed(MouseButton button, bool down);
void notify_key(ScanCode code, bool down);
void notify_caps_lock(bool on);
// The user asked to quit (closed the window, or a signal). A program that
// ends on Esc or on the right button alone then ends.
void notify_quit();

}  // namespace pc
