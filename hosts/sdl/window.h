// The window that shows the machine's picture: its SDL window, the way the
// picture is put into it, and where in it the picture sits.
#pragma once

#include <SDL_video.h>

#include <memory>
#include <string>

#include "hosts/sdl/damage.h"
#include "hosts/picture_layout.h"
#include "hosts/sdl/presenter.h"
#include "hosts/title.h"
#include "pc/video_memory.h"

namespace hosts::sdl {

class SdlWindow {
 public:
  static constexpr const char* kTitle = kProgramTitle;

  // Opens the window on the display that holds the system pointer, at the
  // largest whole multiple of the picture that fits there. SDL's video must
  // be initialised. The picture goes into the window's framebuffer where a
  // point is a pixel, unless `use_renderer`, and is scaled as `scaling`
  // allows. On failure returns null and sets `reason`.
  static std::unique_ptr<SdlWindow> open(bool use_renderer, Scaling scaling, std::string& reason);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* handle() const { return window_; }
  const PictureLayout& layout() const { return layout_; }
  // Call when the window's size or display may have changed.
  void update_layout();

  // Shows what differs from the last show: the video memory's changed rows
  // and the pointer, or the whole window once its contents were lost.
  void show(const pc::VideoMemory& video, pc::PointerPlace pointer);
  // The window's contents are gone (uncovered, resized, fullscreen): the
  // next show draws it whole, and the machine shows the picture again.
  void lost_contents();

  // The system cursor appears only outside the picture.
  void show_system_cursor(bool shown);
  void toggle_fullscreen();

 private:
  SdlWindow() = default;
  bool create(bool use_renderer, std::string& reason);
  void toggle_covering_display();

  SDL_Window* window_ = nullptr;
  std::unique_ptr<Presenter> presenter_;
  Scaling scaling_ = Scaling::Sharp;
  PictureLayout layout_;
  PictureDamage damage_;
  bool contents_lost_ = true;
  bool system_cursor_shown_ = true;
  // Fullscreen without a window manager: the window covers the display,
  // and `windowed_` is where it was before.
  bool covering_display_ = false;
  SDL_Rect windowed_{0, 0, 0, 0};
};

}  // namespace hosts::sdl
