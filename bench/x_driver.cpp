#include "bench/x_driver.h"

#include <X11/extensions/XTest.h>
#include <X11/Xatom.h>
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

uint32_t channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  const unsigned long value = (pixel & mask) >> shift;
  const unsigned long top = mask >> shift;
  return static_cast<uint32_t>(value * 255 / top);
}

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
  const unsigned long pixel = XGetPixel(image, 0, 0);
  const uint32_t rgb = (channel(pixel, image->red_mask) << 16) |
                       (channel(pixel, image->green_mask) << 8) | channel(pixel, image->blue_mask);
  XDestroyImage(image);
  return rgb;
}

Window XDriver::window_of(pid_t pid, int& root_x, int& root_y, int& width, int& height) {
  const Atom pid_atom = XInternAtom(display_, "_NET_WM_PID", False);
  Window root = 0, parent = 0, found = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
    return 0;
  }
  for (unsigned i = 0; i < count && found == 0; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, children[i], &attributes) ||
        attributes.map_state != IsViewable) {
      continue;
    }
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    if (XGetWindowProperty(display_, children[i], pid_atom, 0, 1, False, XA_CARDINAL, &type,
                           &format, &items, &after, &value) == Success &&
        value != nullptr) {
      if (items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(value)) == pid) {
        found = children[i];
        root_x = attributes.x;
        root_y = attributes.y;
        width = attributes.width;
        height = attributes.height;
      }
      XFree(value);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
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
