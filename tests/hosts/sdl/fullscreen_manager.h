// The least window manager that lets a window go fullscreen, for the test
// of Alt+Enter: Xvfb has none, and without one a fullscreen request goes
// nowhere. It maps and configures windows as they ask, and honours
// _NET_WM_STATE_FULLSCREEN by covering the screen and giving the old
// geometry back afterwards. It runs on a thread of its own, with its own
// connection, from construction to destruction.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <string>
#include <thread>

namespace window_testing {

class FullscreenManager {
 public:
  explicit FullscreenManager(const std::string& display);
  ~FullscreenManager();
  FullscreenManager(const FullscreenManager&) = delete;
  FullscreenManager& operator=(const FullscreenManager&) = delete;

  bool ok() const { return display_ != nullptr; }
  // How many fullscreen requests (on and off) it has served.
  int requests() const { return requests_.load(); }

 private:
  void run();
  void handle(XEvent& event);
  void set_fullscreen(::Window window, bool on);

  ::Display* display_ = nullptr;
  ::Window check_window_ = 0;
  Atom wm_state_ = 0;
  Atom fullscreen_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  ::Window saved_window_ = 0;
  XWindowAttributes saved_{};
  std::thread thread_;
};

}  // namespace window_testing
