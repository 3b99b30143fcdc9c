/*
 * Works out how the picture sits in the window and maps window points back to its pixels. The
 * constructor fixes scale and position from the two window sizes, and the other methods only read
 * them, so a resized window needs a new layout. A pointer position goes from points to drawable
 * pixels, then relative to the picture's corner, and in screen_pixel through the scale as well.
 */
#include "hosts/sdl/layout.h"

#include <algorithm>

#include "pc/video_memory.h"

namespace hosts::sdl {

namespace {

constexpr int kScreenWidth = pc::VideoMemory::kWidth;
constexpr int kScreenHeight = pc::VideoMemory::kHeight;

// Division rounding towards minus infinity, so that points left of or above
// the picture never round onto its first pixel.
int floor_divide(long numerator, long denominator) {
  long quotient = numerator / denominator;
  // C++ division truncates towards zero: -1 / 2 gives 0 with a remainder, and as the signs differ
  // this makes it -1.
  if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) --quotient;
  return static_cast<int>(quotient);
}

}  // namespace

int largest_picture_multiple(Size area) {
  return std::max(1, std::min(area.width / kScreenWidth, area.height / kScreenHeight));
}

PictureLayout::PictureLayout(Size window_points, Size drawable_pixels)
    : window_(window_points), drawable_(drawable_pixels) {
  // The window's size is the divisor in drawable_x and drawable_y; with the drawable's size
  // instead, a point counts as one pixel.
  if (window_.width <= 0 || window_.height <= 0) window_ = drawable_;
  scale_ = largest_picture_multiple(drawable_);
  const int width = kScreenWidth * scale_;
  const int height = kScreenHeight * scale_;
  // Negative when the window is smaller than the picture: a drawable 500 wide gives (500 - 640) /
  // 2 = -70, cropping both sides alike.
  picture_ = Rect{floor_divide(drawable_.width - width, 2),
                  floor_divide(drawable_.height - height, 2), width, height};
}

Rect PictureLayout::pixel_square(int screen_x, int screen_y) const {
  return Rect{picture_.left + screen_x * scale_, picture_.top + screen_y * scale_, scale_,
              scale_};
}

int PictureLayout::drawable_x(int point_x) const {
  // Multiplied before dividing to keep fractional ratios: with 960 pixels across 640 points, point
  // 3 gives 2880 / 640, so pixel 4.
  return floor_divide(static_cast<long>(point_x) * drawable_.width, window_.width);
}

int PictureLayout::drawable_y(int point_y) const {
  return floor_divide(static_cast<long>(point_y) * drawable_.height, window_.height);
}

bool PictureLayout::over_picture(int point_x, int point_y) const {
  const int x = drawable_x(point_x) - picture_.left;
  const int y = drawable_y(point_y) - picture_.top;
  return x >= 0 && x < picture_.width && y >= 0 && y < picture_.height;
}

void PictureLayout::screen_pixel(int point_x, int point_y, int& screen_x,
                                 int& screen_y) const {
  screen_x = std::clamp(floor_divide(drawable_x(point_x) - picture_.left, scale_), 0,
                        kScreenWidth - 1);
  screen_y = std::clamp(floor_divide(drawable_y(point_y) - picture_.top, scale_), 0,
                        kScreenHeight - 1);
}

}  // namespace hosts::sdl
