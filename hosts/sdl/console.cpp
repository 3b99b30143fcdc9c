#include "hosts/sdl/console.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "hosts/sdl/signals.h"

namespace pc {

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

// Waits until standard input can be read or a quit signal has arrived. The
// quit signals are blocked around the test of the flag and let through only
// inside ppoll, so one that arrives just before the wait still ends it.
bool wait_for_input() {
  sigset_t quit_signals;
  sigset_t previous;
  sigemptyset(&quit_signals);
  sigaddset(&quit_signals, SIGINT);
  sigaddset(&quit_signals, SIGTERM);
  sigprocmask(SIG_BLOCK, &quit_signals, &previous);
  bool readable = false;
  for (;;) {
    if (quit_signal_received()) break;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = ppoll(&input, 1, nullptr, &previous);
    if (ready > 0) {
      readable = true;
      break;
    }
    if (ready < 0 && errno != EINTR) break;
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return readable;
}

}  // namespace

int read_console_byte() {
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

}  // namespace pc
