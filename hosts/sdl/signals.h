// Interrupt and termination signals as the user's request to quit. The
// handlers only set a flag; the host looks at it whenever it takes its
// events, so the request takes the same path as closing the window.
#pragma once

namespace pc {

// Installs the handlers for SIGINT and SIGTERM, without SA_RESTART, so that
// a blocking read of the console is interrupted by them.
void install_quit_signal_handlers();
// Puts back the handlers that were there before.
void remove_quit_signal_handlers();

bool quit_signal_received();

}  // namespace pc
