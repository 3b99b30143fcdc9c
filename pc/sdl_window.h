// The window that shows the machine's picture: its SDL window, renderer and
// textures, and where in it the picture sits.
#pragma once

#include <SDL_video.h>

#include <chrono>
#include <memory>
#include <string>

#include "pc/sdl_layout.h"
#include "pc/video_memory.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace pc {

// Where the host draws the mouse pointer, in screen pixels.
struct PointerPlace {
  bool visible = false;
  int x = 0;
  int y = 0;
  bool operator==(const PointerPlace& other) const {
    return visible == other.visible && (!visible || (x == other.x && y == other.y));
  }
  bool operator!=(const PointerPlace& other) const { return !(*this == other); }
};

class SdlWindow {
 public:
  // Opens the window, hidden until it has its first size, on the display
  // that holds the system pointer. SDL's video must be initialised. On
  // failure returns null and sets `reason`.
  static std::unique_ptr<SdlWindow> open(std::string& reason);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* handle() const { return window_; }
  const PictureLayout& layout() const { return layout_; }
  // Call when the window's size may have changed.
  void update_layout();

  // Draws the picture, then the pointer over it, and presents them. The
  // picture's pixels are converted again only when `picture_changed`.
  void show(const VideoMemory& video, bool picture_changed, PointerPlace pointer);

  // The system cursor appears only outside the picture.
  void show_system_cursor(bool shown);
  void toggle_fullscreen();
  // The display's refresh period: the picture is presented at most once in
  // it.
  std::chrono::microseconds refresh_period() const;

 private:
  SdlWindow() = default;
  bool create(std::string& reason);
  void convert(const VideoMemory& video);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* picture_ = nullptr;
  SDL_Texture* pointer_ = nullptr;
  PictureLayout layout_;
  bool system_cursor_shown_ = true;
};

}  // namespace pc
