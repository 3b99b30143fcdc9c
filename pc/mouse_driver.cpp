#include "pc/mouse_driver.h"

#include <algorithm>
#include <limits>

#include "pc/video_memory.h"

namespace pc {

namespace {

constexpr uint16_t kButtonCount = 3;
constexpr uint16_t kDefaultSensitivity = 50;
constexpr uint16_t kDefaultDoubleSpeedThreshold = 50;

// The counters stop at the ends of their 16-bit registers instead of
// wrapping round to the opposite direction.
int32_t add_mickeys(int32_t counter, int32_t mickeys) {
  return std::clamp<int32_t>(counter + mickeys, std::numeric_limits<int16_t>::min(),
                             std::numeric_limits<int16_t>::max());
}

}  // namespace

uint16_t MouseDriver::reset() {
  hide_counter_ = -1;
  ++pointer_changes_;
  motion_h_ = 0;
  motion_v_ = 0;
  sensitivity_h_ = kDefaultSensitivity;
  sensitivity_v_ = kDefaultSensitivity;
  threshold_ = kDefaultDoubleSpeedThreshold;
  return kButtonCount;
}

void MouseDriver::show() {
  if (hide_counter_ < 0) ++hide_counter_;
  ++pointer_changes_;
}

void MouseDriver::hide() {
  --hide_counter_;
  ++pointer_changes_;
}

const MouseDriver::Status& MouseDriver::read_queued_status(std::uint64_t now_ms) {
  const bool folding = now_ms > last_read_ms_ + kFoldAfterMs;
  last_read_ms_ = now_ms;
  while (!queue_.empty()) {
    const Event event = queue_.front();
    queue_.pop_front();
    apply(event);
    if (event.is_button && !folding) break;
  }
  if (forced_right_) {
    forced_reading_ = current_;
    forced_reading_.buttons = static_cast<uint16_t>(MouseButton::Right);
    return forced_reading_;
  }
  return current_;
}

void MouseDriver::read_motion(int16_t& horizontal, int16_t& vertical) {
  horizontal = static_cast<int16_t>(motion_h_);
  vertical = static_cast<int16_t>(motion_v_);
  motion_h_ = 0;
  motion_v_ = 0;
}

void MouseDriver::set_sensitivity(uint16_t horizontal, uint16_t vertical,
                                  uint16_t double_speed_threshold) {
  sensitivity_h_ = horizontal;
  sensitivity_v_ = vertical;
  threshold_ = double_speed_threshold;
}

void MouseDriver::pointer_moved(int x, int y) {
  x = std::clamp(x, 0, VideoMemory::kWidth - 1);
  y = std::clamp(y, 0, VideoMemory::kHeight - 1);
  if (x == latest_.x && y == latest_.y) return;
  // The counters follow the device as it moves, whether or not the program
  // reads the position: 8 mickeys per 8 pixels across, 16 per 8 down.
  motion_h_ = add_mickeys(motion_h_, x - latest_.x);
  motion_v_ = add_mickeys(motion_v_, 2 * (y - latest_.y));
  latest_.x = static_cast<int16_t>(x);
  latest_.y = static_cast<int16_t>(y);
  ++pointer_changes_;
  // Moves between button changes collapse into the last one: a reading
  // would apply them all at once anyway, and the queue stays short however
  // long the program goes without reading.
  if (!queue_.empty() && !queue_.back().is_button) queue_.pop_back();
  enqueue({false, latest_.x, latest_.y, latest_.buttons});
}

void MouseDriver::button_changed(MouseButton button, bool down) {
  const uint16_t bit = static_cast<uint16_t>(button);
  const uint16_t buttons =
      down ? static_cast<uint16_t>(latest_.buttons | bit)
           : static_cast<uint16_t>(latest_.buttons & ~bit);
  if (buttons == latest_.buttons) return;
  latest_.buttons = buttons;
  enqueue({true, latest_.x, latest_.y, latest_.buttons});
}

void MouseDriver::force_right_button() { forced_right_ = true; }

void MouseDriver::enqueue(const Event& event) {
  if (queue_.size() == kQueueLimit) {
    apply(queue_.front());
    queue_.pop_front();
  }
  queue_.push_back(event);
}

void MouseDriver::apply(const Event& event) {
  current_.x = event.x;
  current_.y = event.y;
  current_.buttons = event.buttons;
}

}  // namespace pc
