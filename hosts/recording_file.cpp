#include "hosts/recording_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "hosts/output_file.h"

namespace hosts {

namespace {

constexpr const char* kWhat = "the recording";

void say_stopped(const std::string& why) {
  std::fprintf(stderr, "veldrin: the recording stopped here: %s\n", why.c_str());
}

// The files that are open, finished when the process ends with exit()
// while they are (their owners' destructors do not run then).
std::vector<RecordingFile*>& open_files() {
  static std::vector<RecordingFile*> files;
  return files;
}

void finish_open_files() {
  for (RecordingFile* file : open_files()) file->finish();
}

}  // namespace

std::unique_ptr<RecordingFile> RecordingFile::open(const std::string& path, std::string& why) {
  OutputFile file(kWhat);
  why = file.open_in_place(path, Replacing::Recording);
  if (!why.empty()) return nullptr;
  return std::make_unique<RecordingFile>(file.release());
}

RecordingFile::RecordingFile(int fd, std::size_t queue_limit_bytes)
    : fd_(fd), queue_limit_bytes_(queue_limit_bytes) {
  // The list exists before the handler is registered, so that it is
  // destroyed only after the handler ran.
  open_files().push_back(this);
  static const bool finished_at_exit = std::atexit(finish_open_files) == 0;
  static_cast<void>(finished_at_exit);
  writer_ = std::thread([this] { write_out(); });
}

RecordingFile::~RecordingFile() {
  std::vector<RecordingFile*>& files = open_files();
  files.erase(std::remove(files.begin(), files.end(), this), files.end());
  finish();
  stop_keeping_from_outputs(kWhat);
  ::close(fd_);
}

bool RecordingFile::write_line(const std::string& line) {
  std::string why;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (stopped_ || finishing_) return false;
    if (queued_bytes_ + line.size() <= queue_limit_bytes_) {
      queued_bytes_ += line.size();
      queue_.push_back(line);
      // The writer sleeps only on an empty queue.
      const bool wake_writer = queue_.size() == 1;
      lock.unlock();
      if (wake_writer) lines_waiting_.notify_one();
      return true;
    }
    // What waits is still written: the file ends with the last whole line
    // taken.
    why = "the disk did not keep up (" + std::to_string(queued_bytes_) +
          " bytes were waiting to be written)";
    stopped_ = true;
    failure_ = why;
  }
  say_stopped(why);
  return false;
}

void RecordingFile::finish() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    finishing_ = true;
  }
  lines_waiting_.notify_one();
  if (writer_.joinable()) writer_.join();
}

std::string RecordingFile::failure() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return failure_;
}

// Takes all the lines that wait at once, so that the machine's thread
// finds the queue free whenever it comes.
void RecordingFile::write_out() {
  std::deque<std::string> lines;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      lines_waiting_.wait(lock, [this] { return !queue_.empty() || finishing_; });
      if (queue_.empty()) return;
      lines.swap(queue_);
      queued_bytes_ = 0;
    }
    for (const std::string& line : lines) {
      if (!write_whole_line(line)) return;
    }
    lines.clear();
  }
}

// One line in one write; a write that the disk cuts short is taken back,
// and the recording stops with the file ending in a whole line.
bool RecordingFile::write_whole_line(const std::string& line) {
  for (;;) {
    const ssize_t written = ::write(fd_, line.data(), line.size());
    if (written == static_cast<ssize_t>(line.size())) {
      file_bytes_ += line.size();
      return true;
    }
    if (written < 0 && errno == EINTR) continue;
    std::string why = written < 0 ? std::strerror(errno) : "the disk took only part of a line";
    if (written > 0 && ftruncate(fd_, static_cast<off_t>(file_bytes_)) != 0) {
      why += std::string("; the last line may be cut off: ") + std::strerror(errno);
    }
    stop(why);
    return false;
  }
}

// The file failed: nothing more is taken or written.
void RecordingFile::stop(const std::string& why) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (stopped_) return;  // already said, when the disk did not keep up
    stopped_ = true;
    failure_ = why;
    queue_.clear();
    queued_bytes_ = 0;
  }
  say_stopped(why);
}

}  // namespace hosts
