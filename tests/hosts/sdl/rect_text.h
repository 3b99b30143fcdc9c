// Rectangles of the window's picture compared and written out, for the
// tests of what the window draws.
#pragma once

#include <string>
#include <vector>

#include "hosts/picture_layout.h"

namespace window_testing {

inline bool same_rect(const hosts::Rect& a, const hosts::Rect& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

inline std::string describe(const std::vector<hosts::Rect>& rects) {
  std::string text;
  for (const hosts::Rect& r : rects) {
    text += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
            std::to_string(r.width) + "x" + std::to_string(r.height) + ") ";
  }
  return text;
}

}  // namespace window_testing
