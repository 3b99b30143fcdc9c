/*
 * Measures how long a program takes to show its answer to an input event. The constructor starts
 * the program, connects an X driver and brings the window to its starting state; only then does
 * ok() turn true, and send may be called. For an event, send asks answer_to for an action, a pixel
 * and the colour expected there, then times the action until that colour shows. Successive events
 * are chosen so that the watched pixel has to change.
 */
#include "bench/answering_window.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>

#include "bench/calendar_steps.h"

namespace bench {

namespace {

using window_testing::palette_rgb;
using window_testing::ProgramWindow;

constexpr uint32_t kYellow = 0xFFFF55;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kScreenWidth = 640, kScreenHeight = 480;

// The default screen stays unless the scaled picture outgrows it; scale 3 needs at least 1920 by
// 1440.
ProgramWindow::Options screen_for(int scale) {
  ProgramWindow::Options options;
  options.screen_width = std::max(options.screen_width, kScreenWidth * scale);
  options.screen_height = std::max(options.screen_height, kScreenHeight * scale);
  return options;
}

// On the day page the calendar's cursor blinks between the keys, and the
// floor's bar blinks as well.
std::vector<std::string> command_of(Program program, Events events, int scale) {
  // The calendar is given no scale argument, so the constructor compares the scale its picture
  // really has with the one asked.
  if (program == Program::Calendar) return {VELDRIN};
  if (events == Events::Keys) return {FLOOR_WINDOW, std::to_string(scale), "blink"};
  return {FLOOR_WINDOW, std::to_string(scale)};
}

}  // namespace

AnsweringWindow::AnsweringWindow(Program program, Events events, int scale)
    : program_(program),
      events_(events),
      window_(std::make_unique<ProgramWindow>(command_of(program, events, scale), screen_for(scale))) {
  // Leaves x_ null and ready_ false, which is why send must not be called unless ok() holds.
  if (!window_->ok()) return;
  x_ = std::make_unique<XDriver>(window_->x().display());
  if (!x_->ok() || window_->picture().scale != scale) return;
  if (program == Program::Floor) {
    ready_ = window_->shows(100, 100, 9);
  } else if (events == Events::PointerMoves) {
    ready_ = open_month_list(*window_);
  } else {
    ready_ = open_day_page(*window_);
  }
}

double AnsweringWindow::send(int event, std::chrono::milliseconds idle) {
  const Answer answer = answer_to(event);
  int root_x = 0, root_y = 0;
  root_point(*window_, answer.screen_x, answer.screen_y, root_x, root_y);
  // The answer and its root coordinates are worked out before the pause, so that work is not
  // counted in the time measured.
  std::this_thread::sleep_for(idle);
  const double ms = x_->time_until_shown(answer.send, root_x, root_y, answer.rgb);
  if (ms < 0) {
    std::fprintf(stderr, "no answer to event %d\n", event);
    return ms;
  }
  answer.after();
  return ms;
}

std::vector<double> AnsweringWindow::send_events(int count, std::chrono::milliseconds idle) {
  std::vector<double> samples;
  for (int i = 0; i < count; ++i) {
    const double ms = send(i, idle);
    if (ms < 0) return {};
    samples.push_back(ms);
  }
  return samples;
}

AnsweringWindow::Answer AnsweringWindow::answer_to(int event) {
  return program_ == Program::Calendar ? calendar_answer_to(event) : floor_answer_to(event);
}

AnsweringWindow::Answer AnsweringWindow::calendar_answer_to(int event) {
  XDriver& x = *x_;
  if (events_ == Events::Keys) {
    // The event number must equal the count of M's typed on the page so far, because the cell
    // watched is where the cursor stands. Event kCellsPerRow is expected in the first cell of the
    // second row.
    const int cell_x = kFirstCellX + kCellWidth * (event % kCellsPerRow);
    const int cell_y = kFirstCellY + kRowHeight * (event / kCellsPerRow);
    return Answer{[&x] { x.key(XK_m, true); }, cell_x + 3, cell_y + 3, palette_rgb(0),
                  [&x] { x.key(XK_m, false); }};
  }
  // Alternating the months makes the program repaint the bar just left in white, so it can turn
  // yellow again two events later.
  const int item_y = event % 2 == 0 ? kFebruaryY : kJanuaryY;
  int root_x = 0, root_y = 0;
  root_point(*window_, kItemPointerX, item_y, root_x, root_y);
  // The root coordinates are captured by value because they are locals; the driver is captured by
  // reference, so an Answer must not outlive this window.
  return Answer{[&x, root_x, root_y] { x.move_pointer(root_x, root_y); }, kBarPixelX, item_y,
                kYellow};
}

AnsweringWindow::Answer AnsweringWindow::floor_answer_to(int event) {
  XDriver& x = *x_;
  const bool first = event % 2 == 0;
  // The action starts empty and is set in both branches below; pointer moves keep the default
  // after, which does nothing.
  Answer answer{{}, 10, 10, first ? kYellow : kWhite};
  if (events_ == Events::Keys) {
    const unsigned long key = first ? XK_m : XK_n;
    answer.send = [&x, key] { x.key(key, true); };
    answer.after = [&x, key] { x.key(key, false); };
  } else {
    int to_x = 0, to_y = 0;
    // The two targets lie 20 pixels either side of x 320, the middle of a 640-pixel picture.
    root_point(*window_, first ? 300 : 340, 240, to_x, to_y);
    answer.send = [&x, to_x, to_y] { x.move_pointer(to_x, to_y); };
  }
  return answer;
}

}  // namespace bench
