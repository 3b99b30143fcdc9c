// The web host: the machine's picture on a canvas in a browser page, the
// visitor's pointer and keys as the machine's input, the page's clock as
// its clock. Built with Emscripten; the page's side is page.js.
//
// Time is the page's clock (performance.now); the machine counts the
// program's own clock itself, and the host moves it only where the
// interface says so (the delays of delay_until_keystroke, the looks of
// wait_for_keystroke).
//
// The program runs on the browser's one thread and its blocking calls
// yield to the browser (Asyncify): every wait of the host ends in one
// asynchronous call, which returns when input arrives, when the next
// animation frame is due while the picture has changed, or at the wait's
// end. The picture is put on the canvas at most once per animation frame
// and only when it changed. The page finishes the run by asking to quit
// when it is closed or reloaded; from then on no wait yields, so the
// program ends before the page goes away.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/host.h"

namespace hosts::web {

class WebHost : public pc::Host {
 public:
  WebHost();

  std::string open_display() override;
  void close_display() override;
  void poll(pc::PollKind kind) override;
  void delay(unsigned milliseconds) override;
  // One wait, until a keystroke or the last delay's end.
  unsigned delay_until_keystroke(unsigned steps, unsigned step_ms) override;
  bool wait_for_keystroke() override;
  // A page has no console: -1 at once.
  int read_console_char() override { return -1; }

 private:
  bool picture_stale() const;
  void show_if_due();
  void present();
  // Yields to the browser for at most `timeout_ms` (negative: until input
  // or the next frame), then takes the input that came.
  void wait(int timeout_ms);

  bool open_ = false;
  bool shown_once_ = false;
  // What the canvas shows, to find the rows that changed.
  std::vector<uint8_t> shown_;
  std::vector<uint32_t> rgba_;  // the pixels handed to the canvas
  bool pointer_visible_ = false;
  int pointer_x_ = -1;
  int pointer_y_ = -1;
};

}  // namespace hosts::web
