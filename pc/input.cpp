#include "pc/input.h"

#include "pc/machine.h"

namespace pc {

void notify_pointer_moved(int x, int y) { machine().mouse.pointer_moved(x, y); }

void notify_button_changed(MouseButton button, bool down) {
  machine().mouse.button_changed(button, down);
}

void notify_key(ScanCode code, bool down) { machine().keyboard.key_changed(code, down); }

void notify_caps_lock(bool on) { machine().keyboard.set_caps_lock(on); }

void notify_quit() {
  machine().mouse.force_right_button();
  machine().keyboard.force_escape();
}

}  // namespace pc
