// The program's screen items (pc/screen_items.h) handed to the page, which
// puts an element over the picture for each (items.js): the screen as
// JSON, and the sentences announced since the last telling, given to the
// page when the host takes input or waits, so that a burst of changes in
// one pass goes as one; a screen stated again as it was last told (a key
// that changes nothing restates it) is not handed over again.
#pragma once

#include <string>
#include <vector>

#include "pc/screen_items.h"

namespace hosts::web {

class PageReader : public pc::ScreenReader {
 public:
  void screen_changed(const pc::Screen& screen) override;
  void announced(const char* sentence) override;
  // Tells the page what changed since the last telling, if anything.
  void tell();

 private:
  std::string screen_;  // JSON, "" when told
  std::string told_;    // the screen's JSON as last handed to the page
  std::string sentences_;  // JSON array entries, "" when told
};

}  // namespace hosts::web
