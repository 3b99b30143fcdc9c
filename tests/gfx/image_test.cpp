// Saving screen rectangles and putting them back.
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/gfx/graphics_fixture.h"

namespace {

// Saves rectangles with getimage, puts them back with putimage and compares the whole screen with
// a rule, so a stray pixel anywhere fails the test. Most tests paint a pattern, save part of it
// through save(), change the screen, put the block and work out each expected colour from the
// pattern or from a snapshot. A block is four header bytes followed by one byte per pixel, row
// after row.
class ImageTest : public GraphicsTest {
 protected:
  // A screen where every pixel has its own recognisable colour.
  static int pattern(int x, int y) { return (x * 7 + y * 3) % 16; }
  // The colour changes by 7 per column and by 3 per row, modulo 16, so a block shifted by one
  // pixel in either direction differs everywhere.
  static void paint_pattern() {
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) set(x, y, pattern(x, y));
    }
  }
  // The buffer gets its size from the same corners that getimage receives. The rectangle must be
  // one that imagesize accepts, since a refusal returns 0 and would leave no room.
  static std::vector<uint8_t> save(int left, int top, int right, int bottom) {
    std::vector<uint8_t> block(imagesize(left, top, right, bottom));
    getimage(left, top, right, bottom, block.data());
    return block;
  }
};

TEST_F(ImageTest, ImagesizeCountsEveryPixelOfTheRectanglePlusAHeader) {
  // Both corners count: 20 to 150 is 131 columns and 40 to 190 is 151 rows.
  EXPECT_EQ(imagesize(20, 40, 150, 190), 4u + 131u * 151u);
  EXPECT_EQ(imagesize(5, 5, 5, 5), 5u);
  EXPECT_EQ(imagesize(150, 190, 20, 40), imagesize(20, 40, 150, 190));
  // The part off the screen is counted too, so -10 to 700 gives 711 columns.
  EXPECT_EQ(imagesize(-10, -10, 700, 500), 4u + 711u * 511u);
  EXPECT_EQ(graphresult(), grOk);
}

TEST_F(ImageTest, ARectangleTooLargeToSaveIsRefused) {
  // This width is 2 to the 32nd, which an int can't hold.
  EXPECT_EQ(imagesize(INT_MIN, 0, INT_MAX, 0), 0u);
  EXPECT_EQ(graphresult(), grError);
  // Rows 0 to 65535 are 65536, one more than the largest side accepted below.
  EXPECT_EQ(imagesize(0, 0, 0, 65535), 0u);
  EXPECT_EQ(graphresult(), grError);
  EXPECT_EQ(imagesize(0, 0, 0, 65534), 4u + 65535u);
  EXPECT_EQ(graphresult(), grOk);
}

TEST_F(ImageTest, PutimageCopiesTheSavedRectangleCornersIncluded) {
  paint_pattern();
  const std::vector<uint8_t> block = save(30, 40, 35, 43);
  clear_screen(0);
  putimage(100, 200, block.data(), COPY_PUT);
  EXPECT_TRUE(screen_is([](int x, int y) {
    const bool inside = x >= 100 && x <= 105 && y >= 200 && y <= 203;
    // The block moved by 70 across and 160 down, so subtracting these finds the source pixel.
    return inside ? pattern(x - 70, y - 160) : 0;
  }));
}

TEST_F(ImageTest, PuttingABlockBackRestoresTheRectangleExactly) {
  // The month list: save, draw over, put back.
  paint_pattern();
  const std::vector<uint8_t> before = snapshot();
  const std::vector<uint8_t> block = save(30, 40, 135, 190);
  setcolor(15);
  for (int y = 0; y < kHeight; ++y) line(0, y, kWidth - 1, y);
  putimage(30, 40, block.data(), COPY_PUT);
  EXPECT_TRUE(screen_is([&](int x, int y) {
    const bool inside = x >= 30 && x <= 135 && y >= 40 && y <= 190;
    return inside ? before[y * kWidth + x] : 15;
  }));
}

struct OffScreenCase {
  const char* name;
  int left, top, right, bottom;
};

TEST_F(ImageTest, ARectanglePartlyOffTheScreenRoundTripsAndStoresZeroOutside) {
  const OffScreenCase cases[] = {
      {"left", -4, 100, 5, 110},      {"right", 630, 100, 645, 110},    {"top", 100, -6, 110, 3},
      {"bottom", 100, 470, 110, 490}, {"all around", -2, -2, 641, 481},
  };
  for (const OffScreenCase& c : cases) {
    SCOPED_TRACE(c.name);
    paint_pattern();
    const std::vector<uint8_t> before = snapshot();
    const std::vector<uint8_t> block = save(c.left, c.top, c.right, c.bottom);
    const int width = c.right - c.left + 1;
    for (int y = c.top; y <= c.bottom; ++y) {
      for (int x = c.left; x <= c.right; ++x) {
        const bool on = x >= 0 && x < kWidth && y >= 0 && y < kHeight;
        // In the "left" case the width is 10, so pixel (0, 100) is stored at 4 + 0 * 10 + 4 = 8.
        const uint8_t stored = block[4 + (y - c.top) * width + (x - c.left)];
        ASSERT_EQ(stored, on ? pattern(x, y) : 0) << x << ", " << y;
      }
    }
    clear_screen(0);
    putimage(c.left, c.top, block.data(), COPY_PUT);
    EXPECT_TRUE(screen_is([&](int x, int y) {
      const bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
      return inside ? before[y * kWidth + x] : 0;
    }));
  }
}

TEST_F(ImageTest, PutimageIsClippedAtEveryEdge) {
  paint_pattern();
  const std::vector<uint8_t> block = save(200, 200, 219, 209);  // 20 by 10
  struct Place {
    int left, top;
  };
  // At (-19, -9) only the block's last pixel is left, at (0, 0). The int extremes overflow if the
  // block's size is added to the position, or the position subtracted, in plain int.
  const Place places[] = {{-15, 50},  {630, 50},    {50, -7},           {50, 475},   {-19, -9},
                          {639, 479}, {INT_MIN, 0}, {INT_MAX, INT_MAX}, {0, INT_MIN}};
  for (const Place& p : places) {
    SCOPED_TRACE(std::to_string(p.left) + ", " + std::to_string(p.top));
    clear_screen(0);
    putimage(p.left, p.top, block.data(), COPY_PUT);
    EXPECT_TRUE(screen_is([&](int x, int y) {
      const long long dx = static_cast<long long>(x) - p.left;
      const long long dy = static_cast<long long>(y) - p.top;
      const bool inside = dx >= 0 && dx < 20 && dy >= 0 && dy < 10;
      return inside ? pattern(200 + static_cast<int>(dx), 200 + static_cast<int>(dy)) : 0;
    }));
  }
}

TEST_F(ImageTest, TheOtherPutOperationsCombineWithTheScreen) {
  struct OpCase {
    int op;
    int screen;
    int saved;
    int result;
  };
  // The values 1010 and 0110 pair every screen bit with every saved bit. NOT_PUT ignores the
  // screen and inverts the saved colour within four bits.
  const OpCase cases[] = {
      {COPY_PUT, 0b1010, 0b0110, 0b0110}, {XOR_PUT, 0b1010, 0b0110, 0b1100},
      {OR_PUT, 0b1010, 0b0110, 0b1110},   {AND_PUT, 0b1010, 0b0110, 0b0010},
      {NOT_PUT, 0b1010, 0b0110, 0b1001},
  };
  for (const OpCase& c : cases) {
    SCOPED_TRACE(c.op);
    // The screen first serves as the source of the block, then is cleared again to become the
    // target.
    clear_screen(c.saved);
    const std::vector<uint8_t> block = save(0, 0, 1, 1);
    clear_screen(c.screen);
    putimage(10, 10, block.data(), c.op);
    EXPECT_TRUE(screen_is([&](int x, int y) {
      return x >= 10 && x <= 11 && y >= 10 && y <= 11 ? c.result : c.screen;
    }));
  }
}

TEST_F(ImageTest, AnUnknownPutOperationIsRefused) {
  const std::vector<uint8_t> block = save(0, 0, 1, 1);
  clear_screen(3);
  // The block holds 0 and the screen 3, so falling back to a plain copy would show.
  putimage(0, 0, block.data(), 9);
  EXPECT_EQ(graphresult(), grError);
  EXPECT_TRUE(screen_is([](int, int) { return 3; }));
}

}  // namespace
