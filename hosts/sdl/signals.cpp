#include "hosts/sdl/signals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace hosts::sdl {

namespace {

volatile std::sig_atomic_t quit_signal = 0;

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};
bool handlers_installed = false;

// Both ends non-blocking: a handler never blocks on a full pipe (one byte
// waiting is enough to wake a wait), and draining stops when it is empty.
int wake_pipe[2] = {-1, -1};

void on_quit_signal(int) {
  const int saved_errno = errno;
  quit_signal = 1;
  const char byte = 1;
  if (wake_pipe[1] >= 0) {
    const ssize_t written = write(wake_pipe[1], &byte, 1);
    (void)written;  // a full pipe already wakes the wait
  }
  errno = saved_errno;
}

// A descriptor above the standard three: with standard input closed, the
// pipe would otherwise become standard input, which the console reads.
int above_standard_streams(int fd) {
  if (fd > STDERR_FILENO) return fd;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  close(fd);
  return moved;
}

void open_wake_pipe() {
  if (wake_pipe[0] >= 0) return;
  int ends[2];
  if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return;
  ends[0] = above_standard_streams(ends[0]);
  ends[1] = above_standard_streams(ends[1]);
  if (ends[0] < 0 || ends[1] < 0) {
    if (ends[0] >= 0) close(ends[0]);
    if (ends[1] >= 0) close(ends[1]);
    return;
  }
  // O_NONBLOCK belongs to the open pipe, so a duplicate keeps it.
  wake_pipe[0] = ends[0];
  wake_pipe[1] = ends[1];
}

}  // namespace

void install_quit_signal_handlers() {
  if (handlers_installed) return;
  open_wake_pipe();
  struct sigaction action {};
  action.sa_handler = on_quit_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (const int signal_number : kQuitSignals) {
    struct sigaction before {};
    sigaction(signal_number, nullptr, &before);
    if (before.sa_handler != SIG_IGN) sigaction(signal_number, &action, nullptr);
  }
  handlers_installed = true;
}

void ignore_quit_signals() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (const int signal_number : kQuitSignals) sigaction(signal_number, &ignore, nullptr);
  handlers_installed = false;
}

bool quit_signal_received() { return quit_signal != 0; }

int quit_signal_fd() { return handlers_installed ? wake_pipe[0] : -1; }

void drain_quit_signal_pipe() {
  if (wake_pipe[0] < 0) return;
  char bytes[64];
  while (read(wake_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

void wait_for_quit_signal(int timeout_ms) {
  if (quit_signal_received()) return;
  pollfd wake{quit_signal_fd(), POLLIN, 0};
  poll(&wake, wake.fd < 0 ? 0 : 1, timeout_ms);
}

}  // namespace hosts::sdl
