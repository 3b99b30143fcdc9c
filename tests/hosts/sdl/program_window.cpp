/*
 * Starts a program inside a private X server, drives it with xdotool and reads its picture back
 * through a second X connection. The constructor goes from server to connection to program to
 * window and stops at the first step that fails, which leaves the window 0. Positions are given in
 * screen pixels of the 640x480 picture and turned into window points with the geometry read at
 * that moment, so they follow a resize. The checks that wait repeat a whole capture until it
 * matches.
 */
#include "tests/hosts/sdl/program_window.h"

#include <algorithm>
#include <filesystem>

namespace window_testing {

// After an early return client_ or process_ may still be null, so a test must ask ok() before it
// uses the geometry, the picture or the process.
ProgramWindow::ProgramWindow(const std::vector<std::string>& command, const Options& options)
    : xvfb_(std::make_unique<Xvfb>(options.screen_width, options.screen_height,
                                   options.xvfb_arguments)),
      folder_(make_temp_folder("veldrin-window")),
      whole_scale_only_(options.whole_scale_only) {
  if (!xvfb_->ok()) return;
  client_ = std::make_unique<XClient>(xvfb_->display());
  if (!client_->ok()) return;
  if (options.before_start) options.before_start(*xvfb_);
  Process::Options process_options;
  process_options.set_environment = options.set_environment;
  process_options.set_environment.push_back(xvfb_->environment());
  // With this variable left set, the program could open its window in a Wayland session, where
  // neither xdotool nor the capture would find it.
  process_options.unset_environment = {"WAYLAND_DISPLAY"};
  process_options.folder = folder_;
  process_options.close_output = options.close_output;
  process_options.close_error = options.close_error;
  process_options.ignored_signals = options.ignored_signals;
  process_options.file_size_limit = options.file_size_limit;
  process_ = std::make_unique<Process>(command, process_options);
  window_ = client_->wait_for_window(process_->pid(), "Calendar");
}

// The program ends while its display still runs, and the connection closes before the server does,
// because Xlib by default exits the whole test process when its server vanishes. The folder goes
// last, since the program ran in it.
ProgramWindow::~ProgramWindow() {
  process_.reset();
  client_.reset();
  xvfb_.reset();
  if (!folder_.empty()) std::filesystem::remove_all(folder_);
}

void ProgramWindow::stop_display() {
  client_.reset();
  xvfb_.reset();
}

PictureInWindow ProgramWindow::picture() {
  const WindowGeometry where = geometry();
  return PictureInWindow::for_window(where.width, where.height, whole_scale_only_);
}

bool ProgramWindow::move_to_point(int window_x, int window_y) {
  return xvfb_->xdotool({"mousemove", "--window", std::to_string(window_), std::to_string(window_x),
                         std::to_string(window_y)});
}

bool ProgramWindow::move_to(int screen_x, int screen_y) {
  const PictureInWindow at = picture();
  return move_to_point(at.window_x(screen_x), at.window_y(screen_y));
}

bool ProgramWindow::press(int button) {
  return xvfb_->xdotool({"mousedown", std::to_string(button)});
}

bool ProgramWindow::release(int button) { return xvfb_->xdotool({"mouseup", std::to_string(button)}); }

bool ProgramWindow::click(int button) { return xvfb_->xdotool({"click", std::to_string(button)}); }

bool ProgramWindow::keys(const std::vector<std::string>& names) {
  std::vector<std::string> arguments = {"key", "--delay", "40"};
  arguments.insert(arguments.end(), names.begin(), names.end());
  return xvfb_->xdotool(arguments);
}

bool ProgramWindow::resize(int width, int height) {
  // X keeps the pointer on the screen, and a capture reads the screen: a
  // window that would reach past its edge is moved back onto it first.
  const WindowGeometry before = geometry();
  // On a screen 1600 wide, a window at 500 that grows to 1280 moves to min(500, 320) = 320. One
  // wider than the screen goes to 0, and one that already fits stays where it is.
  const int x = std::min(before.x, std::max(0, client_->screen_width() - width));
  const int y = std::min(before.y, std::max(0, client_->screen_height() - height));
  if ((x != before.x || y != before.y) &&
      !xvfb_->xdotool({"windowmove", std::to_string(window_), std::to_string(x),
                       std::to_string(y)})) {
    return false;
  }
  if (!xvfb_->xdotool({"windowsize", std::to_string(window_), std::to_string(width),
                       std::to_string(height)})) {
    return false;
  }
  return eventually([&] {
    const WindowGeometry where = geometry();
    return where.x == x && where.y == y && where.width == width && where.height == height;
  });
}

uint32_t ProgramWindow::shown_rgb(int screen_x, int screen_y) {
  const PictureInWindow at = picture();
  const Capture shot = client_->capture(window_);
  const int x = at.window_x(screen_x);
  const int y = at.window_y(screen_y);
  // A colour is 0xRRGGBB, so this value equals none, and a point cropped out of the window fails
  // the comparison instead of reading outside the capture.
  if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) return 0xFFFFFFFFu;
  return shot.at(x, y);
}

bool ProgramWindow::shows(int screen_x, int screen_y, int colour) {
  return eventually([&] { return shown_rgb(screen_x, screen_y) == palette_rgb(colour); });
}

// One capture serves the whole rectangle, so all its pixels come from the same moment. A pixel
// outside the window is not counted, so shows_only fails for a rectangle that is partly cropped.
int ProgramWindow::count_shown(int left, int top, int right, int bottom, int colour) {
  const PictureInWindow at = picture();
  const Capture shot = client_->capture(window_);
  int count = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const int wx = at.window_x(x);
      const int wy = at.window_y(y);
      if (wx >= 0 && wy >= 0 && wx < shot.width && wy < shot.height &&
          shot.at(wx, wy) == palette_rgb(colour)) {
        ++count;
      }
    }
  }
  return count;
}

bool ProgramWindow::shows_somewhere(int left, int top, int right, int bottom, int colour) {
  return eventually([&] { return count_shown(left, top, right, bottom, colour) > 0; });
}

bool ProgramWindow::shows_only(int left, int top, int right, int bottom, int colour) {
  const int pixels = (right - left + 1) * (bottom - top + 1);
  return eventually([&] { return count_shown(left, top, right, bottom, colour) == pixels; });
}

bool ProgramWindow::output_holds(const std::string& text) {
  return eventually([&] { return process_->out().find(text) != std::string::npos; });
}

}  // namespace window_testing
