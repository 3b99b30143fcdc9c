// Where the 640×480 picture sits in the window and how it is scaled there.
// Plain arithmetic, no SDL, so that the mapping and the scaling are tested
// without a window.
//
// A window has two sizes: its size in points, in which the pointer is
// reported, and its drawable size in pixels. They differ on high-DPI
// displays, where one point covers several pixels; the picture is scaled in
// pixels so that it stays sharp.
//
// The picture is scaled by a whole number when the largest whole multiple
// that fits is at least 85% as tall and as wide as the largest picture
// that fits: then every screen pixel is a square of equal drawable pixels.
// Otherwise it is that largest picture, centred where room is left over,
// and scaled sharply (see SharpSample).
#pragma once

#include <vector>

namespace hosts {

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

// Sharp allows the scales between whole numbers; Whole keeps whole numbers
// only (veldrin --scale=whole).
enum class Scaling { Sharp, Whole };

// The whole multiple is used when it reaches this share of the largest
// picture that fits, in percent.
constexpr int kWholeScaleShare = 85;

// One drawable column (or row) of a sharply scaled picture: the colour of
// screen pixel `first`, mixed with `next_weight`/256 of the next one. It is
// the picture enlarged by nearest neighbour to a whole multiple of itself
// and then smoothed down to its size: inside a screen pixel's square the
// pixel's own colour, and where two squares meet one drawable pixel at most
// that mixes them as the boundary splits it. The multiple is the next whole
// one above the scale, or more where the picture is less than twice the
// screen's size, so that the drawable pixel at the middle of every square
// keeps the screen pixel's exact colour.
struct SharpSample {
  int first = 0;
  int next_weight = 0;  // 0 to 255; 0 is the first pixel's colour alone
};

class PictureLayout {
 public:
  PictureLayout() = default;
  PictureLayout(Size window_points, Size drawable_pixels, Scaling scaling = Scaling::Sharp);

  // Drawable pixels per screen pixel when that is a whole number, else 0.
  // At least 1 otherwise: a window smaller than the picture shows it at its
  // own size, cropped.
  int whole_scale() const { return whole_scale_; }
  // The picture in drawable pixels.
  Rect picture() const { return picture_; }
  // The drawable pixels of a screen rectangle's squares: those whose middle
  // lies in the rectangle as the picture's scale places it (any rectangle,
  // also beyond the screen's edge). The squares of neighbouring pixels
  // meet without a gap or an overlap.
  Rect squares(const Rect& screen_rect) const;
  Rect pixel_square(int screen_x, int screen_y) const { return squares(Rect{screen_x, screen_y, 1, 1}); }

  // How each column and row of the picture is drawn, left to right and top
  // to bottom; empty at a whole scale, where every drawable pixel shows one
  // screen pixel.
  const std::vector<SharpSample>& sharp_columns() const { return sharp_columns_; }
  const std::vector<SharpSample>& sharp_rows() const { return sharp_rows_; }
  // The whole multiples across and down that a sharply scaled picture is
  // enlarged to before it is smoothed down (see SharpSample), which the
  // page's canvases follow; 0 at a whole scale.
  Size sharp_enlargement() const { return sharp_enlargement_; }

  // True when the middle of the window point lies over the picture.
  bool over_picture(int point_x, int point_y) const;
  // The screen pixel whose square holds the middle of a window point. A
  // point outside the picture (also outside the window, while a button
  // holds the pointer captured) gives the nearest edge pixel.
  void screen_pixel(int point_x, int point_y, int& screen_x, int& screen_y) const;

 private:
  int screen_column(int point_x) const;
  int screen_row(int point_y) const;

  Size window_{640, 480};
  Size drawable_{640, 480};
  int whole_scale_ = 1;
  Rect picture_{0, 0, 640, 480};
  std::vector<SharpSample> sharp_columns_;
  std::vector<SharpSample> sharp_rows_;
  Size sharp_enlargement_;
};

// The largest whole multiple of 640×480 that fits into `area`, at least 1.
int largest_picture_multiple(Size area);

// numerator / denominator rounded up, towards plus infinity, whatever
// their signs.
long long ceil_divide(long long numerator, long long denominator);

}  // namespace hosts
