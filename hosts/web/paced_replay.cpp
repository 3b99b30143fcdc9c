#include "hosts/web/paced_replay.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "hosts/web/page_time.h"
#include "pc/machine.h"

// The speed the visitor chose (0: as fast as it goes), and how far the
// replay has come, for the page's progress bar.
EM_JS(double, web_page_replay_speed, (), { return Module.page.replaySpeed(); });
EM_JS(void, web_page_replay_progress, (double clock_ms, double length_ms, double next_event_ms), {
  Module.page.replayProgress(clock_ms, length_ms, next_event_ms);
});
// The player: paused, and the clock reading to reach as fast as it goes
// (a step or a jump; 0 for none).
EM_JS(bool, web_page_replay_held, (), { return Module.page.replayHeld(); });
EM_JS(double, web_page_replay_rush_until, (), { return Module.page.replayRushUntil(); });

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
  const std::uint64_t now_ms = pc::clock_ms();
  // Where a rush ends the page looks at once, so a step stops there.
  if (rush_active_ && now_ms >= rush_until_ms_) {
    rush_active_ = false;
    rush_arrived_ = true;
    readings_since_look_ = kReadingsBetweenLooks;
  }
  keep_pace();
  schedule_->take_due(now_ms);
  return schedule_->error().empty() && !schedule_->over(now_ms);
}

void PageReplay::keep_pace() {
  const std::uint64_t clock_ms = pc::clock_ms();
  if (rushing() && ++readings_since_look_ < kReadingsBetweenLooks) return;
  readings_since_look_ = 0;
  const double now_ms = page_now_ms();
  if (!paced_) {
    paced_ = true;
    speed_ = web_page_replay_speed();
    rush_until_ms_ = static_cast<std::uint64_t>(web_page_replay_rush_until());
    rush_active_ = clock_ms < rush_until_ms_;
    anchor_clock_ms_ = clock_ms;
    anchor_page_ms_ = now_ms;
    last_yield_ms_ = now_ms;
  }
  const bool rush_ended = rush_arrived_;
  rush_arrived_ = false;
  // The pace goes on from where a rush ended.
  if (rush_ended) {
    anchor_clock_ms_ = clock_ms;
    anchor_page_ms_ = now_ms;
  }
  double ahead_ms = 0;
  if (!rushing()) {
    const double due_ms = anchor_page_ms_ + static_cast<double>(clock_ms - anchor_clock_ms_) / speed_;
    if (now_ms - due_ms > kBehindMs) {
      anchor_clock_ms_ = clock_ms;
      anchor_page_ms_ = now_ms;
    }
    ahead_ms = due_ms - now_ms;
  }
  if (!rush_ended && ahead_ms < kAheadMs && now_ms - last_yield_ms_ < kFrameMs) return;
  yield_to_page(std::ceil(std::max(0.0, ahead_ms)), rushing() || rush_ended);
}

void PageReplay::yield_to_page(double wait_ms, bool whole_picture) {
  const std::uint64_t clock_ms = pc::clock_ms();
  const double length_ms = static_cast<double>(summary_.end_ms);
  const auto tell_progress = [&] {
    const std::uint64_t next_ms = schedule_->next_event_ms();
    web_page_replay_progress(static_cast<double>(clock_ms), length_ms,
                             next_ms == UINT64_MAX ? length_ms : static_cast<double>(next_ms));
  };
  if (whole_picture && show_picture_) show_picture_();
  page_wait(static_cast<int>(wait_ms));
  tell_progress();
  // Paused, the program waits here, the page still answered every frame.
  bool held = false;
  for (;;) {
    rush_until_ms_ = static_cast<std::uint64_t>(web_page_replay_rush_until());
    rush_active_ = clock_ms < rush_until_ms_;
    if (rush_active_ || !web_page_replay_held()) break;
    if (!held && show_picture_) show_picture_();
    held = true;
    page_wait(static_cast<int>(kFrameMs));
    tell_progress();
  }
  last_yield_ms_ = page_now_ms();
  const double speed = web_page_replay_speed();
  if (held || speed != speed_ || rushing()) {
    speed_ = speed;
    anchor_clock_ms_ = clock_ms;
    anchor_page_ms_ = last_yield_ms_;
  }
}

}  // namespace hosts::web
