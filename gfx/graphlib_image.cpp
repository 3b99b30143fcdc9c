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

// One row of a put: `count` saved pixels combined into the screen's. A
// saved byte may hold more than a colour index (the block is the caller's),
// so every result is taken modulo 16 as a single pixel's store would be.
// Each operation has a loop of its own, which the compiler turns into
// whole-register work.
void put_row(int op, uint8_t* screen, const uint8_t* saved, size_t count) {
  switch (op) {
    case XOR_PUT:
      for (size_t i = 0; i < count; ++i) screen[i] = (screen[i] ^ saved[i]) & 0x0F;
      break;
    case OR_PUT:
      for (size_t i = 0; i < count; ++i) screen[i] = (screen[i] | saved[i]) & 0x0F;
      break;
    case AND_PUT:
      for (size_t i = 0; i < count; ++i) screen[i] = screen[i] & saved[i] & 0x0F;
      break;
    case NOT_PUT:
      for (size_t i = 0; i < count; ++i) screen[i] = ~saved[i] & 0x0F;
      break;
    default:
      for (size_t i = 0; i < count; ++i) screen[i] = saved[i] & 0x0F;
      break;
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
  if (col_from >= col_to) return;
  for (long long j = row_from; j < row_to; ++j) {
    const uint8_t* screen_row = video.row(static_cast<int>(rows.first + j));
    std::memcpy(&pixels[j * columns.length + col_from], &screen_row[columns.first + col_from],
                static_cast<size_t>(col_to - col_from));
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
  if (col_from >= col_to) return;
  pc::VideoMemory& video = pc::machine().video;
  for (long long j = row_from; j < row_to; ++j) {
    const int first = static_cast<int>(left + col_from);
    uint8_t* screen = video.span_to_write(first, static_cast<int>(top + j),
                                          static_cast<int>(left + col_to)) + first;
    const uint8_t* saved = &pixels[j * width + col_from];
    put_row(op, screen, saved, static_cast<size_t>(col_to - col_from));
  }
}
