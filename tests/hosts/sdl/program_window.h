// A program under test in a window of its own Xvfb, driven as a user would
// drive it: xdotool moves the real pointer, presses real buttons and types
// real keys, and the picture is read back from the X server.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/hosts/sdl/x_session.h"

namespace window_testing {

class ProgramWindow {
 public:
  struct Options {
    int screen_width = 1600;
    int screen_height = 1200;
    // Runs on the fresh X server before the program starts.
    std::function<void(Xvfb&)> before_start;
    bool close_output = false;  // the program starts with descriptor 1 closed
    bool close_error = false;   // and 2
    bool whole_scale_only = false;  // the program scales by whole numbers only
    std::vector<int> ignored_signals;  // ignored from the start, as by nohup
    unsigned long file_size_limit = 0;  // see Process::Options
    std::vector<std::string> set_environment;  // "NAME=value", besides DISPLAY
    std::vector<std::string> xvfb_arguments;  // the X server's, besides its screen
  };

  ProgramWindow(const std::vector<std::string>& command, const Options& options);
  ~ProgramWindow();

  // The X server runs and the program's window is up.
  bool ok() const { return window_ != 0; }
  Xvfb& x() { return *xvfb_; }
  XClient& client() { return *client_; }
  Process& process() { return *process_; }
  ::Window window() const { return window_; }
  const std::string& folder() const { return folder_; }

  WindowGeometry geometry() { return client_->geometry(window_); }
  PictureInWindow picture();

  // Moves the real pointer to a point of the window, or to the middle of a
  // screen pixel as the window shows it now.
  bool move_to_point(int window_x, int window_y);
  bool move_to(int screen_x, int screen_y);
  // Buttons by X number: 1 left, 2 middle, 3 right.
  bool press(int button);
  bool release(int button);
  bool click(int button);
  // xdotool key names, pressed and released one after the other.
  bool keys(const std::vector<std::string>& names);
  // Sizes the window, first moving it as far as it must go to stay on
  // the screen.
  bool resize(int width, int height);
  // Stops the X server while the program runs, after closing the test's
  // own connection to it. Nothing that needs the server works afterwards.
  void stop_display();

  // The colour the window shows at the middle of a screen pixel, 0xRRGGBB.
  uint32_t shown_rgb(int screen_x, int screen_y);
  // Waits until the window shows colour index `colour` there.
  bool shows(int screen_x, int screen_y, int colour);
  // Wait until, in one picture, any pixel of the screen rectangle (corners
  // included) shows `colour`, or every pixel of it does.
  bool shows_somewhere(int left, int top, int right, int bottom, int colour);
  bool shows_only(int left, int top, int right, int bottom, int colour);
  // Waits until the program's standard output holds `text`.
  bool output_holds(const std::string& text);

 private:
  // How many pixels of the rectangle show `colour` in one picture.
  int count_shown(int left, int top, int right, int bottom, int colour);

  std::unique_ptr<Xvfb> xvfb_;
  std::unique_ptr<XClient> client_;
  std::unique_ptr<Process> process_;
  std::string folder_;
  bool whole_scale_only_ = false;
  ::Window window_ = 0;
};

}  // namespace window_testing
