// The 640×480 picture of the 16-colour graphics mode: one colour index per
// pixel, row after row from the top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace pc {

class VideoMemory {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  VideoMemory() : pixels_(kWidth * kHeight, 0) {}

  // Callers must clip: (x, y) must lie on the screen. The pixels live in a
  // block of their own, so a store outside the screen is caught by the
  // address sanitizer instead of landing in a neighbouring member.
  uint8_t pixel(int x, int y) const { return pixels_[y * kWidth + x]; }
  void set_pixel(int x, int y, uint8_t colour) {
    pixels_[y * kWidth + x] = colour & 0x0F;
    changed_ = true;
  }
  const uint8_t* row(int y) const { return &pixels_[y * kWidth]; }

  // Row `y` for a caller that writes a run of pixels at once, which must
  // store colour indexes 0 to 15 only. Marks the picture changed.
  uint8_t* row_to_write(int y) {
    changed_ = true;
    return &pixels_[y * kWidth];
  }
  // `length` pixels of row `y` from column `x` take `colour`.
  void fill_span(int x, int y, int length, uint8_t colour) {
    std::memset(row_to_write(y) + x, colour & 0x0F, static_cast<std::size_t>(length));
  }

  void clear(uint8_t colour = 0) {
    pixels_.assign(pixels_.size(), colour & 0x0F);
    changed_ = true;
  }

  // Set by every store; a host that shows the picture clears it once shown.
  bool changed() const { return changed_; }
  void mark_shown() { changed_ = false; }

 private:
  std::vector<uint8_t> pixels_;
  bool changed_ = true;
};

}  // namespace pc
