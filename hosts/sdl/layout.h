// Where the 640×480 picture sits in the window: scaled by a whole number,
// centred, and the rest of the window black. Plain arithmetic, no SDL, so
// that the mapping is tested without a window.
//
// A window has two sizes: its size in points, in which the pointer is
// reported, and its drawable size in pixels. They differ on high-DPI
// displays, where one point covers several pixels; the picture is scaled in
// pixels so that it stays sharp.
#pragma once

namespace hosts::sdl {

struct Size {
  int width = 0;
  int height = 0;
};

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

class PictureLayout {
 public:
  PictureLayout() = default;
  PictureLayout(Size window_points, Size drawable_pixels);

  // Drawable pixels per screen pixel: the largest whole number at which the
  // picture fits, at least 1 (a smaller window shows the picture cropped).
  int scale() const { return scale_; }
  // The picture in drawable pixels.
  Rect picture() const { return picture_; }
  // A screen pixel's square in drawable pixels.
  Rect pixel_square(int screen_x, int screen_y) const;

  // True when the window point lies over the picture.
  bool over_picture(int point_x, int point_y) const;
  // The screen pixel under a window point. A point outside the picture
  // (also outside the window, while a button holds the pointer captured)
  // gives the nearest edge pixel.
  void screen_pixel(int point_x, int point_y, int& screen_x, int& screen_y) const;

 private:
  int drawable_x(int point_x) const;
  int drawable_y(int point_y) const;

  Size window_{640, 480};
  Size drawable_{640, 480};
  int scale_ = 1;
  Rect picture_{0, 0, 640, 480};
};

// The largest whole multiple of 640×480 that fits into `area`, at least 1.
int largest_picture_multiple(Size area);

}  // namespace hosts::sdl
