// The window's sharp scaler: every screen pixel's square in its exact
// colour, the pointer over it, and the damage alone redrawn to the same
// picture.
#include "hosts/sdl/sharp_scaler.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hosts/picture_layout.h"
#include "hosts/sdl/damage.h"
#include "tests/hosts/sdl/rect_text.h"

namespace {

using hosts::PictureLayout;
using hosts::Rect;
using hosts::SharpSample;
using hosts::Size;
using window_testing::describe;

// The sharp scaler on a 1366×768 window's picture, 1.6 drawable pixels a
// screen pixel, over a pattern in which every pixel differs from its
// neighbours, with colours whose red, green and blue all differ.
class SharpScaling : public ::testing::Test {
 protected:
  // Neither pointer colour can be a palette colour: the palette's reds are multiples of 17, and
  // these reds are 16 and 224. A match in the pointer test therefore comes from the arrow alone.
  static constexpr uint32_t kOutline = 0xFF102030;
  static constexpr uint32_t kFill = 0xFFE0D0C0;

  // The damage test also calls this between cases, to put back the pattern the last case changed.
  void SetUp() override {
    for (uint32_t i = 0; i < 16; ++i) {
      palette_[i] = 0xFF000000u | (17 * i) << 16 | (255 - 13 * i) << 8 | (i * i);
    }
    scaler_.set_colours(palette_, kOutline, kFill);
    for (int y = 0; y < 480; ++y) {
      // The steps of 1 across and 2 down make the diagonal neighbours differ too, by 1 or 3 modulo
      // 16.
      for (int x = 0; x < 640; ++x) video_.set_pixel(x, y, uint8_t((x + 2 * y) % 16));
    }
  }
  int width() const { return layout_.picture().width; }
  int height() const { return layout_.picture().height; }
  std::vector<uint32_t> draw_whole(pc::PointerPlace pointer = {}) {
    // The buffer starts at zero, alpha included, while every palette colour has alpha 255, so a
    // pixel left undrawn cannot pass for a drawn one.
    std::vector<uint32_t> pixels(std::size_t(width()) * height(), 0);
    draw(Rect{0, 0, width(), height()}, pointer, pixels);
    return pixels;
  }
  // The area is relative to the picture, not the window. The scaler gets the address of the area's
  // first pixel and the whole picture's row length in bytes, so a partial draw lands in place:
  // with a width of 1024, left 10 and top 2 start at index 2058. The area must start inside the
  // picture, because that pixel is indexed.
  void draw(const Rect& area, pc::PointerPlace pointer, std::vector<uint32_t>& pixels) {
    scaler_.draw(video_, layout_, area, pointer,
                 &pixels[std::size_t(area.top) * width() + area.left], width() * 4);
  }
  // The drawn pixel at the middle of a screen pixel's square.
  uint32_t middle(const std::vector<uint32_t>& pixels, int screen_x, int screen_y) const {
    // This is (screen_x + 1/2) * width / 640 in whole numbers, rounded down. For column 200 of a
    // picture 1024 wide it gives 401 * 1024 / 1280 = 320.
    const int x = int((2LL * screen_x + 1) * width() / 1280);
    const int y = int((2LL * screen_y + 1) * height() / 960);
    return pixels[std::size_t(y) * width() + x];
  }

  const PictureLayout layout_{Size{1366, 768}, Size{1366, 768}};
  std::array<uint32_t, 16> palette_{};
  hosts::sdl::SharpScaler scaler_;
  pc::VideoMemory video_;
};

uint32_t channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

TEST_F(SharpScaling, ShowsEverySquaresMiddleInItsExactColourAndMixesOnlyItsSources) {
  const std::vector<uint32_t> pixels = draw_whole();
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      ASSERT_EQ(middle(pixels, x, y), palette_[(x + 2 * y) % 16]) << "(" << x << "," << y << ")";
    }
  }
  // Every channel of a drawn pixel lies between those of the screen
  // pixels its column and row name.
  for (int y = 0; y < height(); ++y) {
    const SharpSample row = layout_.sharp_rows()[std::size_t(y)];
    for (int x = 0; x < width(); ++x) {
      const SharpSample column = layout_.sharp_columns()[std::size_t(x)];
      const uint32_t drawn = pixels[std::size_t(y) * width() + x];
      for (int shift : {0, 8, 16, 24}) {
        uint32_t low = 255;
        uint32_t high = 0;
        // A neighbour counts only if its weight is above zero. Where both weights are zero a
        // single source is left, low equals high, and the drawn pixel must match it exactly.
        for (int dy = 0; dy <= (row.next_weight > 0 ? 1 : 0); ++dy) {
          for (int dx = 0; dx <= (column.next_weight > 0 ? 1 : 0); ++dx) {
            const uint32_t source =
                channel(palette_[video_.pixel(column.first + dx, row.first + dy)], shift);
            low = std::min(low, source);
            high = std::max(high, source);
          }
        }
        ASSERT_TRUE(channel(drawn, shift) >= low && channel(drawn, shift) <= high)
            << "drawn pixel (" << x << "," << y << ") channel at bit " << shift;
      }
    }
  }
}

TEST_F(SharpScaling, DrawsThePointerOverTheScreenPixelsItCovers) {
  const std::vector<uint32_t> pixels = draw_whole(pc::PointerPlace{true, 200, 150});
  EXPECT_EQ(middle(pixels, 200, 150), kOutline) << "the tip";
  EXPECT_EQ(middle(pixels, 201, 152), kFill);
  // The expected index is the pattern's own formula with twice the row worked out: 2 * 150 = 300,
  // and 502 % 16 = 6.
  EXPECT_EQ(middle(pixels, 202, 150), palette_[(202 + 300) % 16]) << "right of the tip";
  EXPECT_EQ(middle(pixels, 200, 169), palette_[(200 + 338) % 16]) << "below the arrow";
  EXPECT_EQ(middle(pixels, 199, 155), palette_[(199 + 310) % 16]) << "left of the arrow";
}

// An area holds a rectangle's squares and at most one mixed pixel beside
// them on each side.
TEST_F(SharpScaling, AnAreaIsTheSquaresAndTheMixedPixelsBesideThem) {
  const Rect picture = layout_.picture();
  // At 1.6 drawable pixels each, the first three screen pixels have edges at 0, 1.6, 3.2 and 4.8,
  // so they cut drawable pixels at different fractions. The last pixel and the full screen try the
  // clamping at the picture's far edges.
  for (const Rect& screen : {Rect{0, 0, 1, 1}, Rect{1, 1, 1, 1}, Rect{2, 2, 1, 1},
                             Rect{100, 50, 12, 19}, Rect{639, 479, 1, 1}, Rect{0, 0, 640, 480}}) {
    const Rect area = hosts::sdl::SharpScaler::area(layout_, screen);
    const Rect squares = layout_.squares(screen);
    // The squares are placed in the window and the area in the picture, so the picture's origin is
    // taken off before they are compared.
    const int left = squares.left - picture.left;
    const int top = squares.top - picture.top;
    const std::string what = "screen " + describe({screen}) + "area " + describe({area});
    EXPECT_TRUE(area.left <= left && area.left >= std::max(0, left - 1)) << what;
    EXPECT_TRUE(area.top <= top && area.top >= std::max(0, top - 1)) << what;
    const int right = left + squares.width;
    const int bottom = top + squares.height;
    // The area must reach the squares' right edge and may pass it by one pixel, but never beyond
    // the picture.
    EXPECT_TRUE(area.left + area.width >= right &&
                area.left + area.width <= std::min(width(), right + 1))
        << what;
    EXPECT_TRUE(area.top + area.height >= bottom &&
                area.top + area.height <= std::min(height(), bottom + 1))
        << what;
  }
  // An empty rectangle must stay empty, not grow by the mixed pixels beside it.
  const Rect nothing = hosts::sdl::SharpScaler::area(layout_, Rect{300, 200, 0, 0});
  EXPECT_TRUE(nothing.width == 0 || nothing.height == 0);
}

// Drawing only the damage after a change leaves the same picture as
// drawing it all anew.
TEST_F(SharpScaling, RedrawingTheDamageGivesTheWholePicturesPixels) {
  const struct {
    const char* what;
    std::function<void(pc::VideoMemory&)> change;
    pc::PointerPlace before, after;
    bool small;  // the damage is a small part of the screen
  } cases[] = {
      {"the top-left pixel", [](pc::VideoMemory& v) { v.set_pixel(0, 0, 15); }, {}, {}, true},
      {"the bottom-right pixel", [](pc::VideoMemory& v) { v.set_pixel(639, 479, 15); }, {}, {},
       true},
      {"a run", [](pc::VideoMemory& v) { v.fill_span(301, 101, 37, 4); }, {}, {}, true},
      {"two far apart", [](pc::VideoMemory& v) {
         // One rectangle round both pixels would span 598 by 394 screen pixels, about three
         // quarters of the screen, so this case is not held to the size limit.
         v.set_pixel(3, 400, 9);
         v.set_pixel(600, 7, 9);
       }, {}, {}, false},
      {"the pointer moved", [](pc::VideoMemory&) {}, {true, 10, 10}, {true, 630, 470}, true},
      {"the pointer hidden", [](pc::VideoMemory&) {}, {true, 301, 99}, {false, 301, 99}, true},
      {"drawn under the pointer", [](pc::VideoMemory& v) { v.fill_span(200, 155, 8, 12); },
       {true, 201, 150}, {true, 201, 150}, true},
  };
  for (const auto& c : cases) {
    SetUp();
    hosts::sdl::PictureDamage damage;
    // The first take only sets the starting point: its rectangles are dropped because the whole
    // picture is drawn below. The later take on the same object then reports what differs from
    // this state, both in the video memory and in the pointer's place.
    damage.take(video_, c.before, false);
    video_.mark_shown();
    std::vector<uint32_t> pixels = draw_whole(c.before);
    c.change(video_);
    std::size_t redrawn = 0;
    for (const Rect& rect : damage.take(video_, c.after, false)) {
      // Drawable pixels that mix a changed screen pixel with an unchanged neighbour lie outside
      // its squares. Redrawing the squares alone would leave the old colour in them.
      const Rect area = hosts::sdl::SharpScaler::area(layout_, rect);
      draw(area, c.after, pixels);
      // Pixels where areas overlap are counted once for each area, so the sum measures work done,
      // not distinct pixels.
      redrawn += std::size_t(area.width) * area.height;
    }
    video_.mark_shown();
    EXPECT_TRUE(pixels == draw_whole(c.after)) << c.what;
    if (c.small) {
      // For a 1024 by 768 picture the limit is 7864 pixels. A single rectangle round the pointer's
      // old and new places, (10,10) and (630,470), would far exceed it, so the two must be redrawn
      // separately.
      EXPECT_LT(redrawn, pixels.size() / 100) << c.what << ": more than the damage was drawn";
    }
  }
}

}  // namespace
