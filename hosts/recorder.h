// A session written as a replay script as it goes: an observer of the
// machine's input (pc/input.h) that writes every input, stamped with the
// program's clock at which the machine took it, the waits between them as
// `wait` lines. Replayed by veldrin-replay, the program sees the same input
// at the same readings of its clock, and so draws and prints the same,
// whichever host the session ran in.
//
// So that a replay can tell where it went another way, the recording
// checks itself: a `check` line with the picture's fingerprint
// (hosts/picture_fingerprint.h) where the machine takes input after input
// came and a picture was shown since, at most one every kCheckGapMs of the
// clock and only when the picture is not the one last checked; and one
// more at the end, a millisecond past the program's last reading, where
// the replay compares it with the picture the program ended on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pc/video_memory.h"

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
  // At most four checks a second of the clock.
  static constexpr std::uint64_t kCheckGapMs = 250;

  // Writes the comment line that says what made the recording and when:
  // kRecordingHeaderStart, then `how` (" --record" for the window's
  // command line, " in a browser page" for the page).
  explicit Recorder(RecordingSink& sink, const std::string& how = " --record");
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
  void taking_input(const pc::VideoMemory& picture, std::uint64_t pictures_shown) override;
  // The program ended: the wait up to the clock at its end, so that the
  // replay's script lasts as long as the program ran, and the check of
  // the picture it ended on.
  void finish();

 private:
  void command(const std::string& text);
  bool write_line(const std::string& line);
  // An input came at the reading last seen: the pictures shown after it
  // are the program's answer.
  void input_came() {
    if (input_unchecked_) return;
    input_unchecked_ = true;
    pictures_at_input_ = pictures_seen_;
  }
  void write_check(std::uint64_t fingerprint);

  RecordingSink& sink_;
  bool stopped_ = false;
  std::uint64_t written_ms_ = 0;  // the clock as far as the file says
  bool any_command_ = false;
  // For the checks: whether input came since the last, the pictures shown
  // by the last reading and by the one the input came at, the clock and
  // the fingerprint of the last check.
  bool input_unchecked_ = false;
  std::uint64_t pictures_seen_ = 0;
  std::uint64_t pictures_at_input_ = 0;
  std::uint64_t checked_ms_ = 0;
  std::uint64_t checked_fingerprint_ = 0;
  bool any_check_ = false;
  bool display_ = true;
};

}  // namespace hosts
