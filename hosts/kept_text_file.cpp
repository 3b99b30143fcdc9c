#include "hosts/kept_text_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "hosts/notes_book.h"
#include "hosts/output_file.h"
#include "hosts/quoted.h"

namespace hosts {

namespace {

// Opening races a calendar that replaces the file between our open and our
// lock; each round finds the newer file, so a few rounds always do.
constexpr int kOpenRounds = 16;

constexpr const char* kWhat = "the notes book";

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Reads the whole of a regular file that is not too large for a book,
// from its start, into `text` sized once for what the file holds when it
// begins.
std::string read_all(int fd, std::string& text) {
  struct stat file {};
  if (fstat(fd, &file) != 0) return std::strerror(errno);
  std::string fault = notes_book_size_fault(static_cast<std::uint64_t>(file.st_size));
  if (!fault.empty()) return fault;
  text.resize(static_cast<std::size_t>(file.st_size));
  std::size_t got = 0;
  for (;;) {
    // The file may have grown since: room for more.
    if (got == text.size()) text.resize(got + 65536);
    const ssize_t n = pread(fd, &text[got], text.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::strerror(errno);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
    fault = notes_book_size_fault(got);
    if (!fault.empty()) return fault;
  }
  text.resize(got);
  return "";
}

}  // namespace

KeptTextFile::~KeptTextFile() {
  if (fd_ < 0) return;
  stop_keeping_from_outputs(kWhat);
  // Still under the lock, so no other calendar has taken the file: removed
  // only while the name holds it and it is still empty.
  struct stat held {};
  struct stat named {};
  if (created_ && !read_ && fstat(fd_, &held) == 0 && held.st_size == 0 &&
      lstat(path_.c_str(), &named) == 0 && same_file(held, named)) {
    unlink(path_.c_str());
  }
  close(fd_);
}

std::string KeptTextFile::open(const std::string& path) {
  name_ = quoted(path);
  for (int round = 0; round < kOpenRounds; ++round) {
    // Non-blocking, so that a FIFO is refused instead of waited on.
    constexpr int kReading = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(path.c_str(), kReading);
    bool created = false;
    if (fd < 0 && errno == ENOENT) {
      fd = ::open(path.c_str(), kReading | O_CREAT | O_EXCL, 0600);
      created = fd >= 0;
      // A symbolic link to no file yet: made through the link, as any
      // other open would, but not known as ours to remove.
      if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), kReading | O_CREAT, 0600);
    }
    if (fd < 0) return std::strerror(errno);
    struct stat opened {};
    std::string why;
    if (fstat(fd, &opened) != 0) {
      why = std::strerror(errno);
    } else if (S_ISDIR(opened.st_mode)) {
      why = std::strerror(EISDIR);
    } else if (!S_ISREG(opened.st_mode)) {
      why = "not a regular file";
    } else if (!notes_book_size_fault(static_cast<std::uint64_t>(opened.st_size)).empty()) {
      why = notes_book_size_fault(static_cast<std::uint64_t>(opened.st_size));
    } else if (opened.st_uid != geteuid()) {
      why = "it belongs to another user, and saving would make it yours";
    } else if ((opened.st_mode & S_IWUSR) == 0) {
      why = "it is read-only (chmod u+w lets the calendar save in it)";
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
    created_ = created;
    keep_from_outputs(opened, kWhat);
    // Under the lock no other calendar is saving: a new book beside it is
    // what a save that was killed left.
    remove_hidden_copies(path_);
    return "";
  }
  return "it keeps being replaced by another program";
}

std::string KeptTextFile::name() const { return name_; }

// A save leaves fd_ open for writing only, so the text is read through a
// file of its own, which must be the locked one.
bool KeptTextFile::read(std::string& text, std::string& why) {
  read_ = true;
  const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  struct stat reading {};
  struct stat locked {};
  if (fstat(fd, &reading) != 0 || fstat(fd_, &locked) != 0) {
    why = std::strerror(errno);
  } else if (!same_file(reading, locked)) {
    why = "it was replaced by another program";
  } else {
    why = read_all(fd, text);
  }
  close(fd);
  return why.empty();
}

bool KeptTextFile::replace(const std::string& text, std::string& why) {
  OutputFile book(kWhat);
  struct stat old {};
  why = book.create(path_, Replacing::OwnOutput, 0600);
  if (why.empty() && (fstat(fd_, &old) != 0 || fchmod(book.fd(), old.st_mode & 0777) != 0)) {
    why = std::strerror(errno);
  }
  if (why.empty()) why = write_all(book.fd(), text);
  if (why.empty() && flock(book.fd(), LOCK_EX | LOCK_NB) != 0) why = std::strerror(errno);
  if (why.empty()) why = book.put_in_place();
  struct stat saved {};
  if (!why.empty() || fstat(book.fd(), &saved) != 0) return false;
  close(fd_);
  fd_ = book.release();
  keep_from_outputs(saved, kWhat);
  return true;
}

}  // namespace hosts
