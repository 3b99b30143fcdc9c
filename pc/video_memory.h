// The 640×480 picture of the 16-colour graphics mode: one colour index per
// pixel, row after row from the top, and which parts of it were written
// since the picture was last shown.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace pc {

class VideoMemory {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  // Columns [first, end) of a row; empty when first >= end.
  struct Span {
    int first = kWidth;
    int end = 0;
    bool empty() const { return first >= end; }
  };

  // The pixels start black, zeroed as their array is made: one fill, where
  // a vector's construction built for size (the page's module) stores them
  // byte by byte. A copy is whole; the moved-from memory has no pixels.
  VideoMemory() : pixels_(new uint8_t[kPixels]()) { mark_all_changed(); }
  VideoMemory(const VideoMemory& other)
      : pixels_(new uint8_t[kPixels]),
        spans_(other.spans_),
        changed_top_(other.changed_top_),
        changed_bottom_(other.changed_bottom_) {
    std::memcpy(pixels_.get(), other.pixels_.get(), kPixels);
  }
  VideoMemory(VideoMemory&&) = default;
  VideoMemory& operator=(VideoMemory&&) = default;

  // Callers must clip: (x, y) must lie on the screen. The pixels live in a
  // block of their own, so a store outside the screen is caught by the
  // address sanitizer instead of landing in a neighbouring member.
  uint8_t pixel(int x, int y) const { return pixels_[y * kWidth + x]; }
  void set_pixel(int x, int y, uint8_t colour) {
    pixels_[y * kWidth + x] = colour & 0x0F;
    mark_changed(x, y, x + 1);
  }
  const uint8_t* row(int y) const { return &pixels_[y * kWidth]; }

  // Columns [x, end) of row `y` for a caller that writes a run of pixels at
  // once, which must store colour indexes 0 to 15 only, and only there.
  uint8_t* span_to_write(int x, int y, int end) {
    mark_changed(x, y, end);
    return &pixels_[y * kWidth];
  }
  // `length` pixels of row `y` from column `x` take `colour`.
  void fill_span(int x, int y, int length, uint8_t colour) {
    std::memset(span_to_write(x, y, x + length) + x, colour & 0x0F,
                static_cast<std::size_t>(length));
  }

  void clear(uint8_t colour = 0) {
    std::memset(pixels_.get(), colour & 0x0F, kPixels);
    mark_all_changed();
  }

  // What was written since mark_shown: rows [changed_top, changed_bottom),
  // and in each of them the columns of changed_span. A store counts as a
  // change even when it wrote the colour that was there.
  bool changed() const { return changed_top_ < changed_bottom_; }
  int changed_top() const { return changed_top_; }
  int changed_bottom() const { return changed_bottom_; }
  Span changed_span(int y) const { return spans_[static_cast<std::size_t>(y)]; }
  // The smallest rectangle around every change: columns [first, end) of
  // rows [changed_top, changed_bottom).
  Span changed_columns() const { return changed_columns(changed_top_, changed_bottom_); }
  // The columns any of rows [top, bottom) changed in.
  Span changed_columns(int top, int bottom) const {
    Span all;
    for (int y = top; y < bottom; ++y) {
      const Span& span = spans_[static_cast<std::size_t>(y)];
      all.first = std::min(all.first, span.first);
      all.end = std::max(all.end, span.end);
    }
    return all;
  }

  // The whole picture counts as changed, as when the display lost it.
  void mark_all_changed() {
    spans_.fill(Span{0, kWidth});
    changed_top_ = 0;
    changed_bottom_ = kHeight;
  }
  // The host showed the picture as it is now.
  void mark_shown() {
    for (int y = changed_top_; y < changed_bottom_; ++y) spans_[static_cast<std::size_t>(y)] = Span{};
    changed_top_ = kHeight;
    changed_bottom_ = 0;
  }

 private:
  void mark_changed(int x, int y, int end) {
    Span& span = spans_[static_cast<std::size_t>(y)];
    span.first = std::min(span.first, x);
    span.end = std::max(span.end, end);
    changed_top_ = std::min(changed_top_, y);
    changed_bottom_ = std::max(changed_bottom_, y + 1);
  }

  static constexpr std::size_t kPixels = static_cast<std::size_t>(kWidth) * kHeight;

  std::unique_ptr<uint8_t[]> pixels_;
  std::array<Span, kHeight> spans_{};
  int changed_top_ = kHeight;
  int changed_bottom_ = 0;
};

}  // namespace pc
