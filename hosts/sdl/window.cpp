#include "hosts/sdl/window.h"

#include <SDL.h>

#include <algorithm>

#include "hosts/sdl/icon.h"
#include "hosts/sdl/x11.h"
#include "pc/input.h"

namespace hosts::sdl {

namespace {

constexpr int kScreenWidth = pc::VideoMemory::kWidth;
constexpr int kScreenHeight = pc::VideoMemory::kHeight;

// The display the user is looking at: the one under the system pointer.
int display_under_pointer() {
  SDL_Point pointer{0, 0};
  SDL_GetGlobalMouseState(&pointer.x, &pointer.y);
  const int displays = SDL_GetNumVideoDisplays();
  for (int display = 0; display < displays; ++display) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_PointInRect(&pointer, &bounds)) {
      return display;
    }
  }
  return 0;
}

// The part of the display that windows may take (without panels and
// docks), in points.
SDL_Rect usable_area(int display) {
  SDL_Rect area;
  if (SDL_GetDisplayUsableBounds(display, &area) == 0 ||
      SDL_GetDisplayBounds(display, &area) == 0) {
    return area;
  }
  return SDL_Rect{0, 0, kScreenWidth, kScreenHeight};
}

// Where a window of `length` starts to be centred in a span; a window
// larger than the span starts at the span's start.
int centred(int start, int span, int length) { return start + std::max(0, (span - length) / 2); }

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(bool use_renderer, Scaling scaling,
                                           std::string& reason) {
  std::unique_ptr<SdlWindow> window(new SdlWindow());
  window->scaling_ = scaling;
  if (!window->create(use_renderer, reason)) return nullptr;
  return window;
}

bool SdlWindow::create(bool use_renderer, std::string& reason) {
  const int display = display_under_pointer();
  const SDL_Rect usable = usable_area(display);
  // Sizes are given in points but the picture is scaled in pixels. The
  // window is made at the size that fits if a point is one pixel, and
  // sized again where the display has more pixels per point.
  int multiple = largest_picture_multiple(Size{usable.w, usable.h});
  Size points{kScreenWidth * multiple, kScreenHeight * multiple};
  window_ = SDL_CreateWindow(kTitle, centred(usable.x, usable.w, points.width),
                             centred(usable.y, usable.h, points.height), points.width,
                             points.height,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    reason = std::string("the window cannot be opened (") + SDL_GetError() + ")";
    return false;
  }
  Size pixels = points;
  SDL_GetWindowSizeInPixels(window_, &pixels.width, &pixels.height);
  if (pixels.width > 0 && pixels.height > 0 &&
      (pixels.width != points.width || pixels.height != points.height)) {
    multiple = largest_picture_multiple(Size{usable.w * pixels.width / points.width,
                                             usable.h * pixels.height / points.height});
    const Size sized{
        static_cast<int>(ceil_divide(long{kScreenWidth} * multiple * points.width, pixels.width)),
        static_cast<int>(ceil_divide(long{kScreenHeight} * multiple * points.height, pixels.height))};
    SDL_SetWindowSize(window_, sized.width, sized.height);
    SDL_SetWindowPosition(window_, centred(usable.x, usable.w, sized.width),
                          centred(usable.y, usable.h, sized.height));
  }
  // Never smaller than the picture at its own size.
  SDL_SetWindowMinimumSize(
      window_, static_cast<int>(ceil_divide(long{kScreenWidth} * points.width, pixels.width)),
      static_cast<int>(ceil_divide(long{kScreenHeight} * points.height, pixels.height)));
  set_window_icon(window_);

  std::string presenter_failure;
  const bool point_is_pixel = pixels.width == points.width && pixels.height == points.height;
  if (point_is_pixel && !use_renderer) {
    presenter_ = make_framebuffer_presenter(window_, presenter_failure);
  }
  if (!presenter_) presenter_ = make_renderer_presenter(window_, presenter_failure);
  if (!presenter_) {
    reason = "the window cannot be drawn in (" + presenter_failure + ")";
    return false;
  }

  SDL_ShowWindow(window_);
  update_layout();
  return true;
}

SdlWindow::~SdlWindow() {
  if (!system_cursor_shown_) SDL_ShowCursor(SDL_ENABLE);
  presenter_.reset();
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void SdlWindow::update_layout() {
  Size points;
  SDL_GetWindowSize(window_, &points.width, &points.height);
  Size pixels = presenter_->drawable_size();
  if (pixels.width <= 0 || pixels.height <= 0) pixels = points;
  layout_ = PictureLayout(points, pixels, scaling_);
}

void SdlWindow::show(const pc::VideoMemory& video, pc::PointerPlace pointer) {
  const bool everything = contents_lost_;
  contents_lost_ = false;
  const std::vector<Rect>& damage = damage_.take(video, pointer, everything);
  if (damage.empty() && !everything) return;
  presenter_->show(video, layout_, damage, everything, pointer);
}

void SdlWindow::lost_contents() {
  contents_lost_ = true;
  pc::notify_picture_lost();
}

void SdlWindow::show_system_cursor(bool shown) {
  if (shown == system_cursor_shown_) return;
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
  system_cursor_shown_ = shown;
}

void SdlWindow::toggle_fullscreen() {
  if (covering_display_ || !window_manager_running(window_)) {
    toggle_covering_display();
  } else {
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  update_layout();
}

// Without a window manager nobody answers SDL's fullscreen request, yet
// SDL takes the window to have the display's size from then on, also after
// leaving fullscreen: the picture would be laid out for a window it is not,
// drawn too low and clicks mapped wrong. So the window is moved and sized
// over the whole display by the host itself, which a display without a
// manager does at once, and put back where it was afterwards; SDL's idea
// of the window and the window stay the same.
void SdlWindow::toggle_covering_display() {
  if (covering_display_) {
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    covering_display_ = false;
    return;
  }
  SDL_Rect display;
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) return;
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  SDL_SetWindowPosition(window_, display.x, display.y);
  SDL_SetWindowSize(window_, display.w, display.h);
  covering_display_ = true;
}

}  // namespace hosts::sdl
