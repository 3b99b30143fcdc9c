// The window's icon: the program's icon (hosts/icon.h), so that the task bar
// shows something better than the desktop's default.
#pragma once

#include <SDL_video.h>

namespace hosts::sdl {

void set_window_icon(SDL_Window* window);

}  // namespace hosts::sdl
