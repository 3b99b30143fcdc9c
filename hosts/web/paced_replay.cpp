#include "hosts/web/paced_replay.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "hosts/web/page_time.h"
#include "pc/machine.h"

// The speed the visitor chose (0: as fast as it goes), and how far the
// replay has come, for the page's progress bar.
EM_JS(double, web_page_replay_speed, (), { return Module.page.replaySpeed(); });
EM_JS(void, web_page_replay_progress, (double clock_ms, double length_ms), {
  Module.page.replayProgress(clock_ms, length_ms);
});

namespace hosts::web {

namespace {

// The clock may run this far ahead of the page's time before the replay
// yields, so that it yields about once a frame rather than on every
// reading.
constexpr double kAheadMs = 10;
// Behind by more than this (the browser held the tab back), the pace
// starts again from here instead of catching up in a rush.
constexpr double kBehindMs = 250;
// However the pace stands, the page gets a turn this often, to draw its
// frames and take the visitor's clicks.
constexpr double kFrameMs = 16;
// As fast as it goes, the page's time is looked at every this many
// readings of the clock, which costs less than looking at each.
constexpr unsigned kReadingsBetweenLooks = 256;

}  // namespace

PageReplay::PageReplay(const std::string& recording) : stream_(recording) {}

std::unique_ptr<PageReplay> PageReplay::read(const std::string& recording, std::string& error) {
  std::unique_ptr<PageReplay> replay(new PageReplay(recording));
  if (!script::check_script(replay->stream_, replay->summary_, error)) return nullptr;
  // A shot names a file the runner would write; the page writes none, and
  // the visitor's own screenshot button saves the picture.
  replay->schedule_ =
      std::make_unique<script::ReplaySchedule>(replay->stream_, replay->summary_, nullptr);
  return replay;
}

bool PageReplay::take_input() {
  keep_pace();
  const std::uint64_t now_ms = pc::clock_ms();
  schedule_->take_due(now_ms);
  return schedule_->error().empty() && !schedule_->over(now_ms);
}

void PageReplay::keep_pace() {
  if (speed_ == 0 && ++readings_since_look_ < kReadingsBetweenLooks) return;
  readings_since_look_ = 0;
  const std::uint64_t clock_ms = pc::clock_ms();
  const double now_ms = page_now_ms();
  if (!paced_) {
    paced_ = true;
    speed_ = web_page_replay_speed();
    anchor_clock_ms_ = clock_ms;
    anchor_page_ms_ = now_ms;
    last_yield_ms_ = now_ms;
  }
  double ahead_ms = 0;
  if (speed_ > 0) {
    const double due_ms = anchor_page_ms_ + static_cast<double>(clock_ms - anchor_clock_ms_) / speed_;
    if (now_ms - due_ms > kBehindMs) {
      anchor_clock_ms_ = clock_ms;
      anchor_page_ms_ = now_ms;
    }
    ahead_ms = due_ms - now_ms;
  }
  if (ahead_ms < kAheadMs && now_ms - last_yield_ms_ < kFrameMs) return;

  page_wait(static_cast<int>(std::ceil(std::max(0.0, ahead_ms))));
  last_yield_ms_ = page_now_ms();
  web_page_replay_progress(static_cast<double>(clock_ms), static_cast<double>(summary_.end_ms));
  const double speed = web_page_replay_speed();
  if (speed != speed_) {
    speed_ = speed;
    anchor_clock_ms_ = clock_ms;
    anchor_page_ms_ = last_yield_ms_;
  }
}

}  // namespace hosts::web
