// Prints the window's picture layout (hosts/picture_layout.h) for a sweep
// of drawable sizes, one a line, for picture_scale_test.js to hold the
// page's rule against:
//   WIDTH HEIGHT WHOLE_ONLY  LEFT TOP DRAWN_WIDTH DRAWN_HEIGHT WHOLE_SCALE ACROSS DOWN
// with ACROSS and DOWN the sharp scaling's enlargement (0 at a whole
// scale). Every width from 1 to 4000 where the width limits the picture,
// every height from 1 to 3000 where the height does, and a grid of both
// between, each with whole numbers only off and on.
#include <cstdio>

#include "hosts/picture_layout.h"

namespace {

void print(int width, int height) {
  for (const bool whole_only : {false, true}) {
    const hosts::Size size{width, height};
    const hosts::PictureLayout layout(size, size,
                                      whole_only ? hosts::Scaling::Whole : hosts::Scaling::Sharp);
    const hosts::Rect picture = layout.picture();
    const hosts::Size enlargement = layout.sharp_enlargement();
    std::printf("%d %d %d %d %d %d %d %d %d %d\n", width, height, whole_only ? 1 : 0,
                picture.left, picture.top, picture.width, picture.height, layout.whole_scale(),
                enlargement.width, enlargement.height);
  }
}

}  // namespace

int main() {
  for (int width = 1; width <= 4000; ++width) print(width, 3001);
  for (int height = 1; height <= 3000; ++height) print(4001, height);
  for (int width = 600; width <= 2600; width += 13) {
    for (int height = 400; height <= 2000; height += 11) print(width, height);
  }
  return 0;
}
