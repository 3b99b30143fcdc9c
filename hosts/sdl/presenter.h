// Puts the picture into the window. Two ways, chosen when the window opens:
// the window's own framebuffer written rectangle by rectangle, which costs
// next to nothing for a blinking cursor, wherever a point of the window is
// one pixel; and an SDL renderer that scales a texture, where the display
// has more pixels than points (high DPI), since the framebuffer is sized in
// points and would be shown blurred.
#pragma once

#include <SDL_video.h>

#include <memory>
#include <string>
#include <vector>

#include "hosts/sdl/damage.h"
#include "hosts/picture_layout.h"
#include "pc/video_memory.h"

namespace hosts::sdl {

class Presenter {
 public:
  virtual ~Presenter() = default;
  // The window's drawable size in pixels.
  virtual Size drawable_size() = 0;
  // Draws the damaged rectangles (screen pixels) of the picture with the
  // pointer over it, and shows them; with `everything`, the whole window
  // including the black border.
  virtual void show(const pc::VideoMemory& video, const PictureLayout& layout,
                    const std::vector<Rect>& damage, bool everything, pc::PointerPlace pointer) = 0;
};

// Null with `reason` set when it cannot be had.
std::unique_ptr<Presenter> make_framebuffer_presenter(SDL_Window* window, std::string& reason);
std::unique_ptr<Presenter> make_renderer_presenter(SDL_Window* window, std::string& reason);

}  // namespace hosts::sdl
