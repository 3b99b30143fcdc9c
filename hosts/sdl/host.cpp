#include "hosts/sdl/host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

#include "hosts/sdl/console.h"
#include "hosts/sdl/events.h"
#include "hosts/sdl/signals.h"
#include "hosts/sdl/window.h"
#include "hosts/sdl/x11.h"
#include "pc/input.h"

namespace hosts::sdl {

namespace {

// Without an X connection to wait on, SDL's own wait cannot be woken by a
// signal; this bounds how late a quit signal is noticed there.
constexpr int kFallbackWaitMs = 10;

bool is_display_set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] != '\0';
}

// Why video could not start: `reason` for the program, which its graphics
// error shows, and `detail` for standard error, which names the variable
// that is not set or the display that refused.
struct VideoFailure {
  std::string reason;
  std::string detail;
};

// SDL falls back to drivers that draw nowhere (offscreen, dummy) when no
// desktop display can be opened; a calendar nobody can see is a failure.
// So unless the user chose a driver, only the desktop's are tried, and the
// reason names the display that failed (SDL's own text for a failed X11
// connection is not reliable).
VideoFailure start_video() {
  if (is_display_set("SDL_VIDEODRIVER")) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return {};
    const std::string error = SDL_GetError();
    return {"the display cannot be opened (" + error + ")",
            "SDL's video driver SDL_VIDEODRIVER=" + std::string(std::getenv("SDL_VIDEODRIVER")) +
                " could not start: " + error};
  }
  const bool x11 = is_display_set("DISPLAY");
  const bool wayland = is_display_set("WAYLAND_DISPLAY");
  if (!x11 && !wayland) {
    return {"no display is set (DISPLAY is empty)", "neither DISPLAY nor WAYLAND_DISPLAY is set"};
  }
  std::string detail;
  if (x11) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return {};
    detail = x_display_failure(std::getenv("DISPLAY"));
  }
  if (wayland) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return {};
    if (!detail.empty()) detail += "; ";
    detail += "the Wayland display WAYLAND_DISPLAY=" + std::string(std::getenv("WAYLAND_DISPLAY")) +
              " cannot be opened";
  }
  return {std::string("the display ") + std::getenv(x11 ? "DISPLAY" : "WAYLAND_DISPLAY") +
              " cannot be opened",
          detail};
}

// Said before the program says its own graphics error, which keeps the
// old program's words.
void say_no_display(const std::string& detail) {
  std::fprintf(stderr, "veldrin: no display could be opened: %s\n", detail.c_str());
}

// Whole milliseconds from now until `deadline_ms` of now_ms's clock,
// rounded up; negative for no deadline.
int timeout_until(double now_ms, double deadline_ms) {
  if (deadline_ms == pc::Host::kNoDeadline) return -1;
  return static_cast<int>(std::max(0.0, std::ceil(deadline_ms - now_ms)));
}

// Takes the quit signals that came as a request to quit. A handler sets
// the flag before it writes to the pipe, so the pipe needs emptying only
// once the flag is set, and a signal after this look leaves a byte that
// ends the next wait. Until then a look costs no system call.
void take_quit_signals() {
  if (!quit_signal_received()) return;
  drain_quit_signal_pipe();
  pc::notify_quit();
}

}  // namespace

struct SdlHost::Display {
  Display(std::unique_ptr<SdlWindow> opened, pc::KeyMode keys,
          std::function<void(const std::string&)> on_screenshot)
      : window(std::move(opened)), x11_input(window->handle()),
        events(*window, x11_input, keys, std::move(on_screenshot)) {}

  std::unique_ptr<SdlWindow> window;
  X11Input x11_input;
  WindowEvents events;
};

SdlHost::SdlHost(Presentation presentation, std::function<void(const std::string&)> on_screenshot,
                 pc::KeyMode keys, Scaling scaling)
    : presentation_(presentation),
      scaling_(scaling),
      on_screenshot_(std::move(on_screenshot)),
      keys_(keys) {
  // SDL would install signal handlers of its own when it starts; the
  // host's take their place.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  install_quit_signal_handlers();
}

SdlHost::~SdlHost() {
  close_display();
  if (!display_lost_) SDL_Quit();
  ignore_quit_signals();
}

std::string SdlHost::open_display() {
  if (display_) return "";
  // A desk calendar is an ordinary desktop program: the screen saver may
  // start, the compositor stays on, fullscreen survives switching away, and
  // the click that brings the window forward counts.
  SDL_SetHint(SDL_HINT_APP_NAME, "Calendar");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // While a button is held, X keeps sending the pointer's events to the
  // window that took the press; SDL's own capture of the pointer on top
  // of that costs two waits for the X server with every press and every
  // release.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  // The window's framebuffer goes straight to the display server, one
  // damaged rectangle at a time, rather than through a texture that is
  // drawn whole for every change.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const VideoFailure failure = start_video();
  if (!failure.reason.empty()) {
    say_no_display(failure.detail);
    return failure.reason;
  }
  std::string reason;
  std::unique_ptr<SdlWindow> window =
      SdlWindow::open(presentation_ == Presentation::Renderer, scaling_, reason);
  if (!window) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    say_no_display(reason);
    return reason;
  }
  // By character the text comes as SDL's text input besides the key
  // presses; by position text input would only wake input methods.
  pc::set_key_mode(keys_);
  if (keys_ == pc::KeyMode::Character) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
  // The keyboard's lock state is there when the display opens; the
  // window's first events are taken at the program's first call.
  display_ = std::make_unique<Display>(std::move(window), keys_, on_screenshot_);
  display_->events.follow_caps_lock();
  return "";
}

void SdlHost::close_display() {
  if (!display_) return;
  if (display_lost_) {
    // Closing the window or SDL's video would talk to the lost display;
    // what was opened on it is left for the process's end.
    static_cast<void>(display_.release());
    return;
  }
  display_.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Looked at before each use of the display. When the connection is lost,
// says so and asks the program to quit, as closing the window does, so
// that a page being written is still finished and printed.
bool SdlHost::display_alive() {
  if (!display_ || display_lost_) return false;
  if (!display_->x11_input.connection_lost()) return true;
  display_lost_ = true;
  std::fprintf(stderr, "veldrin: the display %s was lost\n", display_->x11_input.display_name());
  pc::notify_quit();
  return false;
}

void SdlHost::take_input() {
  if (display_alive()) display_->events.take_all(now_ms());
  take_quit_signals();
}

// Presenting paces itself: it waits for the display server rather than
// run more than a picture ahead of it.
bool SdlHost::present(const pc::VideoMemory& video, pc::PointerPlace pointer) {
  if (display_alive()) display_->window->show(video, pointer);
  return true;
}

double SdlHost::now_ms() {
  using Milliseconds = std::chrono::duration<double, std::milli>;
  return Milliseconds(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool SdlHost::wait(double deadline_ms) {
  const int timeout_ms = timeout_until(now_ms(), deadline_ms);
  if (!display_alive()) {
    wait_for_quit_signal(timeout_ms);
  } else if (display_->x11_input.available()) {
    display_->x11_input.wait(timeout_ms, quit_signal_fd());
  } else {
    SDL_WaitEventTimeout(nullptr, timeout_ms < 0 ? kFallbackWaitMs
                                                 : std::min(timeout_ms, kFallbackWaitMs));
  }
  return true;
}

int SdlHost::read_console_char() {
  const int byte = read_console_byte();
  take_quit_signals();
  return byte;
}

}  // namespace hosts::sdl
