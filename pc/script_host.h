// The headless host: no window, a virtual clock, and input from a script.
#pragma once

#include <cstddef>
#include <functional>

#include "pc/host.h"
#include "pc/script.h"

namespace pc {

// The virtual clock starts at 0 and advances 1 ms on every mouse read and by
// the requested amount on every delay; script events take effect when the
// clock reaches their time. When the clock passes the script's end while
// the program still runs, `on_script_end` is called (the runner ends the
// process with status 3).
class ScriptHost : public Host {
 public:
  explicit ScriptHost(Script script, std::function<void()> on_script_end);

  std::string open_display() override;
  void close_display() override;
  void poll(PollKind kind) override;
  void delay(unsigned milliseconds) override;
  bool wait_for_keystroke() override;
  int read_console_char() override;
  unsigned long now_ms() const override { return clock_ms_; }

 private:
  void advance_to(unsigned long time_ms);
  void deliver(const ScriptEvent& event);

  Script script_;
  std::function<void()> on_script_end_;
  std::size_t next_event_ = 0;
  unsigned long clock_ms_ = 0;
};

}  // namespace pc
