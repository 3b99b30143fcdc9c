// What a screen reader would hear during a replay: each sentence the
// program announces (pc/screen_items.h), one line each, after the
// program's clock at that moment: "1234 March 1998". The replay's clock
// makes it the same on every run, so a test can read it instead of
// pixels and two versions' transcripts of one recording can be compared.
// The file is made when the run starts (so that a name it may not take is
// refused before anything runs) and written whole when it ends, the one
// way outputs are written (hosts/output_file.h).
#pragma once

#include <string>

#include "hosts/output_file.h"
#include "pc/screen_items.h"

namespace hosts::script {

class Transcript : public pc::ScreenReader {
 public:
  static constexpr const char* kWhat = "the transcript";

  // Creates the new file for `path`. Returns an empty string, or why not.
  std::string open(const std::string& path);
  // Writes what was heard and gives the file its name. Returns an empty
  // string, or why it could not (nothing was then written there).
  std::string finish();

  void screen_changed(const pc::Screen&) override {}
  void announced(const char* sentence) override;
  const std::string& text() const { return text_; }

 private:
  OutputFile file_{kWhat};
  std::string text_;
};

}  // namespace hosts::script
