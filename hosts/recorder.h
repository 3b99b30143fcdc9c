// A session written as a replay script as it goes: an observer of the
// machine's input (pc/input.h) that writes every input, stamped with the
// program's clock at which the machine took it, the waits between them as
// `wait` lines. Replayed by veldrin-replay, the program sees the same input
// at the same readings of its clock, and so draws and prints the same,
// whichever host the session ran in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pc/bios_keyboard.h"
#include "pc/input.h"
#include "pc/mouse_driver.h"

namespace hosts {

// Where a recording's lines go: each a whole line, newline included, in
// order. A sink keeps what it has written ending in a whole line whatever
// happens, and says (on standard error, and in its failure) why it
// stopped when its medium fails. A host chooses one it can afford: a file
// written by a thread of its own (hosts/recording_file.h) in the window, a
// sink without threads in the page.
class RecordingSink {
 public:
  virtual ~RecordingSink() = default;
  // Takes one line. False when the sink has stopped taking lines; it then
  // takes none ever again.
  virtual bool write_line(const std::string& line) = 0;
};

// How every recording's first line begins: what tells a recording from
// another file, which a new recording does not replace.
inline constexpr std::string_view kRecordingHeaderStart = "# recorded by veldrin";

class Recorder : public pc::InputObserver {
 public:
  // Writes the comment line that says what made the recording and when.
  explicit Recorder(RecordingSink& sink);
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // False once the sink stopped taking lines.
  bool recording() const { return !stopped_; }

  void pointer_moved(int x, int y) override;
  void button_changed(pc::MouseButton button, bool down) override;
  void key_changed(pc::ScanCode code, bool down) override;
  void caps_lock(bool on) override;
  // The host saved a screenshot under this name (the window in the
  // current folder, the page as a download), which a replay's `shot`
  // names again.
  void screenshot(const std::string& name);
  // The user asked to quit.
  void quit() override;
  // The display could not be opened; only as the first command.
  void no_display() override;
  // The program ended: the wait up to the clock at its end, so that the
  // replay's script lasts as long as the program ran.
  void finish();

 private:
  void command(const std::string& text);
  bool write_line(const std::string& line);

  RecordingSink& sink_;
  bool stopped_ = false;
  std::uint64_t written_ms_ = 0;  // the clock as far as the file says
  bool any_command_ = false;
};

}  // namespace hosts
