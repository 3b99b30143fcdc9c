// The SDL host: the machine's picture in a window on the desktop, the
// user's mouse and keyboard as the machine's input, real time as the pace
// of the program's clock (Machine::clock_ms). Input is handed to the
// machine only at a call of the program whose clock reading no earlier
// call reached, after the clock has moved on for it, which is where a
// replay of a recording delivers it too.
//
// The window is resizable and titled "Calendar"; it first opens at the
// largest whole multiple of 640×480 that fits the display, and the picture
// is scaled by whole numbers, centred and letterboxed in black. The host
// draws the mouse pointer over the picture while the driver shows it.
// Alt+Enter toggles fullscreen and Ctrl+F5 saves a screenshot in the
// current folder; the program never sees those keys. Closing the window,
// SIGINT, SIGTERM and SIGHUP ask the program to quit (pc::notify_quit), and
// so does losing the connection to the display, which the run's exit
// status then shows (run_failed).
#pragma once

#include <memory>
#include <string>

#include "pc/host.h"

namespace hosts::sdl {

class Recorder;

class SdlHost : public pc::Host {
 public:
  // How the picture gets into the window. Automatic writes the window's
  // framebuffer where a point is a pixel, showing only what changed, and
  // scales with the renderer on high-DPI displays; Renderer always scales
  // with the renderer, as high-DPI displays do.
  enum class Presentation { Automatic, Renderer };

  // With a `recorder`, the session is written to it as a replay script
  // (hosts/sdl/recorder.h); it must outlive the host.
  explicit SdlHost(Presentation presentation = Presentation::Automatic,
                   Recorder* recorder = nullptr);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  std::string open_display() override;
  void close_display() override;
  void poll(pc::PollKind kind) override;
  void delay(unsigned milliseconds) override;
  // Sleeps until a keystroke or the wait's end rather than for each delay.
  unsigned delay_until_keystroke(unsigned steps, unsigned step_ms) override;
  bool wait_for_keystroke() override;
  int read_console_char() override;
  // True when the display was lost while the program ran.
  bool run_failed() const override;

 private:
  struct State;  // the window and what the host remembers of its input
  std::unique_ptr<State> state_;
  Presentation presentation_;
  Recorder* recorder_;
  bool display_lost_ = false;
};

}  // namespace hosts::sdl
