/*
 * Brings the emulated machine in and out of graphics mode for tests and gives them direct access
 * to its pixels. Reads and paints go to the video memory of the one machine that pc::machine()
 * returns, so they act on whatever test set it up last.
 */
#include "tests/support/graphics_mode.h"

#include "gfx/graphlib.h"
#include "pc/machine.h"

namespace testing_support {

::testing::AssertionResult enter_graphics_mode(pc::Host& host) {
  pc::reset_machine();
  pc::attach_host(host);
  // DETECT leaves the choice of driver and mode to initgraph, so the 0 in mode requests nothing.
  int driver = DETECT;
  int mode = 0;
  initgraph(&driver, &mode, "");
  const int result = graphresult();
  if (result == grOk) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "initgraph failed: " << grapherrormsg(result);
}

void leave_graphics_mode() {
  closegraph();
  pc::reset_machine();
}

std::vector<uint8_t> screen_snapshot() {
  std::vector<uint8_t> pixels;
  for (int y = 0; y < pc::VideoMemory::kHeight; ++y) {
    const uint8_t* row = pc::machine().video.row(y);
    pixels.insert(pixels.end(), row, row + pc::VideoMemory::kWidth);
  }
  return pixels;
}

int screen_pixel(int x, int y) { return pc::machine().video.pixel(x, y); }

void paint_screen(int colour) { pc::machine().video.clear(static_cast<uint8_t>(colour)); }

void paint_rectangle(int left, int top, int right, int bottom, int colour) {
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      pc::machine().video.set_pixel(x, y, static_cast<uint8_t>(colour));
    }
  }
}

}  // namespace testing_support
