#include "hosts/screenshot.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>

#include "hosts/quoted.h"

namespace hosts {

namespace {

// What the encoder meets while it writes. libpng reports an error by
// calling back and then jumping out; it prints nothing of its own.
struct PngWriting {
  FILE* file = nullptr;
  int write_errno = 0;  // why a write failed, when one did
};

void on_png_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void on_png_warning(png_structp, png_const_charp) {}

void write_png_data(png_structp png, png_bytep data, png_size_t length) {
  PngWriting& writing = *static_cast<PngWriting*>(png_get_io_ptr(png));
  errno = 0;
  if (std::fwrite(data, 1, length, writing.file) != length) {
    writing.write_errno = errno != 0 ? errno : EIO;
    png_error(png, "write");
  }
}

void flush_png_data(png_structp png) {
  PngWriting& writing = *static_cast<PngWriting*>(png_get_io_ptr(png));
  errno = 0;
  if (std::fflush(writing.file) != 0) {
    writing.write_errno = errno != 0 ? errno : EIO;
    png_error(png, "flush");
  }
}

// Encodes the screen into an open file. libpng reports errors by longjmp,
// so nothing with a destructor may live in this function's frame.
bool encode_png(PngWriting& writing, const pc::VideoMemory& video) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &writing, on_png_error, on_png_warning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &writing, write_png_data, flush_png_data);
  png_set_IHDR(png, info, pc::VideoMemory::kWidth, pc::VideoMemory::kHeight, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[kPalette.size()];
  for (std::size_t i = 0; i < kPalette.size(); ++i) {
    colours[i] = {kPalette[i].r, kPalette[i].g, kPalette[i].b};
  }
  png_set_PLTE(png, info, colours, static_cast<int>(kPalette.size()));
  png_write_info(png, info);
  for (int y = 0; y < pc::VideoMemory::kHeight; ++y) png_write_row(png, video.row(y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// A file as the system knows it. The change time tells a file of ours from
// a later one that was given the same inode number after ours was removed.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  timespec changed{};

  explicit FileIdentity(const struct stat& status)
      : device(status.st_dev), inode(status.st_ino), changed(status.st_ctim) {}
  bool operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
  }
};

// The screenshots this process put in place, by the path it was given, so
// that a script may take the same name again: only these are replaced.
std::map<std::string, FileIdentity>& written_screenshots() {
  static std::map<std::string, FileIdentity> written;
  return written;
}

bool is_own_screenshot(const std::string& path, const struct stat& status) {
  const auto found = written_screenshots().find(path);
  return S_ISREG(status.st_mode) && found != written_screenshots().end() &&
         found->second == FileIdentity(status);
}

// Why nothing may be written at `path`, without following a link there;
// empty when nothing is there, or what `replacing` allows.
std::string reason_to_refuse(const std::string& path, Replacing replacing) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return errno == ENOENT ? "" : std::strerror(errno);
  if (is_own_screenshot(path, status)) return "";
  if (S_ISLNK(status.st_mode)) return "a symbolic link is there";
  if (S_ISDIR(status.st_mode)) return std::strerror(EISDIR);
  if (!S_ISREG(status.st_mode)) return "not a regular file";
  return replacing == Replacing::RegularFiles ? "" : "it exists already";
}

// The folder part of `path`, with its slash: "" for a name in the current
// folder.
std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Creates a new file beside `path` under a name of its own, never through
// a link. Returns its descriptor with `temporary` named, or -1 with
// `reason` set.
int create_beside(const std::string& path, std::string& temporary, std::string& reason) {
  static unsigned long created = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = folder_of(path) + ".veldrin-shot-" + std::to_string(getpid()) + "-" +
                std::to_string(++created) + ".tmp";
    const int fd = open(temporary.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  reason = std::strerror(errno);
  return -1;
}

// Gives the finished file at `temporary` the name `path`: as a new name,
// or over what `replacing` allows. Returns an empty string, or why not.
std::string put_in_place(const std::string& temporary, const std::string& path,
                         Replacing replacing) {
  if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
    return "";
  }
  // A file system that cannot rename without replacing can still link.
  if (errno == EINVAL && link(temporary.c_str(), path.c_str()) == 0) {
    unlink(temporary.c_str());
    return "";
  }
  if (errno != EEXIST) return std::strerror(errno);
  // Something took the name after it was checked: allowed, or refused.
  const std::string refusal = reason_to_refuse(path, replacing);
  if (!refusal.empty()) return refusal;
  return rename(temporary.c_str(), path.c_str()) == 0 ? "" : std::strerror(errno);
}

// Writes the PNG into the new file `fd` and closes it. Returns an empty
// string, or why not.
std::string write_png_file(int fd, const pc::VideoMemory& video) {
  PngWriting writing;
  writing.file = fdopen(fd, "wb");
  if (writing.file == nullptr) {
    const std::string reason = std::strerror(errno);
    close(fd);
    return reason;
  }
  const bool encoded = encode_png(writing, video);
  errno = 0;
  const bool closed = std::fclose(writing.file) == 0;
  const int close_errno = errno != 0 ? errno : EIO;
  if (!encoded) {
    return writing.write_errno != 0 ? std::strerror(writing.write_errno)
                                    : "the PNG encoder failed";
  }
  return closed ? "" : std::strerror(close_errno);
}

}  // namespace

std::string screenshot_refusal(const std::string& path, Replacing replacing) {
  const std::string reason = reason_to_refuse(path, replacing);
  return reason.empty() ? "" : "cannot write " + quoted(path) + ": " + reason;
}

namespace {

// Writes a new file at `path` the way every screenshot is written: beside
// it under a name of its own, then put in place; `write` fills the new
// file `fd` and closes it, answering why it could not.
std::string write_beside(const std::string& path, Replacing replacing,
                         const std::function<std::string(int fd)>& write) {
  const std::string failure = "cannot write " + quoted(path) + ": ";
  std::string reason = reason_to_refuse(path, replacing);
  if (!reason.empty()) return failure + reason;
  std::string temporary;
  const int fd = create_beside(path, temporary, reason);
  if (fd < 0) return failure + reason;
  struct stat made {};
  if (fstat(fd, &made) == 0) {
    reason = write(fd);
  } else {
    reason = std::strerror(errno);
    close(fd);
  }
  if (reason.empty()) reason = put_in_place(temporary, path, replacing);
  if (!reason.empty()) {
    unlink(temporary.c_str());
    return failure + reason;
  }
  // Its change time as it stands now that it has its name.
  struct stat placed {};
  if (lstat(path.c_str(), &placed) == 0 && placed.st_dev == made.st_dev &&
      placed.st_ino == made.st_ino) {
    written_screenshots().insert_or_assign(path, FileIdentity(placed));
  }
  return "";
}

std::string write_text(int fd, const std::string& text) {
  std::size_t written = 0;
  int write_errno = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      write_errno = n < 0 ? errno : EIO;
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  if (close(fd) != 0 && write_errno == 0) write_errno = errno;
  return write_errno == 0 ? "" : std::strerror(write_errno);
}

}  // namespace

std::string write_screenshot(const pc::VideoMemory& video, const std::string& path,
                             Replacing replacing) {
  return write_beside(path, replacing, [&](int fd) { return write_png_file(fd, video); });
}

std::string write_whole_text(const std::string& text, const std::string& path,
                             Replacing replacing) {
  return write_beside(path, replacing, [&](int fd) { return write_text(fd, text); });
}

}  // namespace hosts
