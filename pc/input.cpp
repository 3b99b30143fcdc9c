#include "pc/input.h"

#include "pc/machine.h"

namespace pc {

namespace {

// Counted for the waits: whether a wait brought anything.
InputObserver* took_input() {
  Machine& m = machine();
  ++m.inputs_taken;
  return m.observer;
}

}  // namespace

void notify_pointer_moved(int x, int y) {
  if (InputObserver* observer = took_input()) observer->pointer_moved(x, y);
  machine().mouse.pointer_moved(x, y);
}

void notify_button_changed(MouseButton button, bool down) {
  if (InputObserver* observer = took_input()) observer->button_changed(button, down);
  machine().mouse.button_changed(button, down);
}

void notify_key(ScanCode code, bool down) {
  if (InputObserver* observer = took_input()) observer->key_changed(code, down);
  machine().keyboard.key_changed(code, down);
}

void notify_caps_lock(bool on) {
  if (InputObserver* observer = took_input()) observer->caps_lock(on);
  machine().keyboard.set_caps_lock(on);
}

void notify_quit() {
  Machine& m = machine();
  if (m.quit_asked) return;
  if (InputObserver* observer = took_input()) observer->quit();
  m.quit_asked = true;
  m.mouse.force_right_button();
  m.keyboard.force_escape();
}

void notify_picture_lost() { machine().video.mark_all_changed(); }

void observe_input(InputObserver* observer) { machine().observer = observer; }

}  // namespace pc
