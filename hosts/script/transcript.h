// What a screen reader would hear during a replay: each sentence the
// program announces (pc/screen_items.h), one line each, after the
// program's clock at that moment: "1234 March 1998". The replay's clock
// makes it the same on every run, so a test can read it instead of
// pixels and two versions' transcripts of one recording can be compared.
#pragma once

#include <string>

#include "pc/screen_items.h"

namespace hosts::script {

class Transcript : public pc::ScreenReader {
 public:
  void screen_changed(const pc::Screen&) override {}
  void announced(const char* sentence) override;
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace hosts::script
