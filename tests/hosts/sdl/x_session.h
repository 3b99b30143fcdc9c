// What the window tests and the idle benchmark need to run real programs
// under a real X server: an Xvfb of their own, child processes with their
// output captured, xdotool, and an X client that finds a program's window,
// reads back its picture and asks it to close.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/file_text.h"

namespace window_testing {

using std::chrono::milliseconds;

// Polls `condition` every few milliseconds until it holds or `limit` has
// passed; returns whether it held. The limits are generous: they only keep
// a broken program from hanging the test.
bool eventually(const std::function<bool()>& condition, milliseconds limit = milliseconds(10000));

// A fresh empty folder under the temporary folder; removed by the caller.
std::string make_temp_folder(const std::string& prefix);

// All of a file's bytes; empty when it cannot be read.
using testing_support::file_text;

// A child process. Standard input is /dev/null, closed, or a pipe or a
// terminal (the slave of a pseudo-terminal) that the test writes to;
// standard output and standard error go to files in `folder`, read back at
// any time, unless they are closed. The child dies with the test process,
// so a crashed or timed-out test leaves nothing behind.
class Process {
 public:
  enum class Input { DevNull, Closed, Pipe, Terminal };
  struct Options {
    std::vector<std::string> set_environment;    // "NAME=value"
    std::vector<std::string> unset_environment;  // "NAME"
    std::string folder;                          // working folder and output files
    Input input = Input::DevNull;
    bool close_output = false;  // the child starts with descriptor 1 closed
    bool close_error = false;   // and 2
    std::vector<int> ignored_signals;  // ignored from the start, as by nohup
    // No file the child writes may grow past this many bytes (a full disk);
    // 0 for no limit. Writes past it fail instead of ending the child.
    unsigned long file_size_limit = 0;
  };

  Process(const std::vector<std::string>& argv, const Options& options);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t pid() const { return pid_; }
  bool started() const { return pid_ > 0; }
  bool running();
  // Waits for the exit; returns the exit status, or -1 when the process did
  // not exit normally or was still running at the limit (it is then killed).
  int wait_for_exit(milliseconds limit = milliseconds(10000));
  void send_signal(int signal_number);
  // With Input::Pipe or Terminal: writes to the child's standard input.
  bool write_input(const std::string& text);

  std::string out() const;
  std::string err() const;

 private:
  void reap(int wait_status);
  pid_t pid_ = -1;
  int input_fd_ = -1;
  int exit_status_ = -1;
  bool exited_ = false;
  std::string out_path_;
  std::string err_path_;
};

// Runs a program to its end and returns its exit status.
int run(const std::vector<std::string>& argv, const std::vector<std::string>& set_environment);

// An Xvfb with one screen of the given size, on a display number it finds
// free itself, with further arguments of its own (-auth FILE). Stopped when
// this goes.
class Xvfb {
 public:
  Xvfb(int width, int height, const std::vector<std::string>& more_arguments = {});
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  bool ok() const { return !display_.empty(); }
  pid_t pid() const { return pid_; }
  const std::string& display() const { return display_; }  // ":N"
  std::string environment() const { return "DISPLAY=" + display_; }

  // xdotool on this display, e.g. xdotool({"mousemove", "10", "20"}).
  bool xdotool(const std::vector<std::string>& arguments) const;

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// A window's picture as the X server holds it, one 0xRRGGBB per pixel.
struct Capture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;
  uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

struct WindowGeometry {
  int x = 0;  // on the root window
  int y = 0;
  int width = 0;
  int height = 0;
};

// A pixel of an image read back from the screen, as 0xRRGGBB.
uint32_t rgb_of(XImage* image, int x, int y);

// The viewable top-level window of process `pid`, titled `title` unless
// that is empty, looked for once; 0 when there is none. `where` gets its
// place on the root window and its size.
::Window find_window(::Display* display, pid_t pid, const std::string& title,
                     WindowGeometry& where);

// Windows of other clients come and go while a test looks at them, so a
// request about one that just went must not end the test process, as
// Xlib's default error handler would. Installs a handler that ignores
// errors; the requests' results say what a caller needs.
void ignore_x_errors();

class XClient {
 public:
  explicit XClient(const std::string& display);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  bool ok() const { return display_ != nullptr; }

  // The viewable top-level window titled `title` of process `pid`; 0 when
  // none appears within the limit.
  ::Window wait_for_window(pid_t pid, const std::string& title,
                           milliseconds limit = milliseconds(10000));
  WindowGeometry geometry(::Window window);
  // The window's area read back from the screen.
  Capture capture(::Window window);
  // What a window manager sends when the user closes the window.
  void request_close(::Window window);
  // The window's title as UTF-8 (_NET_WM_NAME); empty when it has none.
  std::string title(::Window window);
  // Whether a client owns the CLIPBOARD selection, so that a paste finds
  // its text.
  bool clipboard_owned();
  // Input as the devices would make it, through XTest, without a process
  // started per event; sent at once (flushed) only by flush() or sync().
  void fake_motion(int root_x, int root_y);
  void fake_button(int button, bool down);  // 1 left, 2 middle, 3 right
  void fake_key(unsigned long keysym, bool down);
  void flush();
  // Returns once the X server has handled everything sent before.
  void sync();
  // Whether the cursor the X server shows now has any visible pixel.
  bool cursor_visible();
  int screen_width();
  int screen_height();

 private:
  ::Display* display_ = nullptr;
};

}  // namespace window_testing

namespace window_testing {

// Where a window shows the 640×480 screen, worked out from the window's
// size as the host must do it: the largest whole scale that fits (at least
// 1) when it is at least 85% of the largest picture that fits, or always
// with `whole_only`; else that largest picture. Centred.
struct PictureInWindow {
  int scale = 1;  // 0 between whole scales
  int left = 0;
  int top = 0;
  int width = 640;
  int height = 480;

  static PictureInWindow for_window(int width, int height, bool whole_only = false);
  // The window pixel at the middle of a screen pixel's square.
  int window_x(int screen_x) const { return left + int((2LL * screen_x + 1) * width / 1280); }
  int window_y(int screen_y) const { return top + int((2LL * screen_y + 1) * height / 960); }
  // The first and last window pixels whose middles lie in the square.
  int first_x(int screen_x) const;
  int last_x(int screen_x) const { return first_x(screen_x + 1) - 1; }
  int first_y(int screen_y) const;
  int last_y(int screen_y) const { return first_y(screen_y + 1) - 1; }
  // The screen pixel whose square holds a window pixel's middle, unclamped.
  int screen_x(int window_x) const;
  int screen_y(int window_y) const;
};

// The standard 16 colours as 0xRRGGBB, by colour index.
uint32_t palette_rgb(int colour_index);

}  // namespace window_testing
