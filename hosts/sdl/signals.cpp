#include "hosts/sdl/signals.h"

#include <csignal>

namespace pc {

namespace {

volatile std::sig_atomic_t quit_signal = 0;

struct SavedHandlers {
  struct sigaction interrupt {};
  struct sigaction terminate {};
  bool installed = false;
};
SavedHandlers saved;

void on_quit_signal(int) { quit_signal = 1; }

}  // namespace

void install_quit_signal_handlers() {
  if (saved.installed) return;
  struct sigaction action {};
  action.sa_handler = on_quit_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGINT, &action, &saved.interrupt);
  sigaction(SIGTERM, &action, &saved.terminate);
  saved.installed = true;
}

void remove_quit_signal_handlers() {
  if (!saved.installed) return;
  sigaction(SIGINT, &saved.interrupt, nullptr);
  sigaction(SIGTERM, &saved.terminate, nullptr);
  saved.installed = false;
}

bool quit_signal_received() { return quit_signal != 0; }

}  // namespace pc
