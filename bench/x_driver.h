// What the window benchmarks need of the X server beyond the window tests'
// tools (x_session.h, whose window lookup and pixel reading it uses): input
// sent through XTest, with no process started per event, and single pixels
// read back as fast as the server answers, so that the time from one event
// to the picture that answers it can be taken.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/hosts/sdl/x_session.h"

namespace bench {

class XDriver {
 public:
  explicit XDriver(const std::string& display);
  ~XDriver();
  XDriver(const XDriver&) = delete;
  XDriver& operator=(const XDriver&) = delete;
  bool ok() const { return display_ != nullptr; }

  // The pointer to a point of the root window.
  void move_pointer(int root_x, int root_y);
  // A key by its X key symbol (XK_m), pressed or released.
  void key(unsigned long keysym, bool down);
  // The colour the screen shows at a point of the root window, 0xRRGGBB.
  uint32_t root_pixel(int root_x, int root_y);
  // A viewable top-level window of process `pid`, with the root position of
  // its top-left corner and its size, looked for once; 0 when there is none.
  Window window_of(pid_t pid, window_testing::WindowGeometry& where);

  // Runs `send`, then reads the point every 0.1 ms until it shows `rgb`:
  // the milliseconds from just after `send` to the first reading that
  // shows it, or a negative number when it did not within `limit`.
  double time_until_shown(const std::function<void()>& send, int root_x, int root_y, uint32_t rgb,
                          std::chrono::milliseconds limit = std::chrono::milliseconds(2000));

 private:
  Display* display_ = nullptr;
};

// The smallest, the median, the 99th percentile (nearest rank) and the
// largest of some samples.
struct Spread {
  double min = 0;
  double median = 0;
  double p99 = 0;
  double max = 0;
};
Spread spread_of(std::vector<double> samples);

}  // namespace bench
