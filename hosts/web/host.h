// The web host: the machine's picture on a canvas in a browser page, the
// visitor's pointer and keys as the machine's input, the page's clock
// (performance.now) as its time. Built with Emscripten; the page's side is
// page.js.
//
// The program runs on the browser's one thread and its blocking calls
// yield to the browser (Asyncify): the host's wait is one asynchronous
// call, which returns when input arrives, when an asked-for animation
// frame comes, or at the wait's end. The picture is put on the canvas at
// most once per animation frame, and only the rows that changed. The page
// finishes the run by asking to quit when it is closed or reloaded; from
// then on the machine waits for nothing, so the program ends before the
// page goes away.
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
  void take_input() override;
  bool present(const pc::VideoMemory& video, pc::PointerPlace pointer) override;
  double now_ms() override;
  bool wait(double deadline_ms) override;

 private:
  bool open_ = false;
  bool shown_once_ = false;
  std::vector<uint32_t> rgba_;  // the pixels handed to the canvas
  pc::PointerPlace shown_pointer_;
};

}  // namespace hosts::web
