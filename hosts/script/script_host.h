// The headless host: no window, a virtual clock, and input from a script.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "pc/host.h"
#include "hosts/script/script.h"

namespace pc {

// The virtual clock starts at 0 and advances 1 ms on every mouse read and by
// the requested amount on every delay; a keyboard check leaves it. Script
// events take effect, in the script's order, when the clock reaches their
// time. When the clock passes the script's end while the program still
// runs, `on_script_end` is called once (the runner ends the process with
// status 3). A screenshot that cannot be written is reported to
// `on_shot_failed` with a message that names the script line.
class ScriptHost : public Host {
 public:
  // After `close` the program has this much of the clock to end, even when
  // `close` is the script's last command.
  static constexpr unsigned long kQuitGraceMs = 1000;

  ScriptHost(Script script, std::function<void()> on_script_end,
             std::function<void(const std::string&)> on_shot_failed = {});

  std::string open_display() override;
  void close_display() override {}
  void poll(PollKind kind) override;
  void delay(unsigned milliseconds) override;
  // Lets the clock run 1 ms at a time until a keystroke waits; false at
  // once when the script holds no further key (nor `close`).
  bool wait_for_keystroke() override;
  // The script's next keystroke, as the console would give it: its ASCII
  // code, or -1 when the script holds no further key.
  int read_console_char() override;
  unsigned long now_ms() const override { return clock_ms_; }

 private:
  void advance_to(unsigned long time_ms);
  void deliver(const ScriptEvent& event);
  bool keystroke_can_come() const;

  Script script_;
  std::function<void()> on_script_end_;
  std::function<void(const std::string&)> on_shot_failed_;
  std::size_t next_event_ = 0;
  unsigned long clock_ms_ = 0;
  unsigned long deadline_ms_ = 0;  // the clock may not pass this
  bool ended_ = false;
};

}  // namespace pc
