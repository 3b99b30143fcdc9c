// An animated GIF read back with giflib: its frames, their lengths, and the
// picture they add up to, checked to be a 640×480 animation in the
// standard 16-colour palette.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct AnimationFrame {
  int left, top, width, height;
  int delay_cs;  // hundredths of a second
};

struct Animation {
  std::vector<AnimationFrame> frames;
  std::vector<std::uint8_t> last_picture;  // every frame drawn in order
  int colours = 0;
  bool loops = false;
  bool ok = false;  // read, 640×480, the standard palette
  std::uint8_t at(int x, int y) const { return last_picture[static_cast<std::size_t>(y) * 640 + x]; }
};

Animation read_animation(const std::string& path);

}  // namespace testing_support
