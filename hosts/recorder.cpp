#include "hosts/recorder.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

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

Recorder::Recorder(RecordingSink& sink) : sink_(sink) {
  write_line(std::string(kRecordingHeaderStart) + " --record on " + utc_now() +
             "; play it back with: veldrin-replay FILE");
}

void Recorder::pointer_moved(int x, int y) {
  x = std::clamp(x, 0, pc::VideoMemory::kWidth - 1);
  y = std::clamp(y, 0, pc::VideoMemory::kHeight - 1);
  command("move " + std::to_string(x) + " " + std::to_string(y));
}

void Recorder::button_changed(pc::MouseButton button, bool down) {
  command(std::string(down ? "down " : "up ") + button_name(button));
}

void Recorder::key_changed(pc::ScanCode code, bool down) {
  const std::optional<std::string> name = key_name_for_scan_code(code);
  if (!name) return;
  command((down ? "press " : "release ") + *name);
}

void Recorder::caps_lock(bool on) { command(on ? "capslock on" : "capslock off"); }

void Recorder::screenshot(const std::string& name) { command("shot " + name); }

void Recorder::quit() { command("close"); }

void Recorder::no_display() {
  if (!any_command_) command("nodisplay");
}

void Recorder::finish() { command(""); }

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
