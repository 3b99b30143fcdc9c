#include "hosts/picture_layout.h"

#include <algorithm>

#include "pc/video_memory.h"

namespace hosts {

namespace {

constexpr int kScreenWidth = pc::VideoMemory::kWidth;
constexpr int kScreenHeight = pc::VideoMemory::kHeight;

// Division rounding towards minus infinity, so that points left of or above
// the picture never round onto its first pixel.
long long floor_divide(long long numerator, long long denominator) {
  long long quotient = numerator / denominator;
  if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) --quotient;
  return quotient;
}

// a·b/c rounded to the nearest whole number (halves up), for positive c.
int rounded_product(long long a, long long b, long long c) {
  return static_cast<int>(floor_divide(2 * a * b + c, 2 * c));
}

// Whether `multiple` reaches kWholeScaleShare of the largest picture that
// fits `area` (of its width and its height alike, as both keep the
// screen's shape). That picture is as wide as the area or as tall,
// whichever limits it; in that direction the multiple's share of the area
// is the larger of the two, and it is the share of the picture.
bool whole_multiple_fills(Size area, int multiple) {
  return 100LL * multiple * kScreenWidth >= static_cast<long long>(kWholeScaleShare) * area.width ||
         100LL * multiple * kScreenHeight >= static_cast<long long>(kWholeScaleShare) * area.height;
}

// Where square `screen` (a screen coordinate on an axis of `screen_length`
// pixels shown over `drawn_length` drawable ones) starts: the first
// drawable pixel whose middle is at or after the square's start.
int square_start(int screen, int screen_length, int drawn_length) {
  return static_cast<int>(ceil_divide(2LL * screen * drawn_length - screen_length,
                                      2LL * screen_length));
}

// The whole multiple the picture is enlarged to before it is smoothed
// down: the next one above the scale s, and where s is under two at least
// s/(s − 1). Smoothing mixes the pixels within s/multiple/2 drawable
// pixels of a boundary, and the pixel that holds a square's middle lies
// more than (s − 1)/2 from both of its boundaries, so it stays pure.
long long enlarged_multiple(int screen_length, int drawn_length) {
  return std::max(ceil_divide(drawn_length, screen_length),
                  ceil_divide(drawn_length, drawn_length - screen_length));
}

// One axis of a picture scaled by less than a whole number. The drawable
// pixel's middle, u in screen pixels, is nearest to the boundary b between
// screen pixels b − 1 and b. Enlarged by m and smoothed down linearly, the
// picture there shows pixel b with the weight 1/2 + m·(u − b), clamped to
// 0 … 1; the picture's own edges are not boundaries.
std::vector<SharpSample> sharp_samples(int screen_length, int drawn_length) {
  const long long multiple = enlarged_multiple(screen_length, drawn_length);
  std::vector<SharpSample> samples(static_cast<std::size_t>(drawn_length));
  for (int drawn = 0; drawn < drawn_length; ++drawn) {
    // u = middle / (2·drawn_length), in screen pixels.
    const long long middle = (2LL * drawn + 1) * screen_length;
    const long long boundary = floor_divide(middle + drawn_length, 2LL * drawn_length);
    // 256 times the weight, rounded: 128 + 128·m·(middle − 2·drawn_length·b)/drawn_length.
    const long long weight = std::clamp<long long>(
        floor_divide(256LL * drawn_length +
                         256LL * multiple * (middle - 2LL * drawn_length * boundary) +
                         drawn_length,
                     2LL * drawn_length),
        0, 256);
    SharpSample& sample = samples[static_cast<std::size_t>(drawn)];
    if (boundary == 0 || weight == 256) {
      sample.first = static_cast<int>(boundary);
    } else if (boundary == screen_length || weight == 0) {
      sample.first = static_cast<int>(boundary) - 1;
    } else {
      sample.first = static_cast<int>(boundary) - 1;
      sample.next_weight = static_cast<int>(weight);
    }
  }
  return samples;
}

// The screen coordinate whose square holds the middle of window point
// `point`, unclamped: the middle is (2·point + 1)/2 points, each point
// drawable/window pixels, and the square's pixels start at `start`.
int screen_coordinate(int point, int window_length, int drawable_length, int start,
                      int screen_length, int drawn_length) {
  const long long twice_drawable =
      (2LL * point + 1) * drawable_length - 2LL * start * window_length;
  return static_cast<int>(floor_divide(twice_drawable * screen_length,
                                       2LL * window_length * drawn_length));
}

}  // namespace

long long ceil_divide(long long numerator, long long denominator) {
  return -floor_divide(-numerator, denominator);
}

int largest_picture_multiple(Size area) {
  return std::max(1, std::min(area.width / kScreenWidth, area.height / kScreenHeight));
}

PictureLayout::PictureLayout(Size window_points, Size drawable_pixels, Scaling scaling)
    : window_(window_points), drawable_(drawable_pixels) {
  if (window_.width <= 0 || window_.height <= 0) window_ = drawable_;
  const int multiple =
      std::min(drawable_.width / kScreenWidth, drawable_.height / kScreenHeight);
  Size drawn;
  if (multiple == 0 || scaling == Scaling::Whole || whole_multiple_fills(drawable_, multiple)) {
    whole_scale_ = std::max(1, multiple);
    drawn = Size{kScreenWidth * whole_scale_, kScreenHeight * whole_scale_};
  } else {
    whole_scale_ = 0;
    if (static_cast<long long>(drawable_.height) * kScreenWidth <=
        static_cast<long long>(drawable_.width) * kScreenHeight) {
      drawn = Size{rounded_product(drawable_.height, kScreenWidth, kScreenHeight),
                   drawable_.height};
    } else {
      drawn = Size{drawable_.width,
                   rounded_product(drawable_.width, kScreenHeight, kScreenWidth)};
    }
    sharp_columns_ = sharp_samples(kScreenWidth, drawn.width);
    sharp_rows_ = sharp_samples(kScreenHeight, drawn.height);
    sharp_enlargement_ = Size{static_cast<int>(enlarged_multiple(kScreenWidth, drawn.width)),
                              static_cast<int>(enlarged_multiple(kScreenHeight, drawn.height))};
  }
  picture_ = Rect{static_cast<int>(floor_divide(drawable_.width - drawn.width, 2)),
                  static_cast<int>(floor_divide(drawable_.height - drawn.height, 2)),
                  drawn.width, drawn.height};
}

Rect PictureLayout::squares(const Rect& screen_rect) const {
  const int left = square_start(screen_rect.left, kScreenWidth, picture_.width);
  const int right = square_start(screen_rect.left + screen_rect.width, kScreenWidth, picture_.width);
  const int top = square_start(screen_rect.top, kScreenHeight, picture_.height);
  const int bottom =
      square_start(screen_rect.top + screen_rect.height, kScreenHeight, picture_.height);
  return Rect{picture_.left + left, picture_.top + top, right - left, bottom - top};
}

int PictureLayout::screen_column(int point_x) const {
  return screen_coordinate(point_x, window_.width, drawable_.width, picture_.left, kScreenWidth,
                           picture_.width);
}

int PictureLayout::screen_row(int point_y) const {
  return screen_coordinate(point_y, window_.height, drawable_.height, picture_.top, kScreenHeight,
                           picture_.height);
}

bool PictureLayout::over_picture(int point_x, int point_y) const {
  const int x = screen_column(point_x);
  const int y = screen_row(point_y);
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

void PictureLayout::screen_pixel(int point_x, int point_y, int& screen_x,
                                 int& screen_y) const {
  screen_x = std::clamp(screen_column(point_x), 0, kScreenWidth - 1);
  screen_y = std::clamp(screen_row(point_y), 0, kScreenHeight - 1);
}

}  // namespace hosts
