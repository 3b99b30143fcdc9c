// The window's title bar, since the program's picture is not the host's to
// draw on: what the screen shows ("March 1998 - Calendar", from the
// program's screen items), and during and after a paste how it goes
// ("Calendar - pasting 120 of 2000 characters", then how it ended, until
// the next key or button press).
#pragma once

#include <SDL_video.h>

#include <cstdint>
#include <string>

#include "pc/screen_items.h"
#include "pc/typist.h"

namespace hosts::sdl {

class WindowTitle : public pc::ScreenReader {
 public:
  explicit WindowTitle(SDL_Window* window) : window_(window) {}

  // Shows how the latest paste goes, when that changed. While it types,
  // the count goes up at most every kTypingStepMs of `now_ms`, since each
  // new title is a round of the window manager's. Called at every taking
  // of input: a progress the title already shows costs a comparison.
  void follow(const pc::PasteProgress& progress, double now_ms);
  // A key or button went down, before the machine hears of it: the
  // message of a paste that has ended goes. (A press during a paste stops
  // it, and its end is shown.)
  void user_pressed(const pc::PasteProgress& progress);

  // The program's screen: its title names the window.
  void screen_changed(const pc::Screen& screen) override;
  void announced(const char*) override {}

  static constexpr double kTypingStepMs = 50;

 private:
  void show(const std::string& message, double now_ms);
  void set_title();

  SDL_Window* window_;
  std::string screen_;  // the program's screen title, "" before the first
  std::string shown_;   // the paste's message in the title, "" for none
  double shown_ms_ = 0;
  // The progress the title has caught up with, its message shown.
  pc::PasteProgress followed_;
  // The paste whose message the user has pressed away.
  std::uint64_t dismissed_paste_ = 0;
};

}  // namespace hosts::sdl
