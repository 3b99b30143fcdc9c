#include "hosts/sdl/window_title.h"

#include "hosts/paste_message.h"
#include "hosts/title.h"
#include "hosts/sdl/window.h"

namespace hosts::sdl {

void WindowTitle::follow(const pc::PasteProgress& progress, double now_ms) {
  if (progress.number == dismissed_paste_ || progress == followed_) return;
  const std::string message = paste_message(progress);
  if (message != shown_) {
    const bool typing = progress.state == pc::PasteProgress::State::Typing;
    if (typing && !shown_.empty() && now_ms - shown_ms_ < kTypingStepMs) return;
    show(message, now_ms);
  }
  followed_ = progress;
}

void WindowTitle::user_pressed(const pc::PasteProgress& progress) {
  if (shown_.empty() || progress.state == pc::PasteProgress::State::Typing) return;
  dismissed_paste_ = progress.number;
  show("", 0);
}

void WindowTitle::screen_changed(const pc::Screen& screen) {
  if (screen.title == screen_) return;
  screen_ = screen.title;
  set_title();
}

void WindowTitle::show(const std::string& message, double now_ms) {
  shown_ = message;
  shown_ms_ = now_ms;
  set_title();
}

// ASCII alone: the program runs in the C locale, in which SDL cannot give
// X the UTF-8 form of a title (_NET_WM_NAME, which window managers show)
// when it holds anything else.
void WindowTitle::set_title() {
  SDL_SetWindowTitle(window_, titled(SdlWindow::kTitle, screen_, shown_).c_str());
}

}  // namespace hosts::sdl
