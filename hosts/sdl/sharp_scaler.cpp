/*
 * Scales a rectangle of the 16-colour screen into 32-bit pixels by mixing neighbouring screen
 * pixels, first across and then down. A caller gives the colours, has the changed screen rectangle
 * turned into a drawable one by `area`, and passes that to `draw`. For each target row, `draw`
 * asks `scaled_row` for one or two screen rows that are already coloured, overlaid with the
 * pointer and mixed across, then mixes the pair down. The two rows kept in between spare scaling a
 * screen row again for each target row that shows it, and they last for one draw only.
 */
#include "hosts/sdl/sharp_scaler.h"

#include <algorithm>
#include <cstring>

#include "hosts/pointer.h"

namespace hosts::sdl {

namespace {

constexpr int kScreenWidth = pc::VideoMemory::kWidth;

// `weight`/256 of `next` and the rest of `first`, each byte on its own,
// rounded. Two bytes at a time fit in 32 bits: a byte times at most 256,
// plus the rounding, stays below the next byte pair's bits.
uint32_t mix(uint32_t first, uint32_t next, int weight) {
  const uint32_t next_part = static_cast<uint32_t>(weight);
  // The weight must lie in 0 to 256, or this subtraction wraps.
  const uint32_t first_part = 256 - next_part;
  // For bytes 0 and 255 at weight 128: (0 * 128 + 255 * 128 + 128) >> 8 = 128, so 127.5 rounds up.
  const uint32_t low = (((first & 0x00FF00FFu) * first_part + (next & 0x00FF00FFu) * next_part +
                         0x00800080u) >> 8) & 0x00FF00FFu;
  // These bytes are moved down before multiplying to leave room for the product, whose upper half
  // then already lies where the result needs it; hence a mask and no shift.
  const uint32_t high = (((first >> 8) & 0x00FF00FFu) * first_part +
                         ((next >> 8) & 0x00FF00FFu) * next_part + 0x00800080u) & 0xFF00FF00u;
  return low | high;
}

// The samples that reach screen pixels from `from` to before `to`, as
// [first, end); both ends are found by halving, since the samples' pixels
// never go back.
void reaching(const std::vector<SharpSample>& samples, int from, int to, int& first, int& end) {
  // A sample with a weight also shows the pixel after `first`. With `from` at 10, one at 9 is kept
  // if it mixes in pixel 10 and passed over if its weight is 0.
  const auto last_pixel_before = [from](const SharpSample& s) {
    return s.first + (s.next_weight > 0 ? 1 : 0) < from;
  };
  const auto starts_before = [to](const SharpSample& s) { return s.first < to; };
  first = static_cast<int>(std::partition_point(samples.begin(), samples.end(), last_pixel_before) -
                           samples.begin());
  end = static_cast<int>(std::partition_point(samples.begin(), samples.end(), starts_before) -
                         samples.begin());
  // Matters when `to` is below `from`: the range becomes empty instead of negative.
  end = std::max(first, end);
}

}  // namespace

void SharpScaler::set_colours(const std::array<uint32_t, 16>& palette, uint32_t outline,
                              uint32_t fill) {
  palette_ = palette;
  outline_ = outline;
  fill_ = fill;
}

Rect SharpScaler::area(const PictureLayout& layout, const Rect& screen_rect) {
  Rect area;
  int end = 0;
  reaching(layout.sharp_columns(), screen_rect.left, screen_rect.left + screen_rect.width,
           area.left, end);
  area.width = end - area.left;
  reaching(layout.sharp_rows(), screen_rect.top, screen_rect.top + screen_rect.height, area.top,
           end);
  area.height = end - area.top;
  // Nothing reached in one direction means nothing to draw, so the other direction's extent is
  // dropped too.
  if (area.width == 0 || area.height == 0) return Rect{};
  return area;
}

void SharpScaler::draw(const pc::VideoMemory& video, const PictureLayout& layout,
                       const Rect& area, pc::PointerPlace pointer, uint32_t* pixels,
                       int pitch_bytes) {
  if (area.width <= 0 || area.height <= 0) return;
  // The video memory has changed since the last draw.
  scaled_row_y_ = {-1, -1};
  const std::vector<SharpSample>& rows = layout.sharp_rows();
  for (int row = 0; row < area.height; ++row) {
    const SharpSample sample = rows[static_cast<std::size_t>(area.top + row)];
    uint32_t* target = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) +
                                                   static_cast<std::ptrdiff_t>(row) * pitch_bytes);
    const uint32_t* upper = scaled_row(video, layout, area, pointer, sample.first, sample.first);
    // The row below is not asked for here; under the last screen row there is none.
    if (sample.next_weight == 0) {
      std::memcpy(target, upper, static_cast<std::size_t>(area.width) * sizeof(uint32_t));
      continue;
    }
    const uint32_t* lower = scaled_row(video, layout, area, pointer, sample.first + 1, sample.first);
    for (int x = 0; x < area.width; ++x) target[x] = mix(upper[x], lower[x], sample.next_weight);
  }
}

const uint32_t* SharpScaler::scaled_row(const pc::VideoMemory& video, const PictureLayout& layout,
                                        const Rect& area, pc::PointerPlace pointer, int screen_y,
                                        int keep) {
  for (std::size_t slot = 0; slot < scaled_rows_.size(); ++slot) {
    if (scaled_row_y_[slot] == screen_y) return scaled_rows_[slot].data();
  }
  // The rows come from the top down: the one further up goes, unless it
  // is the row to keep.
  std::size_t slot = scaled_row_y_[0] <= scaled_row_y_[1] ? 0 : 1;
  // With rows 5 and 6 held, asking for 7 while keeping 6 overwrites 5. An unused slot's -1 is
  // below every screen row, so it is filled first.
  if (scaled_row_y_[slot] == keep) slot = 1 - slot;
  scaled_row_y_[slot] = screen_y;

  const std::vector<SharpSample>& columns = layout.sharp_columns();
  const int first_column = columns[static_cast<std::size_t>(area.left)].first;
  // One column more than the last sample's own, for its right-hand neighbour, but never past the
  // screen's edge.
  const int last_column = std::min(
      kScreenWidth - 1, columns[static_cast<std::size_t>(area.left + area.width - 1)].first + 1);
  screen_row_.resize(static_cast<std::size_t>(last_column - first_column + 1));
  const uint8_t* source = video.row(screen_y);
  for (int x = first_column; x <= last_column; ++x) {
    screen_row_[static_cast<std::size_t>(x - first_column)] = palette_[source[x] & 0x0F];
  }
  const int arrow_row = screen_y - pointer.y;
  if (pointer.visible && arrow_row >= 0 && arrow_row < PointerShape::kHeight) {
    for (int column = 0; column < PointerShape::kWidth; ++column) {
      const int x = pointer.x + column;
      const char cell = pointer_cell(kArrowPointer, column, arrow_row);
      // The arrow may hang over either side of the columns held in `screen_row_`, so each cell is
      // clipped; cells with other characters let the picture through.
      if (x < first_column || x > last_column || (cell != 'X' && cell != '.')) continue;
      screen_row_[static_cast<std::size_t>(x - first_column)] = cell == 'X' ? outline_ : fill_;
    }
  }

  std::vector<uint32_t>& scaled = scaled_rows_[slot];
  scaled.resize(static_cast<std::size_t>(area.width));
  for (int x = 0; x < area.width; ++x) {
    const SharpSample sample = columns[static_cast<std::size_t>(area.left + x)];
    // `pair[1]` is read only for a non-zero weight, so a sample on the screen's last column must
    // have weight 0.
    const uint32_t* pair = &screen_row_[static_cast<std::size_t>(sample.first - first_column)];
    scaled[static_cast<std::size_t>(x)] =
        sample.next_weight == 0 ? pair[0] : mix(pair[0], pair[1], sample.next_weight);
  }
  return scaled.data();
}

}  // namespace hosts::sdl
