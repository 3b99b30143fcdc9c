// The boundary between the emulated machine and the world that runs it. A
// host opens the display, turns input into the machine's notifications
// (pc/input.h), shows the picture and keeps time. The machine calls a host
// only through this interface, and only the machine calls it.
#pragma once

#include <string>

namespace pc {

enum class PollKind {
  MouseRead,      // the program read the mouse (interrupt 33h function 03h)
  KeyboardCheck,  // the program asked whether a key is waiting
};

class Host {
 public:
  virtual ~Host() = default;

  // Opens the 640×480 picture. Returns an empty string on success, or a
  // plain sentence for the user that says why it could not be opened.
  virtual std::string open_display() = 0;
  virtual void close_display() = 0;

  // The machine's clock (Machine::clock_ms) has already been advanced for
  // the call when poll and delay are called.
  //
  // The program polls. Deliver the input that is due. When nothing is
  // waiting for the program and the picture has not changed, a host may
  // block for input for a few milliseconds, so that a program that polls
  // without pause does not burn a core.
  virtual void poll(PollKind kind) = 0;

  // The program waits `milliseconds` of its clock; input keeps arriving
  // meanwhile.
  virtual void delay(unsigned milliseconds) = 0;

  // Up to `steps` delays of `step_ms` each, as a loop of delay(step_ms)
  // and a keyboard check would take them: the wait ends after the first
  // delay at whose end a keystroke is waiting in the BIOS buffer. Returns
  // the number of delays taken, 1 to `steps` (0 when `steps` is 0). The
  // host moves the machine's clock on by `step_ms` for each of them,
  // wherever it spent its time, and delivers the input that arrived during
  // a delay only once the clock has been moved on for it, as the machine
  // does for delay().
  //
  // This implementation takes the delays one by one, each as the machine's
  // delay() and poll(PollKind::KeyboardCheck), which is exact for a host on
  // a virtual clock. A host on real time may instead block once, until a
  // keystroke or the wait's end.
  virtual unsigned delay_until_keystroke(unsigned steps, unsigned step_ms);

  // getch with a display open: block until the BIOS buffer holds a
  // keystroke, advancing the machine's clock by 1 ms for each look at the
  // input. Returns false when none will ever come.
  virtual bool wait_for_keystroke() = 0;

  // getch without a display: one character from the console, or -1 at once
  // when there is none to read (no standard input, or its end).
  virtual int read_console_char() = 0;

  // Asked once the program has returned: true when the run went wrong on
  // the host's side in a way the exit status must show (say, the display
  // was lost while the program ran).
  virtual bool run_failed() const { return false; }
};

}  // namespace pc
