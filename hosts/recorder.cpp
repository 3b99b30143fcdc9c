#include "hosts/recorder.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "hosts/picture_fingerprint.h"
#include "hosts/script_format.h"
#include "pc/machine.h"
#include "pc/video_memory.h"

namespace hosts {

namespace {

// Spelled out rather than with strftime, which the page would otherwise
// carry as a JavaScript library of its own.
std::string utc_now() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[96];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d UTC", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return stamp;
}

}  // namespace

Recorder::Recorder(RecordingSink& sink, const std::string& how) : sink_(sink) {
  write_line(std::string(kRecordingHeaderStart) + how + " on " + utc_now() +
             "; play it back with: veldrin-replay FILE");
}

void Recorder::pointer_moved(int x, int y) {
  x = std::clamp(x, 0, pc::VideoMemory::kWidth - 1);
  y = std::clamp(y, 0, pc::VideoMemory::kHeight - 1);
  command("move " + std::to_string(x) + " " + std::to_string(y));
  input_came();
}

void Recorder::button_changed(pc::MouseButton button, bool down) {
  command(std::string(down ? "down " : "up ") + button_name(button));
  input_came();
}

void Recorder::key_changed(pc::ScanCode code, bool down) {
  const std::optional<std::string> name = key_name_for_scan_code(code);
  if (!name) return;
  command((down ? "press " : "release ") + *name);
  input_came();
}

void Recorder::caps_lock(bool on) {
  command(on ? "capslock on" : "capslock off");
  input_came();
}

void Recorder::screenshot(const std::string& name) { command("shot " + name); }

void Recorder::quit() {
  command("close");
  input_came();
}

void Recorder::no_display() {
  display_ = false;
  if (!any_command_) command("nodisplay");
}

void Recorder::taking_input(const pc::VideoMemory& picture, std::uint64_t pictures_shown) {
  pictures_seen_ = pictures_shown;
  if (!input_unchecked_ || pictures_shown == pictures_at_input_) return;
  if (any_check_ && pc::clock_ms() - checked_ms_ < kCheckGapMs) return;
  input_unchecked_ = false;
  const std::uint64_t fingerprint = picture_fingerprint(picture);
  if (any_check_ && fingerprint == checked_fingerprint_) return;
  command("");
  write_check(fingerprint);
}

// A millisecond past the last reading, which no program call reaches, so
// the replay compares it with the picture the program ended on.
void Recorder::finish() {
  command("");
  if (stopped_ || !display_) return;
  if (!write_line("wait 1")) return;
  ++written_ms_;
  write_check(picture_fingerprint(pc::video_memory()));
}

void Recorder::write_check(std::uint64_t fingerprint) {
  if (!write_line("check " + fingerprint_text(fingerprint))) return;
  any_check_ = true;
  checked_ms_ = written_ms_;
  checked_fingerprint_ = fingerprint;
}

// Writes the wait from the last line's clock reading to the machine's
// clock now, then the command (none for an empty text).
void Recorder::command(const std::string& text) {
  if (stopped_) return;
  const std::uint64_t now_ms = pc::clock_ms();
  while (written_ms_ < now_ms) {
    const std::uint64_t wait_ms = std::min(now_ms - written_ms_, kLongestWaitMs);
    if (!write_line("wait " + std::to_string(wait_ms))) return;
    written_ms_ += wait_ms;
  }
  if (text.empty()) return;
  if (write_line(text)) any_command_ = true;
}

bool Recorder::write_line(const std::string& line) {
  if (!stopped_ && !sink_.write_line(line + "\n")) stopped_ = true;
  return !stopped_;
}

}  // namespace hosts
