// What the host asks of X11 itself, beside SDL, when the window is on an X
// display. Elsewhere these fall back to SDL or do nothing.
#pragma once

#include <SDL_events.h>
#include <SDL_video.h>

#include <functional>
#include <optional>
#include <string>

struct _XDisplay;  // Xlib's Display

namespace hosts::sdl {

// SDL's own connection to the X server that holds `window`; null when the
// window is not on X11.
::_XDisplay* x_display_of(SDL_Window* window);

// Whether Caps Lock is on for the keyboard that types into `window`. SDL's
// own modifier state cannot be trusted for this on X11: it starts with
// Caps Lock off whatever the keyboard says, until keys have been pressed in
// the window. So on X11 the X server is asked (its locked Lock modifier,
// through the keyboard extension, on SDL's own connection); elsewhere SDL's
// modifier state is taken.
bool system_caps_lock(SDL_Window* window);

// The Caps Lock state an X key event carries: the Lock modifier in its
// state, which is the keyboard's state as the key went down or up (before
// the key itself acted). Nothing when `message` is not an X key event.
std::optional<bool> caps_lock_of_x_key_event(const SDL_SysWMmsg* message);

// Why the X display `name` (DISPLAY's value) could not be opened, as far
// as its socket tells, for a person: no X server listens there, or one
// does and refused the connection (libxcb has then written the server's
// own reason on standard error, such as missing authorization).
std::string x_display_failure(const std::string& name);

// Whether a window manager runs that can take the window to fullscreen
// (one that says so through _NET_SUPPORTING_WM_CHECK). Without one, SDL's
// fullscreen request goes nowhere. True when the display is not X11.
bool window_manager_running(SDL_Window* window);

// Waiting for input on SDL's own connection to the X server. SDL's event
// wait (2.26) wakes itself by sending an X event to the window over a
// second connection; one sent just before the window is destroyed can
// reach the server after it, and the X error that answers it ends the
// process when SDL shuts down. Waiting on the connection directly never
// sends one, and costs less.
class X11Input {
 public:
  // Finds the connection of the display that holds `window`, if it is X11.
  explicit X11Input(SDL_Window* window);
  bool available() const { return display_ != nullptr; }
  // True once the X server has closed the connection or it broke. The
  // socket is asked, not Xlib: Xlib's first read of a closed connection
  // runs its fatal I/O error handler, which ends the process. False when
  // the display is not X11. The look also notes whether anything has
  // arrived on the socket, for the pump that follows it.
  bool connection_lost();
  // The display's name, as DISPLAY gave it.
  const char* display_name() const;
  // Returns when the connection has input, `wake_fd` (if not -1) becomes
  // readable, a signal arrives or `timeout_ms` have passed (never, when it
  // is negative). Call with SDL's events all taken.
  void wait(int timeout_ms, int wake_fd);

  // Hands SDL's event pump the events that have arrived on the
  // connection, a portion of a few dozen at a time, calling `take_pumped`
  // after each to take what SDL made of them, and returns true; false,
  // having done nothing, when the display is not X11 or an input method
  // server takes the keys (XMODIFIERS names one), whose answers Xlib must
  // read while SDL pumps: SDL_PollEvent serves then.
  //
  // SDL's pump (2.26) looks through the whole of Xlib's queue for every
  // key release it handles, to tell a typematic repeat, and reads the
  // connection for as long as anything arrives, so input that piles up
  // while the program does not run (the process stopped or starved while
  // a storm of input goes on) costs it time in the order of the square of
  // the events, and the window answers nothing, the close and Ctrl+F5
  // included, for seconds or minutes. Here the events are taken off
  // Xlib's queue and put back a portion at a time, and while SDL pumps a
  // portion XCB owns the connection's events, so Xlib reads no more: SDL
  // sees every event in its order and never a long queue.
  //
  // SDL's pump runs at least once after each wait and every 50 ms of
  // `now_ms` (the host's clock) while input is taken, for timers of its
  // own (a focus change it holds back for a moment); otherwise a call that
  // finds nothing arrived and nothing queued pumps nothing, as there is
  // nothing for SDL to do: the program takes input again at every reading
  // of its clock, many times in one wake-up. Nothing can have arrived when
  // Xlib was found idle (known_idle) and the socket had nothing to read at
  // the look connection_lost took just before.
  bool pump_in_portions(double now_ms, const std::function<void()>& take_pumped);

 private:
  // Whether Xlib has nothing queued, nothing read and nothing left to
  // send: its queue was found empty after a flush and a read, and no
  // request has been made since (making one may read what has arrived).
  bool known_idle() const;

  ::_XDisplay* display_ = nullptr;
  bool portions_allowed_ = false;
  bool pumped_since_wait_ = false;
  double pumped_ms_ = 0;  // when SDL was last pumped
  bool readable_at_look_ = true;
  // The request that came next when Xlib's queue was last found empty,
  // and whether it was.
  bool found_idle_ = false;
  unsigned long idle_at_request_ = 0;
};

}  // namespace hosts::sdl
