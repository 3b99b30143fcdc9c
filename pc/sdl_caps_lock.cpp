/*
 * Reads Caps Lock from the X server, falling back to SDL when either query fails.
 */
#include "pc/sdl_caps_lock.h"

#include <SDL_keyboard.h>
#include <SDL_syswm.h>
#include <X11/XKBlib.h>

namespace pc {

bool system_caps_lock(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo rejects a structure whose version was not filled in first.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    XkbStateRec state{};
    if (XkbGetState(info.info.x11.display, XkbUseCoreKbd, &state) == Success) {
      return (state.locked_mods & LockMask) != 0;
    }
  }
  return (SDL_GetModState() & KMOD_CAPS) != 0;
}

}  // namespace pc
