// The window's title bar during and after a paste, since the program's
// picture is not the host's to draw on: "Calendar - pasting 120 of 2000
// characters", then how it ended, until the next key or button press.
#pragma once

#include <SDL_video.h>

#include <cstdint>
#include <string>

#include "pc/typist.h"

namespace hosts::sdl {

class PasteTitle {
 public:
  explicit PasteTitle(SDL_Window* window) : window_(window) {}

  // Shows how the latest paste goes, when that changed. While it types,
  // the count goes up at most every kTypingStepMs of `now_ms`, since each
  // new title is a round of the window manager's.
  void follow(const pc::PasteProgress& progress, double now_ms);
  // A key or button went down, before the machine hears of it: the
  // message of a paste that has ended goes. (A press during a paste stops
  // it, and its end is shown.)
  void user_pressed(const pc::PasteProgress& progress);

  static constexpr double kTypingStepMs = 50;

 private:
  void show(const std::string& message, double now_ms);

  SDL_Window* window_;
  std::string shown_;  // the message in the title, "" for none
  double shown_ms_ = 0;
  // The paste whose message the user has pressed away.
  std::uint64_t dismissed_paste_ = 0;
};

}  // namespace hosts::sdl
