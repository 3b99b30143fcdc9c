// SDL's framebuffer of the window, for displays where the X server's
// shared memory cannot be had (Wayland, a remote X server).
#include <SDL.h>

#include "hosts/sdl/framebuffer.h"

namespace hosts::sdl {

namespace {

class SdlFramebuffer : public Framebuffer {
 public:
  explicit SdlFramebuffer(SDL_Window* window) : window_(window) {}

  // SDL makes the framebuffer anew after every size change; asking for it
  // each time gives the current one.
  SDL_Surface* pixels() override { return SDL_GetWindowSurface(window_); }

  void show(const SDL_Rect* rects, int count) override {
    if (rects == nullptr) {
      SDL_UpdateWindowSurface(window_);
    } else {
      SDL_UpdateWindowSurfaceRects(window_, rects, count);
    }
  }

 private:
  SDL_Window* window_;
};

}  // namespace

std::unique_ptr<Framebuffer> make_sdl_framebuffer(SDL_Window* window) {
  return std::make_unique<SdlFramebuffer>(window);
}

}  // namespace hosts::sdl
