/*
 * Loads a whole GIF through giflib and reduces it to what tests compare: frame rectangles with
 * their delays, the looping mark and the picture left after the last frame. Each frame's colour
 * indexes are painted over those before it. A file that cannot be opened or decoded gives an
 * Animation with nothing in it and ok false.
 */
#include "tests/support/animation.h"

#include <gif_lib.h>

#include "hosts/palette.h"

namespace testing_support {

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// A larger palette passes as well, since only its first 16 entries are compared.
bool has_standard_palette(const ColorMapObject* map) {
  if (map == nullptr || map->ColorCount < 16) return false;
  for (int i = 0; i < 16; ++i) {
    const GifColorType c = map->Colors[i];
    if (c.Red != hosts::kPalette[i].r || c.Green != hosts::kPalette[i].g ||
        c.Blue != hosts::kPalette[i].b) {
      return false;
    }
  }
  return true;
}

}  // namespace

Animation read_animation(const std::string& path) {
  Animation animation;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) return animation;
  if (DGifSlurp(gif) == GIF_ERROR) {
    DGifCloseFile(gif, &error);
    return animation;
  }
  animation.colours = gif->SColorMap ? gif->SColorMap->ColorCount : 0;
  animation.ok = gif->SWidth == kWidth && gif->SHeight == kHeight && has_standard_palette(gif->SColorMap);
  animation.last_picture.assign(static_cast<std::size_t>(kWidth) * kHeight, 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const GifImageDesc& d = image.ImageDesc;
    // Zeroed first, so a frame without a graphics control block reports a delay of 0.
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif, i, &control);
    animation.frames.push_back({d.Left, d.Top, d.Width, d.Height, control.DelayTime});
    for (int y = 0; y < d.Height; ++y) {
      for (int x = 0; x < d.Width; ++x) {
        // For a frame at left 10, top 2, its pixel (3, 1) lands at 3 * 640 + 13 = 1933.
        animation.last_picture[static_cast<std::size_t>(d.Top + y) * kWidth + d.Left + x] =
            image.RasterBits[y * d.Width + x];
      }
    }
    for (int e = 0; e < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = image.ExtensionBlocks[e];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::string(reinterpret_cast<char*>(block.Bytes), 11) == "NETSCAPE2.0") {
        animation.loops = true;
      }
    }
  }
  DGifCloseFile(gif, &error);
  return animation;
}

}  // namespace testing_support
