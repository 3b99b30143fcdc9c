#include "hosts/kept_text_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "hosts/quoted.h"

namespace hosts {

namespace {

// Opening races a calendar that replaces the file between our open and our
// lock; each round finds the newer file, so a few rounds always do.
constexpr int kOpenRounds = 16;

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool write_all(int fd, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

std::string too_large(std::size_t limit) {
  return "larger than " + std::to_string(limit >> 20) + " MiB";
}

// Reads the whole of a regular file of at most `limit` bytes from its
// start, into `text` sized once for what the file holds when it begins.
std::string read_all(int fd, std::size_t limit, std::string& text) {
  struct stat file {};
  if (fstat(fd, &file) != 0) return std::strerror(errno);
  if (static_cast<std::size_t>(file.st_size) > limit) return too_large(limit);
  text.resize(static_cast<std::size_t>(file.st_size));
  std::size_t got = 0;
  for (;;) {
    // The file may have grown since: room for more, up to a byte past the
    // limit, which says it is too large.
    if (got == text.size()) text.resize(std::min(limit + 1, got + 65536));
    const ssize_t n = pread(fd, &text[got], text.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::strerror(errno);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
    if (got > limit) return too_large(limit);
  }
  text.resize(got);
  return "";
}

// Makes a rename in `folder` last through a power loss. By then the new
// text is under the name; a file system that cannot flush a folder offers
// nothing better, so a failure here does not fail the save.
void flush_folder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

KeptTextFile::~KeptTextFile() {
  if (fd_ >= 0) close(fd_);
}

std::string KeptTextFile::open(const std::string& path) {
  name_ = quoted(path);
  for (int round = 0; round < kOpenRounds; ++round) {
    // Non-blocking, so that a FIFO is refused instead of waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return std::strerror(errno);
    struct stat opened {};
    std::string why;
    if (fstat(fd, &opened) != 0) {
      why = std::strerror(errno);
    } else if (!S_ISREG(opened.st_mode)) {
      why = "not a regular file";
    } else if (static_cast<std::size_t>(opened.st_size) > kMaxBytes) {
      why = too_large(kMaxBytes);
    } else if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      why = errno == EWOULDBLOCK ? "another calendar is using it" : std::strerror(errno);
    }
    if (!why.empty()) {
      close(fd);
      return why;
    }
    // The calendar that held the lock may have saved, and so put a new
    // file under the name, after our open: then we locked the old one.
    char resolved[PATH_MAX];
    struct stat named {};
    if (realpath(path.c_str(), resolved) == nullptr || stat(resolved, &named) != 0 ||
        !same_file(opened, named)) {
      close(fd);
      continue;
    }
    path_ = resolved;
    fd_ = fd;
    return "";
  }
  return "it keeps being replaced by another program";
}

std::string KeptTextFile::name() const { return name_; }

bool KeptTextFile::read(std::string& text, std::string& why) {
  why = read_all(fd_, kMaxBytes, text);
  return why.empty();
}

bool KeptTextFile::replace(const std::string& text, std::string& why) {
  const std::string folder = folder_of(path_);
  const std::string pattern = folder + "/." + base_of(path_) + ".XXXXXX";
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  struct stat old {};
  const bool saved = fstat(fd_, &old) == 0 && fchmod(fd, old.st_mode & 0777) == 0 &&
                     write_all(fd, text) && fsync(fd) == 0 &&
                     flock(fd, LOCK_EX | LOCK_NB) == 0 && rename(temp.data(), path_.c_str()) == 0;
  if (!saved) {
    why = std::strerror(errno);
    close(fd);
    unlink(temp.data());
    return false;
  }
  flush_folder(folder);
  close(fd_);
  fd_ = fd;
  return true;
}

}  // namespace hosts
