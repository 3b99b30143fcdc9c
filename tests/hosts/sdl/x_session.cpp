/*
 * Runs real programs under a private X server and watches their windows from outside. Process and
 * Xvfb both fork, tie the child to the calling process and exec; each keeps the pid and ends a
 * child that still runs in its destructor. The DISPLAY entry from an Xvfb leads a child to that
 * server, and the pid of a Process lets XClient find its window, send it input and read its pixels
 * off the root window. Waiting for exits and windows is polling through eventually(). The last
 * part is integer arithmetic without X: where a 640 by 480 picture lies in a window, and the
 * sixteen palette colours.
 */
#include "tests/hosts/sdl/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace window_testing {

namespace {

using Clock = std::chrono::steady_clock;

// The pointers lead into the given strings, so the vector must stay alive and unchanged until
// exec. The null at the end is how execvp finds the end of the list.
std::vector<char*> c_strings(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// In the child, before exec: die with the parent, whatever ends it.
void die_with_parent(pid_t parent) {
  // The signal only covers a parent that dies after this call. One that died between fork and here
  // has already left the child to another parent, which the getppid test then notices, so the two
  // steps must stay in this order.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(127);
}

// For the child only: a failed open ends the calling process with 127, the status a shell gives
// for a command it could not run.
void redirect(int target_fd, const std::string& path, int flags) {
  const int fd = open(path.c_str(), flags, 0644);
  if (fd < 0) _exit(127);
  dup2(fd, target_fd);
  close(fd);
}

// Counts the zero bits below the mask, e.g. 8 for 0x00FF00. A zero mask gives 0; without that test
// the loop would never end.
int shift_of(unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// One colour channel scaled to 8 bits.
uint32_t channel(unsigned long pixel, unsigned long mask) {
  // A zero mask would make top 0 and the division below fail.
  if (mask == 0) return 0;
  const unsigned long value = (pixel & mask) >> shift_of(mask);
  const unsigned long top = mask >> shift_of(mask);
  // The largest value of the channel maps to 255 whatever its width. With the 5-bit mask 0xF800
  // the shift is 11 and top is 31, so a value of 16 becomes 16 * 255 / 31 = 131 and 31 becomes
  // 255.
  return static_cast<uint32_t>(value * 255 / top);
}

}  // namespace

bool eventually(const std::function<bool()>& condition, milliseconds limit) {
  const Clock::time_point end = Clock::now() + limit;
  for (;;) {
    // Tested before the clock, so the condition runs at least once even with a limit of zero, and
    // once more after the sleep that passes the limit. It may run many times, so its side effects
    // must bear repeating.
    if (condition()) return true;
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(milliseconds(15));
  }
}

std::string make_temp_folder(const std::string& prefix) {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. mkdtemp writes the final name over the six X's, hence the
  // writable, null-terminated copy below; a failure gives an empty string.
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) return "";
  return name.data();
}

Process::Process(const std::vector<std::string>& argv, const Options& options) {
  // Counts through the whole test program, so several processes sharing a folder get output files
  // of their own.
  static int serial = 0;
  const std::string stem = options.folder + "/process-" + std::to_string(++serial);
  out_path_ = stem + ".out";
  err_path_ = stem + ".err";
  std::vector<std::string> arguments = argv;
  std::vector<char*> arg_pointers = c_strings(arguments);
  int input_pipe[2] = {-1, -1};
  // Close-on-exec keeps the child from holding the write end of its own input, which would hide
  // the end of file from it. The copy dup2 makes on descriptor 0 does not carry the flag and
  // survives. On failure pid_ stays -1 and started() is false.
  if (options.input == Input::Pipe && pipe2(input_pipe, O_CLOEXEC) != 0) return;
  std::string terminal;
  if (options.input == Input::Terminal) {
    // This is the master side, kept by the test. The slave cannot be opened by the child until
    // grantpt and unlockpt have succeeded.
    input_fd_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (input_fd_ < 0 || grantpt(input_fd_) != 0 || unlockpt(input_fd_) != 0) return;
    terminal = ptsname(input_fd_);
  }
  const pid_t parent = getpid();
  pid_ = fork();
  // A failed fork comes this way too: pid_ is then -1 and started() is false.
  if (pid_ != 0) {
    if (options.input == Input::Pipe) {
      // Only the write end stays with the test; closing it in the destructor gives the child its
      // end of input.
      close(input_pipe[0]);
      input_fd_ = input_pipe[1];
    }
    return;
  }

  die_with_parent(parent);
  if (options.input == Input::Closed) {
    // The two output redirects below get descriptor 0 from open, copy it to its target and close
    // it again, so standard input is still closed at exec.
    close(STDIN_FILENO);
  } else if (options.input == Input::Pipe) {
    dup2(input_pipe[0], STDIN_FILENO);
  } else if (options.input == Input::Terminal) {
    redirect(STDIN_FILENO, terminal, O_RDWR | O_NOCTTY);
  } else {
    redirect(STDIN_FILENO, "/dev/null", O_RDONLY);
  }
  redirect(STDOUT_FILENO, out_path_, O_WRONLY | O_CREAT | O_TRUNC);
  redirect(STDERR_FILENO, err_path_, O_WRONLY | O_CREAT | O_TRUNC);
  // Ignored signals stay ignored across exec, whereas handlers would be reset, so this reaches the
  // new program.
  for (const int signal_number : options.ignored_signals) std::signal(signal_number, SIG_IGN);
  if (options.file_size_limit != 0) {
    // By default SIGXFSZ ends a process that writes past the limit. With it ignored the write
    // fails with an error the program can see.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit size{options.file_size_limit, options.file_size_limit};
    setrlimit(RLIMIT_FSIZE, &size);
  }
  // Closed after both redirects, so the output files exist and out() or err() reads an empty file.
  if (options.close_output) close(STDOUT_FILENO);
  if (options.close_error) close(STDERR_FILENO);
  // Must follow the redirects: with a relative folder their paths hold only from the old working
  // folder.
  if (!options.folder.empty() && chdir(options.folder.c_str()) != 0) _exit(127);
  // Removal comes first, so a name in both lists ends up set.
  for (const std::string& name : options.unset_environment) unsetenv(name.c_str());
  for (const std::string& entry : options.set_environment) {
    // Splits at the first equals sign: "A=b=c" sets A to "b=c".
    const std::size_t equals = entry.find('=');
    setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
  }
  execvp(arg_pointers[0], arg_pointers.data());
  // Reached only when exec failed. _exit skips the exit handlers and stdio buffers copied from the
  // test process, which exit would run and flush a second time.
  _exit(127);
}

// Closing the input first is harmless to a finished child. running() collects one that has just
// ended; otherwise the kill is followed by a wait, so no zombie remains.
Process::~Process() {
  if (input_fd_ >= 0) close(input_fd_);
  if (running()) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

// A child ended by a signal has no exit status and is recorded as -1.
void Process::reap(int wait_status) {
  exited_ = true;
  exit_status_ = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
}

// Also collects the child: waitpid hands out a status once, so the first success is stored through
// reap() and later calls answer from exited_. After that the system may give the pid to another
// process, so it must not be signalled again.
bool Process::running() {
  if (pid_ <= 0 || exited_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    reap(status);
    return false;
  }
  return true;
}

// A child that never started counts as not running, so this returns -1 at once. Calling again
// after the exit returns the stored status.
int Process::wait_for_exit(milliseconds limit) {
  if (!eventually([this] { return !running(); }, limit)) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    // Set here instead of through reap(), so a child that exits by itself between the last poll
    // and the kill still counts as having run out of time.
    exited_ = true;
    exit_status_ = -1;
  }
  return exit_status_;
}

void Process::send_signal(int signal_number) {
  // The test keeps the signal from a pid already collected, and from -1, which kill takes to mean
  // every process it may signal.
  if (running()) kill(pid_, signal_number);
}

// A write that takes only part of the text counts as failure. The call can block while a pipe is
// full.
bool Process::write_input(const std::string& text) {
  return input_fd_ >= 0 &&
         write(input_fd_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

std::string Process::out() const { return file_text(out_path_); }
std::string Process::err() const { return file_text(err_path_); }

int run(const std::vector<std::string>& argv, const std::vector<std::string>& set_environment) {
  Process::Options options;
  options.set_environment = set_environment;
  options.folder = make_temp_folder("veldrin-run");
  int status = -1;
  {
    // The inner scope ends the Process before its folder is removed, so no child is still writing
    // there.
    Process process(argv, options);
    status = process.wait_for_exit();
  }
  std::filesystem::remove_all(options.folder);
  return status;
}

Xvfb::Xvfb(int width, int height, const std::vector<std::string>& more_arguments) {
  int pipe_fds[2];
  // Without close-on-exec, unlike the input pipe of Process, because Xvfb must inherit the write
  // end whose number -displayfd names.
  if (pipe(pipe_fds) != 0) return;
  std::vector<std::string> arguments = {
      "Xvfb", "-displayfd", std::to_string(pipe_fds[1]), "-screen", "0",
      std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"};
  arguments.insert(arguments.end(), more_arguments.begin(), more_arguments.end());
  std::vector<char*> arg_pointers = c_strings(arguments);
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    die_with_parent(parent);
    close(pipe_fds[0]);
    redirect(STDIN_FILENO, "/dev/null", O_RDONLY);
    redirect(STDOUT_FILENO, "/dev/null", O_WRONLY);
    redirect(STDERR_FILENO, "/dev/null", O_WRONLY);
    execvp(arg_pointers[0], arg_pointers.data());
    _exit(127);
  }
  // With the parent's copy closed, an Xvfb that dies early ends the pipe and the read below stops
  // at once, rather than at the 15 second limit.
  close(pipe_fds[1]);
  // Xvfb writes the display number it took once it accepts clients.
  std::string number;
  const Clock::time_point end = Clock::now() + milliseconds(15000);
  while (Clock::now() < end) {
    pollfd ready{pipe_fds[0], POLLIN, 0};
    // Waits at most 100 ms at a time, so the deadline is looked at even when nothing arrives.
    if (poll(&ready, 1, 100) <= 0) continue;
    char c = 0;
    if (read(pipe_fds[0], &c, 1) != 1) break;
    if (c == '\n') break;
    number += c;
  }
  close(pipe_fds[0]);
  // Reading "99" and a newline gives ":99". Without any digit display_ stays empty and ok() is
  // false.
  if (!number.empty()) display_ = ":" + number;
}

// SIGTERM lets the server remove its lock file and socket; SIGKILL follows only if it is still
// there after three seconds. The polling stops at the first successful waitpid, so the child is
// not waited for twice.
Xvfb::~Xvfb() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  const bool gone = eventually([&] { return waitpid(pid_, &status, WNOHANG) == pid_; },
                               milliseconds(3000));
  if (!gone) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
}

// True only for exit status 0; when xdotool cannot be run the child ends with 127 and this is
// false.
bool Xvfb::xdotool(const std::vector<std::string>& arguments) const {
  std::vector<std::string> argv = {"xdotool"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return run(argv, {environment()}) == 0;
}

void ignore_x_errors() {
  // The handler holds for the whole process, on every display connection, and Xlib ignores its
  // return value.
  XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
}

// x and y count from the image's own corner. The masks come from the image, so the depth of the
// screen does not matter.
uint32_t rgb_of(XImage* image, int x, int y) {
  const unsigned long pixel = XGetPixel(image, x, y);
  return (channel(pixel, image->red_mask) << 16) | (channel(pixel, image->green_mask) << 8) |
         channel(pixel, image->blue_mask);
}

::Window find_window(::Display* display, pid_t pid, const std::string& title,
                     WindowGeometry& where) {
  const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
  ::Window root = 0;
  ::Window parent = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  // Sees only direct children of the root, so a window that a window manager put inside a frame is
  // not found. The list runs from the bottom of the stack up, and the first match wins.
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    return 0;
  }
  ::Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    XWindowAttributes attributes;
    // A window may go between the query and this call, which then returns zero and the window is
    // skipped.
    if (!XGetWindowAttributes(display, children[i], &attributes) ||
        attributes.map_state != IsViewable) {
      continue;
    }
    if (!title.empty()) {
      char* name = nullptr;
      // XFetchName reads WM_NAME, whereas XClient::title reads _NET_WM_NAME.
      const bool titled =
          XFetchName(display, children[i], &name) && name != nullptr && title == name;
      if (name != nullptr) XFree(name);
      if (!titled) continue;
    }
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    if (XGetWindowProperty(display, children[i], pid_atom, 0, 1, False, XA_CARDINAL, &type,
                           &format, &items, &after, &value) == Success &&
        value != nullptr) {
      // Xlib returns 32-bit properties as an array of long, even where long has 64 bits, hence the
      // cast. A property of another type comes back with no items.
      if (items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(value)) == pid) {
        found = children[i];
        where = {attributes.x, attributes.y, attributes.width, attributes.height};
      }
      XFree(value);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

XClient::XClient(const std::string& display) {
  ignore_x_errors();
  display_ = XOpenDisplay(display.c_str());
}

XClient::~XClient() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

::Window XClient::wait_for_window(pid_t pid, const std::string& title, milliseconds limit) {
  ::Window found = 0;
  WindowGeometry where;
  // Looks anew on each try, so a window that is mapped or titled late is still found.
  eventually(
      [&] {
        found = find_window(display_, pid, title, where);
        return found != 0;
      },
      limit);
  return found;
}

WindowGeometry XClient::geometry(::Window window) {
  // Lets the server handle this client's earlier requests first. A window that has gone gives all
  // zeros.
  XSync(display_, False);
  WindowGeometry result;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display_, window, &attributes)) return result;
  ::Window child = 0;
  // The position in the attributes is relative to the parent; translating the window's own origin
  // gives root coordinates at any depth of nesting.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &result.x,
                        &result.y, &child);
  result.width = attributes.width;
  result.height = attributes.height;
  return result;
}

Capture XClient::capture(::Window window) {
  const WindowGeometry where = geometry(window);
  Capture result;
  // Read from the root window, whose visual is plain true colour, so that
  // the window's own visual does not matter.
  const int left = std::max(0, where.x);
  // The area is clipped because the server refuses an image that reaches outside the screen. A
  // window wholly off the screen, or gone, gives an empty Capture.
  const int top = std::max(0, where.y);
  const int right = std::min(screen_width(), where.x + where.width);
  const int bottom = std::min(screen_height(), where.y + where.height);
  if (right <= left || bottom <= top) return result;
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), left, top,
                            static_cast<unsigned>(right - left),
                            static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
  if (image == nullptr) return result;
  result.width = where.width;
  result.height = where.height;
  // The result has the window's full size, and parts beyond the screen stay black. Other windows
  // lying over it appear in the picture.
  result.rgb.assign(static_cast<std::size_t>(where.width) * where.height, 0);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      // Image coordinates start at the clipped corner, result coordinates at the window's. For a
      // window at x = -10, left is 0 and image column 0 lands in result column 10.
      result.rgb[static_cast<std::size_t>(y - where.y) * where.width + (x - where.x)] =
          rgb_of(image, x - left, y - top);
    }
  }
  XDestroyImage(image);
  return result;
}

void XClient::request_close(::Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With no event mask the server delivers to the client that created the window. It is only a
  // request, so the caller must still wait for the program to act.
  XSendEvent(display_, window, False, NoEventMask, &event);
  XFlush(display_);
}

std::string XClient::title(::Window window) {
  const Atom name = XInternAtom(display_, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* value = nullptr;
  std::string text;
  // The length counts 4-byte units, so at most 4096 bytes are read. A missing property has format
  // 0 and leaves the text empty.
  if (XGetWindowProperty(display_, window, name, 0, 1024, False, utf8, &type, &format, &items,
                         &after, &value) == Success &&
      value != nullptr) {
    if (format == 8) text.assign(reinterpret_cast<const char*>(value), items);
    XFree(value);
  }
  return text;
}

bool XClient::clipboard_owned() {
  return XGetSelectionOwner(display_, XInternAtom(display_, "CLIPBOARD", False)) != None;
}

void XClient::fake_motion(int root_x, int root_y) {
  // The last argument is a delay in milliseconds; CurrentTime is 0, so there is none.
  XTestFakeMotionEvent(display_, DefaultScreen(display_), root_x, root_y, CurrentTime);
}

void XClient::fake_button(int button, bool down) {
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), down ? True : False, CurrentTime);
}

void XClient::fake_key(unsigned long keysym, bool down) {
  // A keysym only picks the key: that of a capital letter presses the same key as the small one,
  // so the caller must hold Shift itself.
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), down ? True : False,
                    CurrentTime);
}

void XClient::flush() { XFlush(display_); }

void XClient::sync() { XSync(display_, False); }

bool XClient::cursor_visible() {
  XFixesCursorImage* cursor = XFixesGetCursorImage(display_);
  if (cursor == nullptr) return false;
  bool visible = false;
  for (int i = 0; i < cursor->width * cursor->height && !visible; ++i) {
    // Each pixel is ARGB with alpha in the top byte of its 32 bits; one that is not fully
    // transparent is enough.
    visible = (cursor->pixels[i] >> 24) != 0;
  }
  XFree(cursor);
  return visible;
}

int XClient::screen_width() { return DisplayWidth(display_, DefaultScreen(display_)); }
int XClient::screen_height() { return DisplayHeight(display_, DefaultScreen(display_)); }

}  // namespace window_testing

namespace window_testing {

namespace {

// Rounds down, where C++ division rounds towards zero: -3 over 2 gives -((3 + 2 - 1) / 2) = -2,
// not -1. The denominator must be positive.
long long floor_division(long long numerator, long long denominator) {
  return numerator >= 0 ? numerator / denominator : -((-numerator + denominator - 1) / denominator);
}

int half_rounding_down(int excess) { return int(floor_division(excess, 2)); }

}  // namespace

PictureInWindow PictureInWindow::for_window(int width, int height, bool whole_only) {
  PictureInWindow picture;
  const int whole = std::min(width / 640, height / 480);
  // whole / min(width/640, height/480) >= 0.85
  const bool fills = 20 * whole * 640 >= 17 * width || 20 * whole * 480 >= 17 * height;
  if (whole == 0 || whole_only || fills) {
    // A window under 640 by 480 still gets scale 1, and the picture overhangs it: at width 500,
    // left is -70.
    picture.scale = std::max(1, whole);
    picture.width = 640 * picture.scale;
    picture.height = 480 * picture.scale;
  } else if (height * 4 <= width * 3) {
    // The height limits the picture here. At 1000 by 700 the width is 5603 / 6 = 933 and left is
    // 67 / 2 = 33.
    picture.scale = 0;
    picture.height = height;
    picture.width = (8 * height + 3) / 6;  // 4/3 of it, rounded
  } else {
    picture.scale = 0;
    picture.width = width;
    picture.height = (3 * width + 2) / 4;
  }
  picture.left = half_rounding_down(width - picture.width);
  picture.top = half_rounding_down(height - picture.height);
  return picture;
}

int PictureInWindow::first_x(int screen_x) const {
  // A ceiling, written as a negated floor: the first window pixel whose middle is at or past the
  // square's left edge. At width 1280 screen pixel 1 gives floor(-1920 / 1280) = -2, so left + 2,
  // and last_x gives left + 3.
  return left - int(floor_division(640 - 2LL * screen_x * width, 1280));
}

int PictureInWindow::first_y(int screen_y) const {
  return top - int(floor_division(480 - 2LL * screen_y * height, 960));
}

int PictureInWindow::screen_x(int window_x) const {
  // Works on doubled coordinates to reach the pixel's middle in integers. At width 1280 the pixel
  // at left + 3 gives 4480 / 2560, so 1; the one just left of the picture gives -1 because of the
  // floor, not 0.
  return int(floor_division((2LL * (window_x - left) + 1) * 640, 2LL * width));
}

int PictureInWindow::screen_y(int window_y) const {
  return int(floor_division((2LL * (window_y - top) + 1) * 480, 2LL * height));
}

uint32_t palette_rgb(int colour_index) {
  static constexpr uint32_t kColours[16] = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  // Only the low four bits count, so 17 gives the same blue as 1.
  return kColours[colour_index & 0x0F];
}

}  // namespace window_testing
