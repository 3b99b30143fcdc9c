// The system's Caps Lock state.
#pragma once

#include <SDL_video.h>

namespace pc {

// Whether Caps Lock is on for the keyboard that types into `window`. SDL's
// own modifier state cannot be trusted for this on X11: it starts with
// Caps Lock off whatever the keyboard says, until keys have been pressed in
// the window. So on X11 the X server is asked (its locked Lock modifier,
// through the keyboard extension, on SDL's own connection); elsewhere SDL's
// modifier state is taken.
bool system_caps_lock(SDL_Window* window);

}  // namespace pc
