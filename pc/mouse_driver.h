// The mouse driver behind interrupt 33h, for an absolute pointing device
// whose position the host reports in screen pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace pc {

// Button bits of function 03h's BX; fixed by the driver's interface.
enum class MouseButton : uint16_t { Left = 1, Right = 2, Middle = 4 };

class MouseDriver {
 public:
  struct Status {
    int16_t x = 0;
    int16_t y = 0;
    uint16_t buttons = 0;
  };

  // Function 00h: hides the pointer (hide counter −1), clears the motion
  // counters and the sensitivity to its defaults. Returns the number of
  // buttons; the driver is always installed.
  uint16_t reset();
  // Function 01h: undoes one hide. The counter never rises above 0
  // (visible), so a show without a hide has no lasting effect.
  void show();
  // Function 02h: hides the pointer; hides nest.
  void hide();
  // A reading this long after the previous one, on the program's clock
  // (Machine::clock_ms), finds the program was not watching the mouse.
  static constexpr std::uint64_t kFoldAfterMs = 50;
  // At most this many changes wait for the program; beyond it the oldest
  // fold into the state a reading starts from.
  static constexpr std::size_t kQueueLimit = 32;

  // Function 03h: position and buttons from one reading, taken at `now_ms`
  // of the program's clock. Within kFoldAfterMs of the previous reading (or
  // of power-on, clock 0), the input that arrived since is applied in order
  // up to and including its first button change, so a press and a release
  // that both fall between two reads of a polling loop are both seen. Later
  // than that, the program was not reading the mouse meanwhile, and all the
  // waiting input folds into the present state: the buttons as they are
  // now, as the hardware would report them.
  // The reading returned holds until the next. Inline for the common case
  // of nothing new, which a polling loop meets on almost every read.
  const Status& read_status(std::uint64_t now_ms) {
    if (queue_.empty() && !forced_right_) {
      last_read_ms_ = now_ms;
      return current_;
    }
    return read_queued_status(now_ms);
  }
  // Function 0Bh: mickeys moved since the last call (8 per 8 pixels
  // horizontally, 16 per 8 pixels vertically), then cleared.
  void read_motion(int16_t& horizontal, int16_t& vertical);
  // Function 1Ah. Stored as given; with an absolute pointer they do not
  // change where the pointer is.
  void set_sensitivity(uint16_t horizontal, uint16_t vertical,
                       uint16_t double_speed_threshold);

  bool pointer_visible() const { return hide_counter_ == 0; }
  int hide_counter() const { return hide_counter_; }
  // Where the pointer is now, including input not yet read by the program;
  // this is where a host draws it.
  int pointer_x() const { return latest_.x; }
  int pointer_y() const { return latest_.y; }
  // How many times the pointer may have changed, being shown, hidden or
  // moved: while this stays the same, so do pointer_visible, pointer_x and
  // pointer_y.
  std::uint64_t pointer_changes() const { return pointer_changes_; }
  uint16_t sensitivity_horizontal() const { return sensitivity_h_; }
  uint16_t sensitivity_vertical() const { return sensitivity_v_; }
  uint16_t double_speed_threshold() const { return threshold_; }

  // Notifications from the host. Positions are clamped to the screen.
  void pointer_moved(int x, int y);
  void button_changed(MouseButton button, bool down);
  // From now on every reading shows the right button alone: how a request
  // to quit reaches a program that ends on the right button.
  void force_right_button();

  // True when input is queued that the program has not read yet.
  bool input_pending() const { return !queue_.empty(); }

 private:
  struct Event {
    bool is_button = false;
    int16_t x = 0;
    int16_t y = 0;
    uint16_t buttons = 0;
  };
  // Never inlined, so that read_status stays small enough to inline into
  // a polling loop, and saves no registers when nothing is queued.
  [[gnu::noinline]] const Status& read_queued_status(std::uint64_t now_ms);
  void apply(const Event& event);
  void enqueue(const Event& event);

  std::deque<Event> queue_;
  Status current_{320, 240, 0};  // what the program has read
  Status latest_{320, 240, 0};   // after all queued input
  Status forced_reading_;        // what a reading shows once quit was asked
  int hide_counter_ = -1;
  int32_t motion_h_ = 0;
  int32_t motion_v_ = 0;
  uint16_t sensitivity_h_ = 50;
  uint16_t sensitivity_v_ = 50;
  uint16_t threshold_ = 50;
  bool forced_right_ = false;
  std::uint64_t last_read_ms_ = 0;
  std::uint64_t pointer_changes_ = 0;
};

}  // namespace pc
