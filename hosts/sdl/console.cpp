#include "hosts/sdl/console.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "hosts/sdl/signals.h"

namespace hosts::sdl {

namespace {

// While it lives, a terminal on standard input hands over each key at once
// and does not echo it.
class KeyAtATime {
 public:
  KeyAtATime() {
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved_) != 0) return;
    termios raw = saved_;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    active_ = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
  }
  ~KeyAtATime() {
    if (active_) tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
  }
  KeyAtATime(const KeyAtATime&) = delete;
  KeyAtATime& operator=(const KeyAtATime&) = delete;

 private:
  termios saved_{};
  bool active_ = false;
};

// Waits until standard input can be read or a quit signal has arrived. A
// signal that comes after the flag is looked at leaves its byte in the
// quit signals' pipe, which ends the wait at once.
bool wait_for_input() {
  for (;;) {
    if (quit_signal_received()) return false;
    pollfd sources[2] = {{STDIN_FILENO, POLLIN, 0}, {quit_signal_fd(), POLLIN, 0}};
    const int ready = poll(sources, 2, -1);
    if (ready < 0 && errno != EINTR) return false;
    if (ready > 0 && sources[0].revents != 0) return true;
  }
}

}  // namespace

int read_console_byte() {
  // A wait on what is not a terminal (a pipe, as over ssh without one, or
  // nothing) ends the line it waits on, so that the line is seen whole
  // and does not look like a hung program; a terminal keeps the cursor
  // after the prompt, as the old program left it.
  if (!isatty(STDIN_FILENO)) std::fputc('\n', stdout);
  std::fflush(stdout);
  if (fcntl(STDIN_FILENO, F_GETFL) == -1) return -1;
  KeyAtATime key_at_a_time;
  for (;;) {
    if (!wait_for_input()) return -1;
    unsigned char byte = 0;
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got == 1) return byte;
    if (got == 0) return -1;
    if (errno != EINTR && errno != EAGAIN) return -1;
  }
}

}  // namespace hosts::sdl
