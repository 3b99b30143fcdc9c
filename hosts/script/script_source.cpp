/*
 * Opens a script so that it can be read twice. A regular file is read in place and kept from the
 * outputs until the source object goes. Standard input and anonymous pipes pass through a buffer
 * that saves each chunk in a nameless temporary file; after a rewind it serves that copy, then
 * goes on with the source. A failed read or write looks like the end of the data to the stream, so
 * failure() must be asked to tell a whole script from a short one.
 */
#include "hosts/script/script_source.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <streambuf>
#include <vector>

#include "hosts/output_file.h"
#include "hosts/quoted.h"

namespace hosts::script {

// Reads a stream of bytes once, from a descriptor, and keeps what it read in
// a file, so that the stream can be set back to any place already read:
// from there the copy is read, and past its end the source again.
class CopyingBuffer : public std::streambuf {
 public:
  CopyingBuffer(int source_fd, bool owns_source, int copy_fd)
      : source_fd_(source_fd), owns_source_(owns_source), copy_fd_(copy_fd) {}
  // Standard input is not owned and stays open. Closing the copy's descriptor also frees the file,
  // which has no name left.
  ~CopyingBuffer() override {
    if (owns_source_) ::close(source_fd_);
    ::close(copy_fd_);
  }
  CopyingBuffer(const CopyingBuffer&) = delete;
  CopyingBuffer& operator=(const CopyingBuffer&) = delete;

  const std::string& failure() const { return failure_; }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    // With 100 bytes copied and the stream set back to 0, the copy serves up to 100; there next_
    // equals copied_ and the source takes over.
    const ssize_t got = next_ < copied_ ? read_copy() : read_source();
    if (got <= 0) return traits_type::eof();
    setg(chunk_.data(), chunk_.data(), chunk_.data() + got);
    next_ += static_cast<std::uint64_t>(got);
    return traits_type::to_int_type(chunk_[0]);
  }

  pos_type seekoff(off_type offset, std::ios_base::seekdir from,
                   std::ios_base::openmode which) override {
    if (from == std::ios_base::beg) return seekpos(pos_type(offset), which);
    if (from == std::ios_base::cur && offset == 0) {
      // next_ lies at the end of the chunk, so the bytes not yet consumed are taken off: 65536
      // with 65000 unread gives 536.
      return pos_type(static_cast<off_type>(next_ - static_cast<std::uint64_t>(egptr() - gptr())));
    }
    return pos_type(off_type(-1));
  }

  pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
    const off_type at = off_type(position);
    // The place just after the copy is allowed, as the source continues there. Further on would
    // leave a gap, since the source's chunks are appended at copied_.
    if (!(which & std::ios_base::in) || at < 0 || static_cast<std::uint64_t>(at) > copied_) {
      return pos_type(off_type(-1));
    }
    next_ = static_cast<std::uint64_t>(at);
    // Empties the chunk so that the next read goes through underflow; otherwise bytes from the old
    // place would still be given.
    setg(chunk_.data(), chunk_.data(), chunk_.data());
    return position;
  }

 private:
  ssize_t read_copy() {
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(chunk_.size(), copied_ - next_));
    const ssize_t got = pread(copy_fd_, chunk_.data(), wanted, static_cast<off_t>(next_));
    if (got <= 0) fail(got < 0 ? std::strerror(errno) : "the copy is shorter than was read");
    return got;
  }

  ssize_t read_source() {
    ssize_t got;
    do {
      got = ::read(source_fd_, chunk_.data(), chunk_.size());
    } while (got < 0 && errno == EINTR);
    if (got < 0) fail(std::strerror(errno));
    // One write may store less than asked, so it repeats until the whole chunk is kept. copied_
    // grows after that, and so never counts bytes the copy lacks.
    for (ssize_t written = 0; written < got;) {
      const ssize_t now = pwrite(copy_fd_, chunk_.data() + written,
                                 static_cast<std::size_t>(got - written),
                                 static_cast<off_t>(copied_) + written);
      if (now < 0 && errno == EINTR) continue;
      if (now <= 0) {
        fail(std::string("cannot keep a copy: ") + std::strerror(now < 0 ? errno : EIO));
        return -1;
      }
      written += now;
    }
    if (got > 0) copied_ += static_cast<std::uint64_t>(got);
    return got;
  }

  void fail(const std::string& why) {
    // The first reason stays, whatever fails after it.
    if (failure_.empty()) failure_ = why;
  }

  int source_fd_;
  bool owns_source_;
  int copy_fd_;
  std::uint64_t copied_ = 0;  // bytes of the source in the copy
  std::uint64_t next_ = 0;    // where in the stream the buffer's end lies
  std::array<char, 64 * 1024> chunk_{};
  std::string failure_;
};

namespace {

constexpr const char* kWhat = "the script being replayed";

class CopiedStream : public std::istream {
 public:
  // The base is set up before the member, so it takes the raw pointer first; moving the unique_ptr
  // afterwards leaves the buffer where it is.
  explicit CopiedStream(std::unique_ptr<CopyingBuffer> buffer)
      : std::istream(buffer.get()), buffer_(std::move(buffer)) {}

 private:
  std::unique_ptr<CopyingBuffer> buffer_;
};

// A new file that no name leads to, in the folder for temporary files.
int nameless_temporary_file(std::string& reason) {
  const char* folder = std::getenv("TMPDIR");
  std::string pattern =
      std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/veldrin-replay-copy-XXXXXX";
  // mkostemp writes the chosen name over the X's, so it needs a writable array with its own
  // terminator.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    reason = std::string("cannot make a temporary copy: ") + std::strerror(errno);
    return -1;
  }
  // The open descriptor keeps the file alive without a name, so nothing stays behind however the
  // process ends.
  unlink(name.data());
  return fd;
}

// An anonymous pipe lives in the pipes' own file system; a named FIFO in
// the file system of its folder.
bool is_anonymous_pipe(const std::string& path) {
  struct statfs system {};
  return statfs(path.c_str(), &system) == 0 && system.f_type == PIPEFS_MAGIC;
}

}  // namespace

std::string ScriptSource::open(const std::string& argument) {
  if (argument == "-") {
    shown_name_ = "standard input";
    return open_copied(STDIN_FILENO, false);
  }
  shown_name_ = escaped(argument);
  struct stat status {};
  if (stat(argument.c_str(), &status) != 0) return std::strerror(errno);
  if (S_ISDIR(status.st_mode)) return std::strerror(EISDIR);
  if (S_ISFIFO(status.st_mode)) {
    // A named FIFO may never be written, and opening it would wait.
    if (!is_anonymous_pipe(argument)) return "a named FIFO (give it as standard input, with -)";
    const int fd = ::open(argument.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    return open_copied(fd, true);
  }
  // A device would block or never end.
  if (!S_ISREG(status.st_mode)) return "not a regular file or a pipe";
  auto file = std::make_unique<std::ifstream>(argument, std::ios::binary);
  if (!*file) return std::strerror(errno);
  stream_ = std::move(file);
  is_file_ = true;
  keep_from_outputs(status, kWhat);
  return "";
}

ScriptSource::~ScriptSource() {
  // Undoes the keeping that open() began, under the same description; a copied script never began
  // it.
  if (is_file_) stop_keeping_from_outputs(kWhat);
}

std::string ScriptSource::open_copied(int fd, bool owns_fd) {
  std::string reason;
  const int copy_fd = nameless_temporary_file(reason);
  if (copy_fd < 0) {
    // No buffer owns the descriptor yet, so it has to be closed here.
    if (owns_fd) ::close(fd);
    return reason;
  }
  auto buffer = std::make_unique<CopyingBuffer>(fd, owns_fd, copy_fd);
  // The stream owns the buffer, even after take_stream hands it on, so this pointer holds only as
  // long as the stream does.
  copying_ = buffer.get();
  stream_ = std::make_unique<CopiedStream>(std::move(buffer));
  return "";
}

std::string ScriptSource::failure() const {
  return copying_ != nullptr ? copying_->failure() : "";
}

}  // namespace hosts::script
