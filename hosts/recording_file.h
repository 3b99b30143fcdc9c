// A recording written to a file by a thread of its own. The recorder runs
// in the machine's thread, between the program's calls, and a write to a
// disk may take any time (a disk that is busy, asleep or far away over a
// network); so the lines go into a queue that the machine's thread only
// appends to, and this thread writes them out, one line in one write as
// they come, so that a process that is killed leaves whole lines behind.
// The machine never waits for the disk: when the queue holds more than its
// limit the disk has not kept up for a long while, and the recording stops
// there, as it does when the disk is full. A program that ends the process
// itself with exit() (no display, no memory) still has what the queue
// holds written out first.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "hosts/recorder.h"

namespace hosts {

class RecordingFile : public RecordingSink {
 public:
  // A few minutes of the busiest input there is. The writer may hold as
  // much again, taken from the queue and being written.
  static constexpr std::size_t kQueueLimitBytes = 4 << 20;

  // Opens `path` for a new recording: creates it, or empties it when it is
  // an earlier recording (its first line is the recorder's, see
  // kRecordingHeaderStart) or an empty file. Anything else is refused: a
  // file that is not a recording (a notes book given by mistake), what the
  // run reads or another of its outputs, a symbolic link, a FIFO, a device
  // or a folder (hosts/output_file.h). It is written at its name as the
  // session goes, not beside it, so that a session cut short by a crash
  // leaves under the name what it recorded. Returns null, with `why` set,
  // when it cannot.
  static std::unique_ptr<RecordingFile> open(const std::string& path, std::string& why);

  // Writes to `fd`, which it takes over, queueing up to `queue_limit_bytes`
  // waiting to be written.
  explicit RecordingFile(int fd, std::size_t queue_limit_bytes = kQueueLimitBytes);
  // Finishes first.
  ~RecordingFile() override;
  RecordingFile(const RecordingFile&) = delete;
  RecordingFile& operator=(const RecordingFile&) = delete;

  bool write_line(const std::string& line) override;
  // Waits until every line taken is written (or the file failed) and ends
  // the thread. It takes no lines after this.
  void finish();
  // Why the recording stopped early (the disk is full, or did not keep up),
  // else empty; it is said on standard error when it happens. Final after
  // finish().
  std::string failure() const;

 private:
  void write_out();
  bool write_whole_line(const std::string& line);
  void stop(const std::string& why);

  const int fd_;
  const std::size_t queue_limit_bytes_;
  std::uint64_t file_bytes_ = 0;  // the whole lines written; the writer's own

  mutable std::mutex mutex_;
  std::condition_variable lines_waiting_;
  std::deque<std::string> queue_;
  std::size_t queued_bytes_ = 0;
  bool finishing_ = false;
  bool stopped_ = false;
  std::string failure_;

  std::thread writer_;
};

}  // namespace hosts
