// Saving screen rectangles and putting them back.
//
// A saved block is a 4-byte header, the width and the height in pixels as
// 16-bit little-endian numbers, followed by one byte per pixel (its colour
// index), row after row from the top.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "gfx/graphlib.h"
#include "gfx/graphlib_clip.h"
#include "gfx/graphlib_state.h"

namespace {

constexpr long long kHeaderBytes = 4;
constexpr long long kMaxSide = 0xFFFF;  // what the header's 16-bit fields hold

struct Span {
  long long first;
  long long length;
};

// The inclusive range between two corners, in either order.
Span span_between(int a, int b) {
  const long long first = std::min(a, b);
  return {first, static_cast<long long>(std::max(a, b)) - first + 1};
}

// Of `length` cells starting at screen coordinate `start`, the index range
// [from, to) that lies on a screen axis of `extent` pixels.
void visible_range(long long start, long long length, long long extent, long long& from,
                   long long& to) {
  from = std::max(0LL, -start);
  to = std::min(length, extent - start);
}

uint8_t combine(int op, uint8_t screen, uint8_t saved) {
  switch (op) {
    case XOR_PUT:
      return screen ^ saved;
    case OR_PUT:
      return screen | saved;
    case AND_PUT:
      return screen & saved;
    case NOT_PUT:
      return static_cast<uint8_t>(~saved & 0x0F);
    default:
      return saved;
  }
}

}  // namespace

unsigned imagesize(int left, int top, int right, int bottom) {
  const Span columns = span_between(left, right);
  const Span rows = span_between(top, bottom);
  if (columns.length > kMaxSide || rows.length > kMaxSide) {
    graphlib::state().result = grError;
    return 0;
  }
  return static_cast<unsigned>(kHeaderBytes + columns.length * rows.length);
}

void getimage(int left, int top, int right, int bottom, void* bitmap) {
  if (!graphlib::require_graphics() || bitmap == nullptr) return;
  const Span columns = span_between(left, right);
  const Span rows = span_between(top, bottom);
  if (columns.length > kMaxSide || rows.length > kMaxSide) {
    graphlib::state().result = grError;
    return;
  }
  auto* bytes = static_cast<uint8_t*>(bitmap);
  bytes[0] = static_cast<uint8_t>(columns.length & 0xFF);
  bytes[1] = static_cast<uint8_t>(columns.length >> 8);
  bytes[2] = static_cast<uint8_t>(rows.length & 0xFF);
  bytes[3] = static_cast<uint8_t>(rows.length >> 8);
  uint8_t* pixels = bytes + kHeaderBytes;
  std::memset(pixels, 0, static_cast<size_t>(columns.length * rows.length));

  long long col_from, col_to, row_from, row_to;
  visible_range(columns.first, columns.length, graphlib::kScreenWidth, col_from, col_to);
  visible_range(rows.first, rows.length, graphlib::kScreenHeight, row_from, row_to);
  const pc::VideoMemory& video = pc::machine().video;
  for (long long j = row_from; j < row_to; ++j) {
    const uint8_t* screen_row = video.row(static_cast<int>(rows.first + j));
    for (long long i = col_from; i < col_to; ++i) {
      pixels[j * columns.length + i] = screen_row[columns.first + i];
    }
  }
}

void putimage(int left, int top, const void* bitmap, int op) {
  if (!graphlib::require_graphics() || bitmap == nullptr) return;
  if (op < COPY_PUT || op > NOT_PUT) {
    graphlib::state().result = grError;
    return;
  }
  const auto* bytes = static_cast<const uint8_t*>(bitmap);
  const long long width = bytes[0] | (bytes[1] << 8);
  const long long height = bytes[2] | (bytes[3] << 8);
  const uint8_t* pixels = bytes + kHeaderBytes;

  long long col_from, col_to, row_from, row_to;
  visible_range(left, width, graphlib::kScreenWidth, col_from, col_to);
  visible_range(top, height, graphlib::kScreenHeight, row_from, row_to);
  pc::VideoMemory& video = pc::machine().video;
  for (long long j = row_from; j < row_to; ++j) {
    const int y = static_cast<int>(top + j);
    for (long long i = col_from; i < col_to; ++i) {
      const int x = static_cast<int>(left + i);
      video.set_pixel(x, y, combine(op, video.pixel(x, y), pixels[j * width + i]));
    }
  }
}
