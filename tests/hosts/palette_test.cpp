// The palette packed into 32-bit pixels for a window texture (ARGB) and a
// canvas (RGBA bytes, red lowest): brown's three distinct channels show a
// swap, and the byte no channel takes is opaque alpha.
#include "hosts/palette.h"

#include <gtest/gtest.h>

namespace hosts {
namespace {

constexpr int kBrown = 6;      // AA5500
constexpr int kLightBlue = 9;  // 5555FF

TEST(PackedPaletteTest, ChannelsGoToTheirShiftsWithOpaqueAlpha) {
  const auto argb = packed_palette(16, 8, 0);
  EXPECT_EQ(argb[kBrown], 0xFFAA5500u);
  EXPECT_EQ(argb[kLightBlue], 0xFF5555FFu);
  EXPECT_EQ(argb[0], 0xFF000000u);

  const auto canvas = packed_palette(0, 8, 16);
  EXPECT_EQ(canvas[kBrown], 0xFF0055AAu);
  EXPECT_EQ(canvas[kLightBlue], 0xFFFF5555u);
  EXPECT_EQ(canvas[15], 0xFFFFFFFFu);
}

}  // namespace
}  // namespace hosts
