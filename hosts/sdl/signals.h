// Interrupt, termination and hang-up signals (the terminal the program
// was started from closed) as the user's request to quit. The handlers set
// a flag and write a byte into a pipe; the host looks at the flag whenever
// it takes its events, so the request takes the same path as closing the
// window, and a host that blocks waits on the pipe too, so that a signal
// ends the wait whenever it comes.
#pragma once

namespace hosts::sdl {

// Installs the handlers for SIGINT, SIGTERM and SIGHUP, without
// SA_RESTART, so that a blocking read of the console is interrupted by
// them. A signal that was ignored when the process started (nohup) stays
// ignored.
void install_quit_signal_handlers();
// For the host's end: the quit signals are ignored from now until the
// process ends. The run is over and its status decided; a signal sent
// after the first (many are, when a terminal closes or a user presses
// Ctrl+C twice) must not end the process by the default action now.
void ignore_quit_signals();

bool quit_signal_received();

// The pipe's end that becomes readable when a quit signal has come; -1
// while the handlers are not installed. The handler sets the flag first,
// so the pipe holds bytes only once quit_signal_received() is true; read it
// empty with drain_quit_signal_pipe then.
int quit_signal_fd();
void drain_quit_signal_pipe();

// Sleeps until a quit signal comes or `timeout_ms` have passed (never,
// when negative), for a wait that has no display to watch.
void wait_for_quit_signal(int timeout_ms);

}  // namespace hosts::sdl
