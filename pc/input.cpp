/*
 * Counts input as the host hands it over, tells the observer, then passes it on. Pointer, button
 * and quit notifications tell the observer themselves; keys and Caps Lock go to the typist with
 * the observed key line, which tells the observer only of what the typist sends through it.
 */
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

class ObservedKeyLine final : public KeyLine {
 public:
  // A key sent straight on raises the count twice, in notify_key and here, so the count shows that
  // input came, not how much.
  void key(ScanCode code, bool down) override {
    if (InputObserver* observer = took_input()) observer->key_changed(code, down);
    machine().keyboard.key_changed(code, down);
  }
  void caps_lock(bool on) override {
    if (InputObserver* observer = took_input()) observer->caps_lock(on);
    machine().keyboard.set_caps_lock(on);
  }
};

}  // namespace

KeyLine& observed_key_line() {
  static ObservedKeyLine line;
  return line;
}

void set_key_mode(KeyMode mode) { machine().typist.set_mode(mode); }

void notify_pointer_moved(int x, int y) {
  if (InputObserver* observer = took_input()) observer->pointer_moved(x, y);
  machine().mouse.pointer_moved(x, y);
}

void notify_button_changed(MouseButton button, bool down) {
  Machine& m = machine();
  if (!m.typist.lets_button_through(button, down)) {
    // Withheld from observer and mouse alike, yet counted, so a wait still sees that something
    // came.
    ++m.inputs_taken;
    return;
  }
  if (InputObserver* observer = took_input()) observer->button_changed(button, down);
  m.mouse.button_changed(button, down);
}

void notify_key(ScanCode code, bool down) {
  Machine& m = machine();
  ++m.inputs_taken;
  m.typist.key(code, down, observed_key_line());
}

void notify_caps_lock(bool on) {
  Machine& m = machine();
  ++m.inputs_taken;
  m.typist.caps_lock(on, observed_key_line());
}

void notify_text(std::string_view utf8) {
  Machine& m = machine();
  ++m.inputs_taken;
  m.typist.type_text(utf8);
}

void notify_paste(std::string_view utf8) {
  Machine& m = machine();
  ++m.inputs_taken;
  m.typist.paste(utf8);
}

void notify_quit() {
  Machine& m = machine();
  if (m.quit_asked) return;
  // Told before the button and Escape are forced, and once only, since a repeated request has
  // already returned.
  if (InputObserver* observer = took_input()) observer->quit();
  m.quit_asked = true;
  m.typist.quit();
  m.mouse.force_right_button();
  m.keyboard.force_escape();
}

void notify_picture_lost() { machine().video.mark_all_changed(); }

const PasteProgress& paste_progress() { return machine().typist.paste_progress(); }

void observe_input(InputObserver* observer) { machine().observer = observer; }

}  // namespace pc
