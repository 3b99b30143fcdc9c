#include "hosts/sdl/x11.h"

#include <SDL_keyboard.h>
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <poll.h>

namespace hosts::sdl {

namespace {

bool x_request_failed = false;

int note_x_error(Display*, XErrorEvent*) {
  x_request_failed = true;
  return 0;
}

// The window that `holder`'s _NET_SUPPORTING_WM_CHECK names, or 0.
::Window supporting_window(Display* display, ::Window holder, Atom check) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  ::Window named = 0;
  if (XGetWindowProperty(display, holder, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &left, &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1) {
    named = static_cast<::Window>(*reinterpret_cast<unsigned long*>(data));
  }
  if (data != nullptr) XFree(data);
  return named;
}

// SDL's own connection to the X server that holds `window`; null when the
// window is not on X11.
Display* x_display_of(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  return info.info.x11.display;
}

}  // namespace

bool system_caps_lock(SDL_Window* window) {
  if (Display* display = x_display_of(window)) {
    XkbStateRec state{};
    if (XkbGetState(display, XkbUseCoreKbd, &state) == Success) {
      return (state.locked_mods & LockMask) != 0;
    }
  }
  return (SDL_GetModState() & KMOD_CAPS) != 0;
}

bool window_manager_running(SDL_Window* window) {
  Display* display = x_display_of(window);
  if (display == nullptr) return true;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  // The window the root names may have gone with its manager. Asking about
  // it is then an X error, which must not reach Xlib's default handler: that
  // ends the process.
  XSync(display, False);
  x_request_failed = false;
  XErrorHandler previous = XSetErrorHandler(note_x_error);
  const ::Window named = supporting_window(display, DefaultRootWindow(display), check);
  const bool running = named != 0 && supporting_window(display, named, check) == named;
  XSync(display, False);
  XSetErrorHandler(previous);
  return running && !x_request_failed;
}

X11Input::X11Input(SDL_Window* window) : display_(x_display_of(window)) {}

bool X11Input::connection_lost() const {
  if (display_ == nullptr) return false;
  // The peer's hang-up shows even while unread bytes wait before it.
  pollfd connection{ConnectionNumber(display_), POLLRDHUP, 0};
  if (poll(&connection, 1, 0) <= 0) return false;
  return (connection.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

const char* X11Input::display_name() const {
  return display_ != nullptr ? DisplayString(display_) : "";
}

void X11Input::wait(int timeout_ms, int wake_fd) const {
  // Events Xlib has read already wait in its queue, not on the socket.
  if (XPending(display_) > 0) return;
  pollfd sources[2] = {{ConnectionNumber(display_), POLLIN, 0}, {wake_fd, POLLIN, 0}};
  poll(sources, wake_fd >= 0 ? 2 : 1, timeout_ms);
}

}  // namespace hosts::sdl
