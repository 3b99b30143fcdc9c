/*
 * Wraps the program's icon pixels in a short-lived SDL surface to give the window its icon.
 */
#include "hosts/sdl/icon.h"

#include <SDL_surface.h>

#include <array>
#include <cstdint>

#include "hosts/icon.h"

namespace hosts::sdl {

void set_window_icon(SDL_Window* window) {
  std::array<uint32_t, kIconSize * kIconSize> pixels = icon_pixels();
  // The surface borrows `pixels` without copying, so the array must outlive it.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels.data(), kIconSize, kIconSize, 32, kIconSize * sizeof(uint32_t), SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace hosts::sdl
