// An SDL renderer that shows the picture as a texture. At a whole scale the
// texture is the screen's 640×480, scaled by the renderer, with the pointer
// drawn over it as a second one; between whole scales it is the picture at
// its drawable size, scaled sharply by the CPU with the pointer in it, and
// copied pixel for pixel. Every show draws the whole window; the damage
// only says which parts of the texture to make again.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "hosts/screenshot.h"
#include "hosts/pointer.h"
#include "hosts/sdl/presenter.h"
#include "hosts/sdl/sharp_scaler.h"

namespace hosts::sdl {

namespace {

constexpr int kScreenWidth = pc::VideoMemory::kWidth;
constexpr int kScreenHeight = pc::VideoMemory::kHeight;

SDL_Rect sdl_rect(const Rect& rect) { return SDL_Rect{rect.left, rect.top, rect.width, rect.height}; }

class RendererPresenter : public Presenter {
 public:
  ~RendererPresenter() override {
    if (sharp_picture_ != nullptr) SDL_DestroyTexture(sharp_picture_);
    if (pointer_ != nullptr) SDL_DestroyTexture(pointer_);
    if (picture_ != nullptr) SDL_DestroyTexture(picture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  }

  bool create(SDL_Window* window, std::string& reason) {
    renderer_ = SDL_CreateRenderer(window, -1, 0);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ != nullptr) {
      picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                   kScreenWidth, kScreenHeight);
      pointer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                   PointerShape::kWidth, PointerShape::kHeight);
    }
    if (renderer_ == nullptr || picture_ == nullptr || pointer_ == nullptr) {
      reason = SDL_GetError();
      return false;
    }
    SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
    SDL_SetTextureScaleMode(pointer_, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(pointer_, SDL_BLENDMODE_BLEND);
    std::array<uint32_t, PointerShape::kWidth * PointerShape::kHeight> arrow{};
    const std::array<uint32_t, 16> argb = packed_palette(16, 8, 0);
    pointer_pixels(kArrowPointer, argb[0], argb[15], arrow.data());  // black outline, white fill
    SDL_UpdateTexture(pointer_, nullptr, arrow.data(), PointerShape::kWidth * sizeof(uint32_t));
    sharp_.set_colours(argb, argb[0], argb[15]);
    return true;
  }

  Size drawable_size() override {
    Size pixels;
    SDL_GetRendererOutputSize(renderer_, &pixels.width, &pixels.height);
    return pixels;
  }

  void show(const pc::VideoMemory& video, const PictureLayout& layout, const std::vector<Rect>& damage,
            bool, pc::PointerPlace pointer) override {
    const bool sharp = layout.whole_scale() == 0 && sharp_texture_for(layout.picture());
    if (sharp) {
      draw_sharp(video, layout, damage, pointer);
    } else {
      convert_damage(video, damage);
    }
    // The whole window is drawn in, whatever size the renderer last heard of.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_);
    const SDL_Rect picture = sdl_rect(layout.picture());
    SDL_RenderCopy(renderer_, sharp ? sharp_picture_ : picture_, nullptr, &picture);
    if (!sharp && pointer.visible) {
      // The pointer ends at the picture's edge, as it would at the screen's.
      SDL_RenderSetClipRect(renderer_, &picture);
      const SDL_Rect arrow = sdl_rect(layout.squares(
          Rect{pointer.x, pointer.y, PointerShape::kWidth, PointerShape::kHeight}));
      SDL_RenderCopy(renderer_, pointer_, nullptr, &arrow);
      SDL_RenderSetClipRect(renderer_, nullptr);
    }
    SDL_RenderPresent(renderer_);
  }

 private:
  // The texture for a sharply scaled picture of `picture`'s size, made
  // when the size changes. False when the renderer
  // cannot hold a texture that large: the screen's texture is then scaled
  // by the renderer, without smoothing.
  bool sharp_texture_for(const Rect& picture) {
    if (sharp_size_.width != picture.width || sharp_size_.height != picture.height) {
      if (sharp_picture_ != nullptr) SDL_DestroyTexture(sharp_picture_);
      sharp_size_ = Size{picture.width, picture.height};
      sharp_picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, picture.width,
                                         picture.height);
      if (sharp_picture_ != nullptr) SDL_SetTextureScaleMode(sharp_picture_, SDL_ScaleModeNearest);
      sharp_picture_current_ = false;
    }
    return sharp_picture_ != nullptr;
  }

  void draw_sharp(const pc::VideoMemory& video, const PictureLayout& layout,
                  const std::vector<Rect>& damage, pc::PointerPlace pointer) {
    // The screen's texture no longer follows the video memory.
    screen_texture_current_ = false;
    if (!sharp_picture_current_) {
      sharp_picture_current_ = true;
      draw_sharp_area(video, layout, Rect{0, 0, sharp_size_.width, sharp_size_.height}, pointer);
      return;
    }
    for (const Rect& rect : damage) {
      draw_sharp_area(video, layout, SharpScaler::area(layout, rect), pointer);
    }
  }

  // A locked area of a streaming texture holds nothing known, and is
  // written whole.
  void draw_sharp_area(const pc::VideoMemory& video, const PictureLayout& layout,
                       const Rect& area, pc::PointerPlace pointer) {
    if (area.width <= 0 || area.height <= 0) return;
    const SDL_Rect locked = sdl_rect(area);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(sharp_picture_, &locked, &pixels, &pitch) != 0) return;
    sharp_.draw(video, layout, area, pointer, static_cast<uint32_t*>(pixels), pitch);
    SDL_UnlockTexture(sharp_picture_);
  }

  void convert_damage(const pc::VideoMemory& video, const std::vector<Rect>& damage) {
    sharp_picture_current_ = false;
    if (!screen_texture_current_) {
      screen_texture_current_ = true;
      convert(video, Rect{0, 0, kScreenWidth, kScreenHeight});
      return;
    }
    for (const Rect& rect : damage) convert(video, rect);
  }

  void convert(const pc::VideoMemory& video, const Rect& rect) {
    static const std::array<uint32_t, 16> palette = packed_palette(16, 8, 0);  // ARGB
    texels_.resize(static_cast<std::size_t>(rect.width) * rect.height);
    for (int y = 0; y < rect.height; ++y) {
      const uint8_t* source = video.row(rect.top + y) + rect.left;
      uint32_t* target = &texels_[static_cast<std::size_t>(y) * rect.width];
      for (int x = 0; x < rect.width; ++x) target[x] = palette[source[x] & 0x0F];
    }
    const SDL_Rect area = sdl_rect(rect);
    SDL_UpdateTexture(picture_, &area, texels_.data(),
                      rect.width * static_cast<int>(sizeof(uint32_t)));
  }

  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* picture_ = nullptr;
  SDL_Texture* pointer_ = nullptr;
  std::vector<uint32_t> texels_;
  SDL_Texture* sharp_picture_ = nullptr;  // made at the first scale between whole ones
  Size sharp_size_;                       // the size it was made for
  // Whether each texture shows the video memory as last shown, apart from
  // the damage; the shows that use the other leave it behind, and a new
  // texture holds nothing.
  bool screen_texture_current_ = true;
  bool sharp_picture_current_ = false;
  SharpScaler sharp_;
};

}  // namespace

std::unique_ptr<Presenter> make_renderer_presenter(SDL_Window* window, std::string& reason) {
  auto presenter = std::make_unique<RendererPresenter>();
  if (!presenter->create(window, reason)) return nullptr;
  return presenter;
}

}  // namespace hosts::sdl
