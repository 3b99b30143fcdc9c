/*
 * Opens a hidden window sized to a whole multiple of the picture, then draws frames by turning
 * palette indices into a streaming texture and copying it, with the pointer on top, to the
 * rectangle the layout gives. Creation goes window, renderer, textures, layout, as each step needs
 * earlier ones. Drawing relies on the stored layout, so update_layout has to run after a size
 * change and before the next show. When creation fails, handles it did not reach stay null and the
 * destructor skips them.
 */
#include "pc/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "pc/screenshot.h"
#include "pc/sdl_icon.h"
#include "pc/sdl_pointer.h"

namespace pc {

namespace {

constexpr int kScreenWidth = VideoMemory::kWidth;
constexpr int kScreenHeight = VideoMemory::kHeight;
constexpr int kFallbackRefreshHz = 60;

// For positive operands: 5 over 2 gives (5 + 2 - 1) / 2 = 3, so a size in points never covers
// fewer pixels than asked for.
int divide_rounding_up(long numerator, long denominator) {
  return static_cast<int>((numerator + denominator - 1) / denominator);
}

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
  // Display 0 also serves when the pointer is within no display's bounds or the displays cannot be
  // counted.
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

std::array<uint32_t, 16> argb_palette() {
  std::array<uint32_t, 16> colours{};
  for (std::size_t index = 0; index < colours.size(); ++index) {
    const Rgb& rgb = kPalette[index];
    // Alpha is the top byte and fixed at 0xFF, so the picture is opaque: red 1, green 2, blue 3
    // becomes 0xFF010203.
    colours[index] = 0xFF000000u | (uint32_t{rgb.r} << 16) | (uint32_t{rgb.g} << 8) | rgb.b;
  }
  return colours;
}

SDL_Rect sdl_rect(const Rect& rect) { return SDL_Rect{rect.left, rect.top, rect.width, rect.height}; }

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(std::string& reason) {
  std::unique_ptr<SdlWindow> window(new SdlWindow());
  if (!window->create(reason)) return nullptr;
  return window;
}

bool SdlWindow::create(std::string& reason) {
  const int display = display_under_pointer();
  const SDL_Rect usable = usable_area(display);
  // Sizes are given in points but the picture is scaled in pixels. The
  // window is made at the size that fits if a point is one pixel, and
  // sized again where the display has more pixels per point.
  int multiple = largest_picture_multiple(Size{usable.w, usable.h});
  Size points{kScreenWidth * multiple, kScreenHeight * multiple};
  window_ = SDL_CreateWindow("Calendar", centred(usable.x, usable.w, points.width),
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
    // Scales the usable area from points to pixels: 1000 points, in a window of 800 points and
    // 1600 pixels, are 1000 * 1600 / 800 = 2000 pixels. Multiplying first keeps fractional
    // densities from being cut to whole ones.
    multiple = largest_picture_multiple(Size{usable.w * pixels.width / points.width,
                                             usable.h * pixels.height / points.height});
    // SDL takes window sizes in points, so the size in pixels is converted back; rounding down
    // could leave the window too small for this multiple.
    const Size sized{divide_rounding_up(long{kScreenWidth} * multiple * points.width, pixels.width),
                     divide_rounding_up(long{kScreenHeight} * multiple * points.height,
                                        pixels.height)};
    SDL_SetWindowSize(window_, sized.width, sized.height);
    SDL_SetWindowPosition(window_, centred(usable.x, usable.w, sized.width),
                          centred(usable.y, usable.h, sized.height));
  }
  // Never smaller than the picture at its own size.
  SDL_SetWindowMinimumSize(
      window_, divide_rounding_up(long{kScreenWidth} * points.width, pixels.width),
      divide_rounding_up(long{kScreenHeight} * points.height, pixels.height));
  set_window_icon(window_);

  // Made once the window has its size, so that it starts out knowing it.
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    reason = std::string("the window cannot be drawn in (") + SDL_GetError() + ")";
    return false;
  }
  // Streaming because convert locks and rewrites it; the pointer's texture is filled once, below,
  // and stays static.
  picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               kScreenWidth, kScreenHeight);
  pointer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                               PointerShape::kWidth, PointerShape::kHeight);
  if (picture_ == nullptr || pointer_ == nullptr) {
    reason = std::string("the window cannot be drawn in (") + SDL_GetError() + ")";
    return false;
  }
  SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
  SDL_SetTextureScaleMode(pointer_, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(pointer_, SDL_BLENDMODE_BLEND);
  std::array<uint32_t, PointerShape::kWidth * PointerShape::kHeight> arrow{};
  pointer_argb(kArrowPointer, arrow.data());
  SDL_UpdateTexture(pointer_, nullptr, arrow.data(), PointerShape::kWidth * sizeof(uint32_t));

  // Shown only after the steps that can fail, so a failed open never puts an empty window on the
  // screen.
  SDL_ShowWindow(window_);
  update_layout();
  return true;
}

// Releases in the reverse order of creation, because textures belong to the renderer and the
// renderer to the window. Cursor visibility is SDL-wide and outlives the window, so a hidden
// cursor is shown again first.
SdlWindow::~SdlWindow() {
  if (!system_cursor_shown_) SDL_ShowCursor(SDL_ENABLE);
  if (pointer_ != nullptr) SDL_DestroyTexture(pointer_);
  if (picture_ != nullptr) SDL_DestroyTexture(picture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void SdlWindow::update_layout() {
  Size points;
  Size pixels;
  SDL_GetWindowSize(window_, &points.width, &points.height);
  if (SDL_GetRendererOutputSize(renderer_, &pixels.width, &pixels.height) != 0) pixels = points;
  layout_ = PictureLayout(points, pixels);
  // The whole window is drawn in, whatever size the renderer last heard of.
  SDL_RenderSetViewport(renderer_, nullptr);
}

void SdlWindow::convert(const VideoMemory& video) {
  static const std::array<uint32_t, 16> palette = argb_palette();
  void* texels = nullptr;
  int pitch = 0;
  // The texture keeps its previous picture when the lock fails.
  if (SDL_LockTexture(picture_, nullptr, &texels, &pitch) != 0) return;
  for (int y = 0; y < kScreenHeight; ++y) {
    const uint8_t* source = video.row(y);
    // The pitch is in bytes and may exceed the row's pixels, so the row is found before casting to
    // 32-bit texels.
    uint32_t* target = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(texels) + y * pitch);
    for (int x = 0; x < kScreenWidth; ++x) target[x] = palette[source[x] & 0x0F];
  }
  SDL_UnlockTexture(picture_);
}

void SdlWindow::show(const VideoMemory& video, bool picture_changed, PointerPlace pointer) {
  if (picture_changed) convert(video);
  // The back buffer's contents are undefined after a present, so the whole frame is redrawn even
  // when the picture is unchanged; the black clear fills the borders around it.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_);
  const SDL_Rect picture = sdl_rect(layout_.picture());
  SDL_RenderCopy(renderer_, picture_, nullptr, &picture);
  if (pointer.visible) {
    // The pointer ends at the picture's edge, as it would at the screen's.
    SDL_RenderSetClipRect(renderer_, &picture);
    // The arrow's top left corner sits on the pointed-at pixel, and it grows with the picture: at
    // scale 3 each of its texels covers 3 by 3 output pixels.
    const Rect tip = layout_.pixel_square(pointer.x, pointer.y);
    const SDL_Rect arrow{tip.left, tip.top, PointerShape::kWidth * layout_.scale(),
                         PointerShape::kHeight * layout_.scale()};
    SDL_RenderCopy(renderer_, pointer_, nullptr, &arrow);
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  SDL_RenderPresent(renderer_);
}

void SdlWindow::show_system_cursor(bool shown) {
  if (shown == system_cursor_shown_) return;
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
  system_cursor_shown_ = shown;
}

void SdlWindow::toggle_fullscreen() {
  // The desktop variant's flag includes the SDL_WINDOW_FULLSCREEN bit, so this one test recognises
  // it.
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  update_layout();
}

std::chrono::microseconds SdlWindow::refresh_period() const {
  SDL_DisplayMode mode;
  int hz = kFallbackRefreshHz;
  const int display = SDL_GetWindowDisplayIndex(window_);
  // SDL gives a rate of 0 when it is unknown; testing for it also guards the division. The
  // fallback of 60 Hz gives 16666 microseconds.
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    hz = mode.refresh_rate;
  }
  return std::chrono::microseconds(1'000'000 / hz);
}

}  // namespace pc
