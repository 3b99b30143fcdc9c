// Where the framebuffer presenter draws the window's pixels, and how they
// reach the display. Two kinds: the window's pixels in memory the X server
// shares with the process (X11's shared memory extension), handed over
// without waiting for the server; and SDL's window framebuffer, which
// waits for the display server after every update. The first is taken
// wherever it can be had: on a local X server, waiting for it after each
// answer costs the program a second wake-up for every event it answers.
#pragma once

#include <SDL_video.h>

#include <memory>

namespace hosts::sdl {

class Framebuffer {
 public:
  virtual ~Framebuffer() = default;
  // The pixels to draw in, as large as the window is now; null when they
  // cannot be had. What was drawn before is kept while the size stays;
  // after a size change the pixels are new.
  virtual SDL_Surface* pixels() = 0;
  // Shows `count` rectangles of the pixels in the window, or the whole
  // window when `rects` is null.
  virtual void show(const SDL_Rect* rects, int count) = 0;
};

// The shared memory of a local X server; null when the window is not on
// X11 or the server cannot share memory with the process (a display on
// another machine).
std::unique_ptr<Framebuffer> make_x11_shared_framebuffer(SDL_Window* window);
// SDL's framebuffer of the window (SDL_GetWindowSurface).
std::unique_ptr<Framebuffer> make_sdl_framebuffer(SDL_Window* window);

}  // namespace hosts::sdl
