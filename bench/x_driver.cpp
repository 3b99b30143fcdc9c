#include "bench/x_driver.h"

#include <X11/extensions/XTest.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// Readings back to back keep the X server so busy answering them that the
// program's own requests wait behind them, which shows as a tail of
// several milliseconds; a pause between readings leaves it free, at the
// cost of up to this much in the figures, for both programs alike.
constexpr auto kBetweenReadings = std::chrono::microseconds(100);

}  // namespace

XDriver::XDriver(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}

XDriver::~XDriver() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

void XDriver::move_pointer(int root_x, int root_y) {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), root_x, root_y, CurrentTime);
  XFlush(display_);
}

void XDriver::key(unsigned long keysym, bool down) {
  const KeyCode code = XKeysymToKeycode(display_, keysym);
  XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
  XFlush(display_);
}

uint32_t XDriver::root_pixel(int root_x, int root_y) {
  XImage* image =
      XGetImage(display_, DefaultRootWindow(display_), root_x, root_y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return 0xFFFFFFFF;
  const uint32_t rgb = window_testing::rgb_of(image, 0, 0);
  XDestroyImage(image);
  return rgb;
}

Window XDriver::window_of(pid_t pid, window_testing::WindowGeometry& where) {
  return window_testing::find_window(display_, pid, "", where);
}

double XDriver::time_until_shown(const std::function<void()>& send, int root_x, int root_y,
                                 uint32_t rgb, std::chrono::milliseconds limit) {
  send();
  const Clock::time_point sent = Clock::now();
  for (;;) {
    const bool shown = root_pixel(root_x, root_y) == rgb;
    const Clock::time_point now = Clock::now();
    if (shown) return std::chrono::duration<double, std::milli>(now - sent).count();
    if (now - sent > limit) return -1;
    std::this_thread::sleep_for(kBetweenReadings);
  }
}

Spread spread_of(std::vector<double> samples) {
  Spread result;
  if (samples.empty()) return result;
  std::sort(samples.begin(), samples.end());
  const std::size_t n = samples.size();
  result.min = samples.front();
  result.max = samples.back();
  result.median = n % 2 == 1 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
  const std::size_t rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
  result.p99 = samples[std::max<std::size_t>(rank, 1) - 1];
  return result;
}

}  // namespace bench
