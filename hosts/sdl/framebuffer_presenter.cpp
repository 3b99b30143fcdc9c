// The window's framebuffer (framebuffer.h), filled by the CPU and handed to
// the display server one damaged rectangle at a time: at a whole scale a
// screen row at a time, each pixel copied as often as the scale, between
// whole scales by the sharp scaler.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "hosts/screenshot.h"
#include "hosts/pointer.h"
#include "hosts/sdl/framebuffer.h"
#include "hosts/sdl/presenter.h"
#include "hosts/sdl/sharp_scaler.h"

namespace hosts::sdl {

namespace {

// 32-bit pixels whose red, green and blue are whole bytes, which the sharp
// scaler can mix (the X server's 24- and 32-bit visuals are).
bool byte_channels(const SDL_PixelFormat& format) {
  const auto byte = [](Uint8 loss, Uint8 shift) { return loss == 0 && shift % 8 == 0; };
  return format.BytesPerPixel == 4 && byte(format.Rloss, format.Rshift) &&
         byte(format.Gloss, format.Gshift) && byte(format.Bloss, format.Bshift);
}

class FramebufferPresenter : public Presenter {
 public:
  FramebufferPresenter(SDL_Window* window, std::unique_ptr<Framebuffer> framebuffer)
      : window_(window), framebuffer_(std::move(framebuffer)) {}

  Size drawable_size() override {
    Size pixels;
    SDL_GetWindowSizeInPixels(window_, &pixels.width, &pixels.height);
    return pixels;
  }

  void show(const pc::VideoMemory& video, const PictureLayout& layout, const std::vector<Rect>& damage,
            bool everything, pc::PointerPlace pointer) override {
    SDL_Surface* surface = framebuffer_->pixels();
    if (surface == nullptr || !byte_channels(*surface->format)) return;
    map_colours(*surface->format);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    if (everything) fill_border(*surface, layout.picture());
    shown_.clear();
    for (const Rect& rect : damage) {
      SDL_Rect area;
      const bool drawn = layout.whole_scale() > 0
                             ? draw_whole_scale(*surface, video, layout, rect, pointer, area)
                             : draw_sharp(*surface, video, layout, rect, pointer, area);
      if (drawn) shown_.push_back(area);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (everything) {
      framebuffer_->show(nullptr, 0);
    } else if (!shown_.empty()) {
      framebuffer_->show(shown_.data(), static_cast<int>(shown_.size()));
    }
  }

 private:
  // The colours in the framebuffer's format; a new framebuffer after a
  // size change keeps the display's format.
  void map_colours(const SDL_PixelFormat& format) {
    if (format.format == mapped_format_) return;
    mapped_format_ = format.format;
    for (std::size_t index = 0; index < kPalette.size(); ++index) {
      colours_[index] = SDL_MapRGB(&format, kPalette[index].r, kPalette[index].g, kPalette[index].b);
    }
    outline_ = SDL_MapRGB(&format, 0, 0, 0);
    fill_ = SDL_MapRGB(&format, 255, 255, 255);
    sharp_.set_colours(colours_, outline_, fill_);
    pairs_scale_ = 0;
  }

  // The black around the picture; the picture itself is drawn over anyway.
  void fill_border(SDL_Surface& surface, const Rect& picture) {
    const int right = picture.left + picture.width;
    const int bottom = picture.top + picture.height;
    const SDL_Rect border[] = {
        {0, 0, surface.w, std::max(0, picture.top)},
        {0, bottom, surface.w, std::max(0, surface.h - bottom)},
        {0, picture.top, std::max(0, picture.left), picture.height},
        {right, picture.top, std::max(0, surface.w - right), picture.height},
    };
    for (const SDL_Rect& part : border) {
      if (part.w > 0 && part.h > 0) SDL_FillRect(&surface, &part, colours_[0]);
    }
  }

  // Draws one rectangle of screen pixels, scaled by a whole number, into
  // the framebuffer; `area` receives the framebuffer pixels it covered.
  // False when none of it lies in the window.
  bool draw_whole_scale(SDL_Surface& surface, const pc::VideoMemory& video,
                        const PictureLayout& layout, const Rect& rect, pc::PointerPlace pointer,
                        SDL_Rect& area) {
    const int scale = layout.whole_scale();
    const Rect picture = layout.picture();
    const int first_x = std::max(0, picture.left + rect.left * scale);
    const int end_x = std::min(surface.w, picture.left + (rect.left + rect.width) * scale);
    const int first_y = std::max(0, picture.top + rect.top * scale);
    const int end_y = std::min(surface.h, picture.top + (rect.top + rect.height) * scale);
    if (first_x >= end_x || first_y >= end_y) return false;

    // Each screen row is scaled once, whole screen pixels from the first
    // the rectangle touches to the last, with the pointer's cells of that
    // row drawn over it, and its part in the window copied to the window
    // rows it covers. Where the window cuts no screen pixel of the
    // rectangle, the row is scaled straight into the first window row it
    // covers; otherwise into row_, from which its part is copied.
    const int first_column = (first_x - picture.left) / scale;
    const int end_column = static_cast<int>(ceil_divide(end_x - picture.left, scale));
    const int skipped = first_x - (picture.left + first_column * scale);
    const std::size_t shown_bytes = static_cast<std::size_t>(end_x - first_x) * sizeof(uint32_t);
    const int scaled_width = (end_column - first_column) * scale;
    const bool in_place = skipped == 0 && scaled_width == end_x - first_x;
    row_.resize(static_cast<std::size_t>(scaled_width));
    const int first_row = (first_y - picture.top) / scale;
    for (int screen_y = first_row; picture.top + screen_y * scale < end_y; ++screen_y) {
      const int top = std::max(first_y, picture.top + screen_y * scale);
      const int bottom = std::min(end_y, picture.top + (screen_y + 1) * scale);
      const auto window_row = [&surface, first_x](int window_y) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface.pixels) +
                                           window_y * surface.pitch) +
               first_x;
      };
      uint32_t* scaled = in_place ? window_row(top) : row_.data();
      const int arrow_row = screen_y - pointer.y;
      const char* arrow_cells = pointer.visible && arrow_row >= 0 && arrow_row < PointerShape::kHeight
                                    ? kArrowPointer.rows[arrow_row]
                                    : nullptr;
      scale_row(video.row(screen_y), first_column, end_column, scale, arrow_cells, pointer.x,
                scaled);
      for (int window_y = in_place ? top + 1 : top; window_y < bottom; ++window_y) {
        std::memcpy(window_row(window_y), scaled + skipped, shown_bytes);
      }
    }
    area = SDL_Rect{first_x, first_y, end_x - first_x, end_y - first_y};
    return true;
  }

  // Screen pixels [first_column, end_column) of a row, each `scale`
  // pixels wide, from `out` on, with the pointer's `arrow_cells` (its
  // row's, from its hot spot at screen column `pointer_x`; null where the
  // row has none) over them. The usual scales are spelled out to the
  // compiler: a copy loop of unknown length costs several times the pixel
  // itself.
  void scale_row(const uint8_t* pixels, int first_column, int end_column, int scale,
                 const char* arrow_cells, int pointer_x, uint32_t* out) {
    switch (scale) {
      case 1: return scale_row_by<1>(pixels, first_column, end_column, arrow_cells, pointer_x, out);
      case 2: return scale_row_by<2>(pixels, first_column, end_column, arrow_cells, pointer_x, out);
      case 3: return scale_row_by<3>(pixels, first_column, end_column, arrow_cells, pointer_x, out);
      case 4: return scale_row_by<4>(pixels, first_column, end_column, arrow_cells, pointer_x, out);
      default: break;
    }
    uint32_t* next = out;
    for (int screen_x = first_column; screen_x < end_column; ++screen_x) {
      next = std::fill_n(next, scale, colours_[pixels[screen_x] & 0x0F]);
    }
    if (arrow_cells != nullptr) {
      draw_pointer_row<0>(arrow_cells, pointer_x, first_column, end_column, scale, out);
    }
  }

  // Two screen pixels at a time: their colour indexes, side by side, pick
  // the scaled pair from pairs_, one copy of a known length.
  template <int kScale>
  void scale_row_by(const uint8_t* pixels, int first_column, int end_column,
                    const char* arrow_cells, int pointer_x, uint32_t* out) {
    static_assert(2 * kScale <= kPairPixels, "a scaled pair fits a table entry");
    make_pairs(kScale);
    uint32_t* next = out;
    int screen_x = first_column;
    for (; screen_x + 1 < end_column; screen_x += 2) {
      const unsigned pair = (pixels[screen_x] & 0x0Fu) | (pixels[screen_x + 1] & 0x0Fu) << 4;
      std::memcpy(next, pairs_[pair].data(), 2 * kScale * sizeof(uint32_t));
      next += 2 * kScale;
    }
    if (screen_x < end_column) std::fill_n(next, kScale, colours_[pixels[screen_x] & 0x0F]);
    if (arrow_cells != nullptr) {
      draw_pointer_row<kScale>(arrow_cells, pointer_x, first_column, end_column, kScale, out);
    }
  }

  // Fills pairs_ for `scale` unless it holds that scale's pairs already:
  // entry left + 16 × right is the left colour `scale` times, then the
  // right one.
  void make_pairs(int scale) {
    if (pairs_scale_ == scale) return;
    pairs_scale_ = scale;
    for (std::size_t pair = 0; pair < pairs_.size(); ++pair) {
      uint32_t* entry = pairs_[pair].data();
      std::fill_n(entry, scale, colours_[pair & 0x0F]);
      std::fill_n(entry + scale, scale, colours_[pair >> 4]);
    }
  }

  // The pointer's cells of one of its rows (`cells`, from its hot spot at
  // screen column `pointer_x`) over the row at `out`, each `scale` pixels
  // wide (kScale when it is not 0).
  template <int kScale>
  void draw_pointer_row(const char* cells, int pointer_x, int first_column, int end_column,
                        int scale, uint32_t* out) {
    const int copies = kScale > 0 ? kScale : scale;
    const int from = std::max(first_column, pointer_x);
    const int to = std::min(end_column, pointer_x + PointerShape::kWidth);
    for (int screen_x = from; screen_x < to; ++screen_x) {
      const char cell = cells[screen_x - pointer_x];
      if (cell != 'X' && cell != '.') continue;
      std::fill_n(out + (screen_x - first_column) * copies, copies, cell == 'X' ? outline_ : fill_);
    }
  }

  // The same between whole scales: the framebuffer pixels that show the
  // rectangle, mixed pixels along its edges included.
  bool draw_sharp(SDL_Surface& surface, const pc::VideoMemory& video, const PictureLayout& layout,
                  const Rect& rect, pc::PointerPlace pointer, SDL_Rect& area) {
    const Rect picture = layout.picture();
    const Rect part = SharpScaler::area(layout, rect);
    // The picture fits the window, but the window may have changed size
    // since the layout was made.
    const int first_x = std::max(picture.left + part.left, 0);
    const int end_x = std::min(picture.left + part.left + part.width, surface.w);
    const int first_y = std::max(picture.top + part.top, 0);
    const int end_y = std::min(picture.top + part.top + part.height, surface.h);
    if (first_x >= end_x || first_y >= end_y) return false;
    uint8_t* target = static_cast<uint8_t*>(surface.pixels) + first_y * surface.pitch +
                      first_x * static_cast<int>(sizeof(uint32_t));
    const Rect drawn{first_x - picture.left, first_y - picture.top, end_x - first_x,
                     end_y - first_y};
    sharp_.draw(video, layout, drawn, pointer, reinterpret_cast<uint32_t*>(target), surface.pitch);
    area = SDL_Rect{first_x, first_y, end_x - first_x, end_y - first_y};
    return true;
  }

  SDL_Window* window_;
  std::unique_ptr<Framebuffer> framebuffer_;
  std::array<uint32_t, 16> colours_{};
  uint32_t outline_ = 0;
  uint32_t fill_ = 0;
  Uint32 mapped_format_ = SDL_PIXELFORMAT_UNKNOWN;
  // The framebuffer pixels of two neighbouring screen pixels by their
  // colour indexes, at scale pairs_scale_ (0 for none yet).
  static constexpr int kPairPixels = 8;
  std::array<std::array<uint32_t, kPairPixels>, 256> pairs_{};
  int pairs_scale_ = 0;
  std::vector<uint32_t> row_;  // one framebuffer row of the rectangle
  std::vector<SDL_Rect> shown_;  // the framebuffer's rectangles a show drew
  SharpScaler sharp_;
};

}  // namespace

std::unique_ptr<Presenter> make_framebuffer_presenter(SDL_Window* window, std::string& reason) {
  std::unique_ptr<Framebuffer> framebuffer = make_x11_shared_framebuffer(window);
  if (!framebuffer) framebuffer = make_sdl_framebuffer(window);
  SDL_Surface* surface = framebuffer->pixels();
  if (surface == nullptr || !byte_channels(*surface->format)) {
    reason = surface == nullptr ? SDL_GetError()
                                : "the display has no 32-bit pixels of 8-bit colours";
    return nullptr;
  }
  return std::make_unique<FramebufferPresenter>(window, std::move(framebuffer));
}

}  // namespace hosts::sdl
