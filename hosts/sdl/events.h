// The window's events as the machine's input: pointer moves mapped to
// screen pixels, the three buttons, keys by position (hosts/keys.h), the
// text the system types (in the character mode), Caps Lock as the system
// has it, closing the window as a request to quit. The host's own keys
// (Alt+Enter fullscreen, Ctrl+F5 screenshot, Ctrl+V and Shift+Insert
// paste) are acted on here and never reach the machine.
#pragma once

#include <SDL_events.h>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "hosts/sdl/window_title.h"
#include "pc/typist.h"

namespace hosts::sdl {

class SdlWindow;
class X11Input;

class WindowEvents {
 public:
  // `on_screenshot` hears the name of each screenshot Ctrl+F5 saved.
  WindowEvents(SdlWindow& window, X11Input& x11_input, pc::KeyMode keys,
               std::function<void(const std::string&)> on_screenshot);
  ~WindowEvents();
  WindowEvents(const WindowEvents&) = delete;
  WindowEvents& operator=(const WindowEvents&) = delete;

  // Hands every event that has arrived to the machine, in order, and shows
  // in the title how a paste goes (`now_ms` on the host's clock).
  void take_all(double now_ms);
  // Tells the machine the system's Caps Lock state as it is now, when it
  // differs from what the machine was last told: when the display opens
  // and when the window gains focus. Between those, each key brings the
  // state it was typed with.
  void follow_caps_lock();

 private:
  // The events SDL's queue holds, without asking SDL for more.
  void take_queued();
  void handle(const SDL_Event& event);
  void handle_window_event(const SDL_WindowEvent& event);
  void handle_key(const SDL_KeyboardEvent& event);
  void tell_caps_lock(bool on);
  bool run_host_key(const SDL_KeyboardEvent& event);
  bool types_its_own_text(const SDL_KeyboardEvent& event) const;
  void paste_clipboard();
  void pointer_at(int point_x, int point_y);
  void pass_motion();

  SdlWindow& window_;
  X11Input& x11_input_;
  pc::KeyMode keys_;
  std::function<void(const std::string&)> on_screenshot_;
  WindowTitle title_;
  // Keys whose press the host kept for itself; their repeats and release
  // are kept too.
  std::array<bool, SDL_NUM_SCANCODES> kept_keys_{};
  bool caps_lock_on_ = false;  // as last told to the machine
  // The Caps Lock state the X key event behind the next key event of SDL's
  // carries; SDL's message about an X event comes just before the events
  // SDL makes of it.
  std::optional<bool> x_key_caps_lock_;
  // Pointer moves are passed on one per run of motion events, as the
  // program only ever sees the latest position before a button change.
  bool motion_pending_ = false;
  int motion_x_ = 0;
  int motion_y_ = 0;
  int notified_x_ = -1;
  int notified_y_ = -1;
};

}  // namespace hosts::sdl
