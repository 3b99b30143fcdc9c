// A host for unit tests: the display always opens and no input ever comes.
#pragma once

#include "pc/host.h"

namespace pc {

class NullHost : public Host {
 public:
  std::string open_display() override { return display_failure; }
  void close_display() override {}
  void poll(PollKind) override {}
  void delay(unsigned) override {}
  bool wait_for_keystroke() override { return false; }
  int read_console_char() override { return -1; }

  std::string display_failure;  // non-empty: open_display fails with it
};

}  // namespace pc
