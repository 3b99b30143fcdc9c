// A session written as a replay script as it goes: an observer of the
// machine's input (pc/input.h) that writes every input, stamped with the
// program's clock at which the machine took it, the waits between them as
// `wait` lines. Replayed by veldrin-replay, the program sees the same input
// at the same readings of its clock, and so draws and prints the same,
// whichever host the session ran in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pc/bios_keyboard.h"
#include "pc/input.h"
#include "pc/mouse_driver.h"

namespace hosts {

// Where a recording's lines go: a file natively (Recorder::open), the
// page's memory in the browser.
class RecordingSink {
 public:
  virtual ~RecordingSink() = default;
  // Keeps `line`, which ends with its line end, whole or not at all.
  // Returns an empty string, or why it could not; the recorder then stops
  // and gives it no more.
  virtual std::string write_line(const std::string& line) = 0;
};

class Recorder : public pc::InputObserver {
 public:
  Recorder() = default;
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Starts recording into `sink` with the comment line that says what made
  // it and when. Returns an empty string, or why it cannot.
  std::string start(std::unique_ptr<RecordingSink> sink);
  // Starts recording into the file `path`, created or emptied (native
  // hosts only: recorder_file.cpp).
  std::string open(const std::string& path);
  bool recording() const { return sink_ != nullptr; }

  void pointer_moved(int x, int y) override;
  void button_changed(pc::MouseButton button, bool down) override;
  void key_changed(pc::ScanCode code, bool down) override;
  void caps_lock(bool on) override;
  // The window saved a screenshot under this name, in the current folder.
  void screenshot(const std::string& name);
  // The user asked to quit.
  void quit() override;
  // The display could not be opened; only as the first command.
  void no_display() override;
  // The program ended: the wait up to the clock at its end, so that the
  // replay's script lasts as long as the program ran.
  void finish();

  // Why the recording stopped early (the disk is full), else empty; it is
  // said on standard error when it happens.
  const std::string& failure() const { return failure_; }

 private:
  void command(const std::string& text);
  bool write_line(const std::string& line);

  std::unique_ptr<RecordingSink> sink_;
  std::uint64_t written_ms_ = 0;  // the clock as far as the recording says
  bool any_command_ = false;
  std::string failure_;
};

}  // namespace hosts
