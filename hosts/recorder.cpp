#include "hosts/recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "hosts/script_format.h"
#include "pc/machine.h"
#include "pc/video_memory.h"

namespace hosts {

namespace {

std::string utc_now() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return stamp;
}

}  // namespace

Recorder::~Recorder() {
  if (fd_ >= 0) ::close(fd_);
}

std::string Recorder::open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return std::strerror(errno);
  fd_ = fd;
  if (!write_line("# recorded by veldrin --record on " + utc_now() +
                  "; play it back with: veldrin-replay FILE")) {
    return failure_;
  }
  return "";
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
  if (fd_ < 0) return;
  const std::uint64_t now_ms = pc::clock_ms();
  while (written_ms_ < now_ms) {
    const std::uint64_t wait_ms = std::min(now_ms - written_ms_, kLongestWaitMs);
    if (!write_line("wait " + std::to_string(wait_ms))) return;
    written_ms_ += wait_ms;
  }
  if (text.empty()) return;
  if (write_line(text)) any_command_ = true;
}

// One line in one write, so that a process that is killed leaves whole
// lines behind; a write that the disk cuts short is taken back, and the
// recording stops with the file ending in a whole line.
bool Recorder::write_line(const std::string& line) {
  const std::string bytes = line + "\n";
  for (;;) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written == static_cast<ssize_t>(bytes.size())) {
      file_bytes_ += bytes.size();
      return true;
    }
    if (written < 0 && errno == EINTR) continue;
    failure_ = written < 0 ? std::strerror(errno) : "the disk took only part of a line";
    if (ftruncate(fd_, static_cast<off_t>(file_bytes_)) != 0) {
      failure_ += std::string("; the last line may be cut off: ") + std::strerror(errno);
    }
    std::fprintf(stderr, "veldrin: the recording stopped here: %s\n", failure_.c_str());
    ::close(fd_);
    fd_ = -1;
    return false;
  }
}

}  // namespace hosts
