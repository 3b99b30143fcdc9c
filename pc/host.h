// The boundary between the emulated machine and the world that runs it. A
// host does only what only a host can do: open and close the display, take
// the input that has arrived, present a picture, wait, and tell the time.
// Every rule of time (the program's clock, when input is taken, when the
// picture is shown, when waiting is allowed) is the machine's, in
// pc/waits.h; the machine calls a host only through this interface, and
// only the machine calls it.
#pragma once

#include <cstdint>
#include <string>

#include "pc/video_memory.h"

namespace pc {

// Where the host draws the mouse pointer, in screen pixels.
struct PointerPlace {
  bool visible = false;
  int x = 0;
  int y = 0;
  bool operator==(const PointerPlace& other) const {
    return visible == other.visible && (!visible || (x == other.x && y == other.y));
  }
  bool operator!=(const PointerPlace& other) const { return !(*this == other); }
};

class Host {
 public:
  // The wait of `wait` that only input or a quit request ends.
  static constexpr double kNoDeadline = -1;

  virtual ~Host() = default;

  // Opens the 640×480 picture. Returns an empty string on success, or a
  // plain sentence for the user that says why it could not be opened.
  virtual std::string open_display() = 0;
  virtual void close_display() = 0;

  // Hands the machine the input that has arrived since the last call, in
  // the order it happened, through the notifications of pc/input.h. Called
  // only in the program's first call at each reading of its clock (again
  // after each wait in that call), so it must be cheap when nothing has
  // arrived.
  virtual void take_input() = 0;

  // Shows `video` with the pointer drawn over it at `pointer`. The video
  // memory's changed rows (VideoMemory::changed_rows) are what differs
  // from the last picture this host showed; the machine marks them shown
  // when this returns true. False: not shown now (say, the host shows at
  // most one picture per display frame); the machine asks again before it
  // next hands over input and after the next wait.
  virtual bool present(const VideoMemory& video, PointerPlace pointer) = 0;

  // The host's time in milliseconds, from any fixed start. A host without
  // time of its own (the replay runner) answers the program's clock.
  virtual double now_ms() = 0;

  // Blocks until input has arrived, the user asked to quit, or now_ms()
  // reaches `deadline_ms` (never, with kNoDeadline). Returns false at once
  // when the host cannot wait because its time and input move only with
  // the program's clock: the machine then goes on as if the wait had ended.
  virtual bool wait(double deadline_ms) = 0;

  // For a host whose input falls due by the program's clock: the earliest
  // reading at which it may have input. Before it the machine need not ask
  // (an idle replay reads the mouse millions of times between events). 0,
  // for a host whose input can come at any time.
  virtual std::uint64_t input_due_ms() const { return 0; }

  // Whether a keystroke can still come, for a program waiting for one
  // (false for a script that holds no further key).
  virtual bool keystroke_may_come() const { return true; }

  // getch without a display reads the console. A host without one answers
  // false here, and the program's keyboard serves instead, as with a display.
  virtual bool has_console() const { return true; }
  // One character from the console, or -1 at once when there is none to
  // read (no standard input, or its end).
  virtual int read_console_char() { return -1; }

  // Asked once the program has returned: true when the run went wrong on
  // the host's side in a way the exit status must show (say, the display
  // was lost while the program ran).
  virtual bool run_failed() const { return false; }
};

}  // namespace pc
