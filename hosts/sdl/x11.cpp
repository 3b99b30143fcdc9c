#include "hosts/sdl/x11.h"

#include <SDL_keyboard.h>
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <poll.h>

namespace pc {

bool system_caps_lock(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    XkbStateRec state{};
    if (XkbGetState(info.info.x11.display, XkbUseCoreKbd, &state) == Success) {
      return (state.locked_mods & LockMask) != 0;
    }
  }
  return (SDL_GetModState() & KMOD_CAPS) != 0;
}

X11Input::X11Input(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    display_ = info.info.x11.display;
  }
}

void X11Input::wait(int timeout_ms, int wake_fd) const {
  // Events Xlib has read already wait in its queue, not on the socket.
  if (XPending(display_) > 0) return;
  pollfd sources[2] = {{ConnectionNumber(display_), POLLIN, 0}, {wake_fd, POLLIN, 0}};
  poll(sources, wake_fd >= 0 ? 2 : 1, timeout_ms);
}

}  // namespace pc
