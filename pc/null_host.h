// A host for unit tests: no input ever comes, its time is the program's
// clock, and the display opens unless `display_failure` says why not.
#pragma once

#include "pc/host.h"
#include "pc/machine.h"

namespace pc {

class NullHost : public Host {
 public:
  std::string open_display() override { return display_failure; }
  void close_display() override {}
  void take_input() override {}
  bool present(const VideoMemory&, PointerPlace) override { return true; }
  double now_ms() override { return static_cast<double>(clock_ms()); }
  bool wait(double) override { return false; }
  bool keystroke_may_come() const override { return false; }
  int read_console_char() override { return -1; }

  std::string display_failure;  // non-empty: open_display fails with it
};

}  // namespace pc
