// The window benchmarks' events and the picture that answers each, for the
// calendar and for the floor program (floor_window.cpp): each program in a
// window of its own Xvfb at a whole scale, brought to where the events go,
// then sent one event at a time through XTest, each after the program has
// been left alone for a while and timed until the root window shows its
// answer.
//
// The calendar's pointer moves go between January and February in the open
// month list (the item's bar turns yellow); its keys are the M key typed
// on a day page (the glyph's ink at (3, 3) of its cell, clear of the cursor
// bar at the cell's left). The floor's pointer moves go between its
// window's left and right halves, its keys alternate M and N, and its
// square at the top left answers both in yellow or white; for keys it
// blinks a bar between them, as the day page's cursor blinks.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "bench/x_driver.h"
#include "tests/hosts/sdl/program_window.h"

namespace bench {

enum class Program { Calendar, Floor };
enum class Events { PointerMoves, Keys };

class AnsweringWindow {
 public:
  // Starts `program` at `scale` on a screen that fits the picture at that
  // scale (1600×1200 at 2, as the latency figures have always been taken)
  // and brings it to where `events` go.
  AnsweringWindow(Program program, Events events, int scale);
  AnsweringWindow(const AnsweringWindow&) = delete;
  AnsweringWindow& operator=(const AnsweringWindow&) = delete;

  // The window is up, at the scale asked, and ready for the events.
  bool ok() const { return ready_; }
  pid_t pid() { return window_->process().pid(); }

  // Sends the `event`th event (from 0) after the program was left alone for
  // `idle`: the milliseconds from the send to its answer on the screen, or
  // a negative number when the answer did not come.
  double send(int event, std::chrono::milliseconds idle);
  // Sends `count` events, one after the other's answer: the milliseconds
  // to each answer, or nothing when one did not come.
  std::vector<double> send_events(int count, std::chrono::milliseconds idle);

 private:
  // One event's send, the screen pixel and colour that answer it, and what
  // follows once it has (a key's release).
  struct Answer {
    std::function<void()> send;
    int screen_x;
    int screen_y;
    uint32_t rgb;
    std::function<void()> after = [] {};
  };
  Answer answer_to(int event);
  Answer calendar_answer_to(int event);
  Answer floor_answer_to(int event);

  Program program_;
  Events events_;
  std::unique_ptr<window_testing::ProgramWindow> window_;
  std::unique_ptr<XDriver> x_;
  bool ready_ = false;
};

}  // namespace bench
