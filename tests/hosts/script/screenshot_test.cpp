// Screenshots: an 8-bit indexed PNG of the colour indexes with the
// standard 16-colour palette.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <unistd.h>

#include "hosts/screenshot.h"
#include "tests/support/replay_run.h"

namespace {

// Named per process: ctest runs tests of several builds side by side.
std::string temp_path(const std::string& name) {
  return ::testing::TempDir() + "/" + std::to_string(getpid()) + "-" + name;
}

// The palette written out by hand, as 0xRRGGBB, so that a swapped channel
// or a wrong entry shows.
constexpr uint32_t kExpectedPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

uint32_t rgb(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}

TEST(Palette, IsTheStandardSixteenColours) {
  for (int i = 0; i < 16; ++i) {
    const pc::Rgb& c = pc::kPalette[i];
    EXPECT_EQ(rgb(c.r, c.g, c.b), kExpectedPalette[i]) << "colour " << i;
  }
}

TEST(Screenshot, StoresColourIndexesWithThePaletteAsAnEightBitIndexedPng) {
  pc::VideoMemory video;
  // Every colour in a column of its own, plus the corners.
  for (int colour = 0; colour < 16; ++colour) {
    for (int y = 0; y < 480; ++y) video.set_pixel(colour * 40 + 3, y, static_cast<uint8_t>(colour));
  }
  video.set_pixel(0, 0, 14);
  video.set_pixel(639, 0, 6);
  video.set_pixel(0, 479, 9);
  video.set_pixel(639, 479, 12);
  const std::string path = temp_path("screenshot_test.png");

  ASSERT_EQ(pc::write_screenshot(video, path), "");
  const testing_support::Screenshot shot = testing_support::read_screenshot(path);

  ASSERT_TRUE(shot.ok);
  EXPECT_EQ(shot.width, 640);
  EXPECT_EQ(shot.height, 480);
  EXPECT_EQ(shot.bit_depth, 8);
  ASSERT_EQ(shot.palette.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    const auto& entry = shot.palette[i];
    EXPECT_EQ(rgb(entry[0], entry[1], entry[2]), kExpectedPalette[i]) << "palette entry " << i;
  }
  int differences = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) differences += shot.at(x, y) != video.pixel(x, y);
  }
  EXPECT_EQ(differences, 0);
  EXPECT_EQ(shot.at(0, 0), 14);
  EXPECT_EQ(shot.at(639, 0), 6);
  EXPECT_EQ(shot.at(0, 479), 9);
  EXPECT_EQ(shot.at(639, 479), 12);
  EXPECT_EQ(shot.at(6 * 40 + 3, 100), 6);
}

TEST(Screenshot, AnUnwritablePathGivesAReason) {
  const std::string reason = pc::write_screenshot(pc::VideoMemory{}, "/nonexistent-folder/x.png");
  EXPECT_EQ(reason.rfind("cannot write /nonexistent-folder/x.png: ", 0), 0u) << reason;
}

TEST(Screenshot, ReadingAFileThatIsNoPngFails) {
  const std::string path = temp_path("not_a_png.png");
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("hello", file);
  std::fclose(file);
  EXPECT_FALSE(testing_support::read_screenshot(path).ok);
  EXPECT_FALSE(testing_support::read_screenshot(temp_path("missing.png")).ok);
}

}  // namespace
