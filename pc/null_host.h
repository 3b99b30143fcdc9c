// A host for unit tests: the display always opens, no input ever comes, and
// a virtual clock advances only by the delays asked for.
#pragma once

#include "pc/host.h"

namespace pc {

class NullHost : public Host {
 public:
  std::string open_display() override { return display_failure; }
  void close_display() override {}
  void poll(PollKind) override {}
  void delay(unsigned milliseconds) override { clock_ms += milliseconds; }
  bool wait_for_keystroke() override { return false; }
  int read_console_char() override { return -1; }
  unsigned long now_ms() const override { return clock_ms; }

  std::string display_failure;  // non-empty: open_display fails with it
  unsigned long clock_ms = 0;
};

}  // namespace pc
