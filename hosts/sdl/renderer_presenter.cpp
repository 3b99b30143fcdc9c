// An SDL renderer that scales the picture as a texture and draws the
// pointer over it as a second one. Every show draws the whole window; the
// damage only says which parts of the texture to convert again.
#include <SDL.h>

#include <array>
#include <cstdint>

#include "hosts/screenshot.h"
#include "hosts/pointer.h"
#include "hosts/sdl/presenter.h"

namespace hosts::sdl {

namespace {

constexpr int kScreenWidth = pc::VideoMemory::kWidth;
constexpr int kScreenHeight = pc::VideoMemory::kHeight;

SDL_Rect sdl_rect(const Rect& rect) { return SDL_Rect{rect.left, rect.top, rect.width, rect.height}; }

class RendererPresenter : public Presenter {
 public:
  ~RendererPresenter() override {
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
    return true;
  }

  Size drawable_size() override {
    Size pixels;
    SDL_GetRendererOutputSize(renderer_, &pixels.width, &pixels.height);
    return pixels;
  }

  void show(const pc::VideoMemory& video, const PictureLayout& layout, const std::vector<Rect>& damage,
            bool, pc::PointerPlace pointer) override {
    for (const Rect& rect : damage) convert(video, rect);
    // The whole window is drawn in, whatever size the renderer last heard of.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_);
    const SDL_Rect picture = sdl_rect(layout.picture());
    SDL_RenderCopy(renderer_, picture_, nullptr, &picture);
    if (pointer.visible) {
      // The pointer ends at the picture's edge, as it would at the screen's.
      SDL_RenderSetClipRect(renderer_, &picture);
      const Rect tip = layout.pixel_square(pointer.x, pointer.y);
      const SDL_Rect arrow{tip.left, tip.top, PointerShape::kWidth * layout.scale(),
                           PointerShape::kHeight * layout.scale()};
      SDL_RenderCopy(renderer_, pointer_, nullptr, &arrow);
      SDL_RenderSetClipRect(renderer_, nullptr);
    }
    SDL_RenderPresent(renderer_);
  }

 private:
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
};

}  // namespace

std::unique_ptr<Presenter> make_renderer_presenter(SDL_Window* window, std::string& reason) {
  auto presenter = std::make_unique<RendererPresenter>();
  if (!presenter->create(window, reason)) return nullptr;
  return presenter;
}

}  // namespace hosts::sdl
