// The SDL host: the machine's picture in a window on the desktop, the
// user's mouse and keyboard as the machine's input, real time as its time.
//
// The window is resizable and titled "Calendar"; it first opens at the
// largest whole multiple of 640×480 that fits the display, and the picture
// is scaled by whole numbers or sharply in between (layout.h), centred and
// letterboxed in black. The host
// draws the mouse pointer over the picture while the driver shows it.
// Alt+Enter toggles fullscreen, Ctrl+F5 saves a screenshot in the current
// folder, Ctrl+V and Shift+Insert paste the clipboard; the program never
// sees those keys. Closing the window,
// SIGINT, SIGTERM and SIGHUP ask the program to quit (pc::notify_quit), and
// so does losing the connection to the display, which the run's exit
// status then shows (run_failed).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "hosts/picture_layout.h"
#include "pc/host.h"
#include "pc/typist.h"

namespace hosts::sdl {

class SdlHost : public pc::Host {
 public:
  // How the picture gets into the window. Automatic writes the window's
  // framebuffer where a point is a pixel, showing only what changed, and
  // scales with the renderer on high-DPI displays; Renderer always scales
  // with the renderer, as high-DPI displays do.
  enum class Presentation { Automatic, Renderer };

  // `on_screenshot` hears the file name of each Ctrl+F5 screenshot. With
  // pc::KeyMode::Character the window reads the text the system types
  // (SDL's text input: layouts, dead keys, input methods) besides the keys
  // by position, and the machine types it. `scaling` says whether the
  // picture may take the scales between whole numbers.
  explicit SdlHost(Presentation presentation = Presentation::Automatic,
                   std::function<void(const std::string&)> on_screenshot = {},
                   pc::KeyMode keys = pc::KeyMode::Character,
                   Scaling scaling = Scaling::Sharp);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  std::string open_display() override;
  void close_display() override;
  void take_input() override;
  bool present(const pc::VideoMemory& video, pc::PointerPlace pointer) override;
  double now_ms() override;
  // Blocks on the X connection and the quit-signal pipe, with no timeout
  // when there is no deadline.
  bool wait(double deadline_ms) override;
  int read_console_char() override;
  // True when the display was lost while the program ran.
  bool run_failed() const override { return display_lost_; }

 private:
  struct Display;  // the window and its events
  bool display_alive();

  std::unique_ptr<Display> display_;
  Presentation presentation_;
  Scaling scaling_;
  std::function<void(const std::string&)> on_screenshot_;
  pc::KeyMode keys_;
  // The connection to the display is gone: nothing may call SDL's video
  // any more, since whatever talks to the display then ends the process.
  bool display_lost_ = false;
};

}  // namespace hosts::sdl
