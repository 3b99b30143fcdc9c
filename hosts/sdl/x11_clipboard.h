// The X clipboard's text read whole, however long. SDL's own reader gets
// nothing from a clipboard that the owner hands over in pieces (X's
// incremental transfer, which owners use for text of a few megabytes), so
// a long clipboard would read as empty.
#pragma once

#include <SDL_video.h>

#include <optional>
#include <string>

namespace hosts::sdl {

// The clipboard's text as UTF-8, read on a connection of its own to the X
// display that holds `window`; empty when no one owns the clipboard or it
// offers no text. Nothing when the window is not on X11 or the owner stops
// answering.
std::optional<std::string> x_clipboard_text(SDL_Window* window);

}  // namespace hosts::sdl
