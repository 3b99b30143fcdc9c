// The recording as a file, for the native hosts.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "hosts/recorder.h"

namespace hosts {

namespace {

// One line in one write, so that a process that is killed leaves whole
// lines behind; a write that the disk cuts short is taken back, so the
// file ends with a whole line.
class RecordingFile : public RecordingSink {
 public:
  explicit RecordingFile(int fd) : fd_(fd) {}
  ~RecordingFile() override { ::close(fd_); }
  RecordingFile(const RecordingFile&) = delete;
  RecordingFile& operator=(const RecordingFile&) = delete;

  std::string write_line(const std::string& line) override {
    for (;;) {
      const ssize_t written = ::write(fd_, line.data(), line.size());
      if (written == static_cast<ssize_t>(line.size())) {
        file_bytes_ += line.size();
        return "";
      }
      if (written < 0 && errno == EINTR) continue;
      std::string failure = written < 0 ? std::strerror(errno) : "the disk took only part of a line";
      if (ftruncate(fd_, static_cast<off_t>(file_bytes_)) != 0) {
        failure += std::string("; the last line may be cut off: ") + std::strerror(errno);
      }
      return failure;
    }
  }

 private:
  int fd_;
  std::uint64_t file_bytes_ = 0;  // the length of the whole lines written
};

}  // namespace

std::string Recorder::open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return std::strerror(errno);
  return start(std::make_unique<RecordingFile>(fd));
}

}  // namespace hosts
