#include "hosts/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "hosts/recorder.h"

namespace hosts {

namespace {

// A file as the system knows it. For an output of this run the change time
// also tells it from a later file given the same inode number once it was
// removed, or from the same file changed by someone else since.
struct Identity {
  dev_t device = 0;
  ino_t inode = 0;
  timespec changed{};

  explicit Identity(const struct stat& status)
      : device(status.st_dev), inode(status.st_ino), changed(status.st_ctim) {}
  bool same_file(const struct stat& status) const {
    return device == status.st_dev && inode == status.st_ino;
  }
  bool unchanged(const struct stat& status) const {
    return same_file(status) && changed.tv_sec == status.st_ctim.tv_sec &&
           changed.tv_nsec == status.st_ctim.tv_nsec;
  }
};

// What the run reads, and outputs it holds open: by what they are. They
// stay open while marked, so no other file can take their inode.
std::map<std::string, Identity>& kept_files() {
  static std::map<std::string, Identity> kept;
  return kept;
}

struct Written {
  std::string what;
  Identity identity;
};

// The outputs this run put in place, by the path they were given.
std::map<std::string, Written>& written_outputs() {
  static std::map<std::string, Written> written;
  return written;
}

// The first `size` bytes of the regular file at `path`, opened without
// following a link and without waiting; fewer when it is shorter.
std::string first_bytes(const std::string& path, std::size_t size) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return "";
  std::string bytes(size, '\0');
  struct stat status {};
  ssize_t got = -1;
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) got = pread(fd, bytes.data(), size, 0);
  close(fd);
  bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return bytes;
}

bool begins_with(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

// A PNG whose header says 640×480: a screenshot of the program.
bool is_screen_picture(const std::string& path) {
  const std::string bytes = first_bytes(path, 24);
  const std::string signature = "\x89PNG\r\n\x1a\n";
  if (bytes.size() < 24 || !begins_with(bytes, signature) || bytes.compare(12, 4, "IHDR") != 0) {
    return false;
  }
  const auto big_endian = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
  };
  return big_endian(16) == 640 && big_endian(20) == 480;
}

// Why an output may not go over the regular file at `path`, described by
// `status`, that is not one the run holds.
std::string refusal_of_regular_file(const std::string& path, const struct stat& status,
                                    Replacing replacing) {
  const bool empty = status.st_size == 0;
  switch (replacing) {
    case Replacing::OwnOutput:
      break;
    case Replacing::ScreenPicture:
      if (is_screen_picture(path)) return "";
      break;
    case Replacing::Animation:
      if (empty || begins_with(first_bytes(path, 6), "GIF8")) return "";
      return "it is not an animation, so it is left as it is";
    case Replacing::Recording:
      if (empty || begins_with(first_bytes(path, kRecordingHeaderStart.size()),
                               std::string(kRecordingHeaderStart))) {
        return "";
      }
      return "it is not a recording, so it is left as it is";
    case Replacing::RegularFile:
      return "";
  }
  return "it exists already";
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A hidden name beside `path` that no file has yet, for a new file.
std::string hidden_name(const std::string& path) {
  static unsigned long made = 0;
  return folder_of(path) + "/." + base_of(path) + std::string(kHiddenOutputMark) +
         std::to_string(getpid()) + "-" + std::to_string(++made);
}

constexpr const char* kOwnFiles = "/proc/self/fd/";

// Gives the nameless file `fd` the name `name`, which no file may have,
// through its path in /proc (the call without a path is not everyone's).
// Returns 0, or the system's error.
int link_nameless(int fd, const std::string& name) {
  const std::string self = kOwnFiles + std::to_string(fd);
  return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

// Makes a rename in `folder` last through a power loss. By then the new
// file has its name; a file system that cannot flush a folder offers
// nothing better, so a failure here fails nothing.
void flush_folder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

void keep_from_outputs(const struct stat& file, const std::string& what) {
  kept_files().insert_or_assign(what, Identity(file));
}

void stop_keeping_from_outputs(const std::string& what) { kept_files().erase(what); }

std::string output_refusal(const std::string& path, const std::string& what,
                           Replacing replacing) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return errno == ENOENT ? "" : std::strerror(errno);
  if (S_ISLNK(status.st_mode)) return "a symbolic link is there";
  if (S_ISDIR(status.st_mode)) return std::strerror(EISDIR);
  if (!S_ISREG(status.st_mode)) return "not a regular file";
  for (const auto& [kept_what, identity] : kept_files()) {
    if (identity.same_file(status)) return kept_what == what ? "" : "it is " + kept_what;
  }
  const auto written = written_outputs().find(path);
  if (written != written_outputs().end() && written->second.identity.unchanged(status) &&
      written->second.what == what) {
    return "";
  }
  for (const auto& [written_path, output] : written_outputs()) {
    if (output.identity.unchanged(status)) return "it is " + output.what;
  }
  return refusal_of_regular_file(path, status, replacing);
}

bool same_place(const std::string& a, const std::string& b) {
  const auto place = [](const std::string& path) {
    char folder[PATH_MAX];
    if (realpath(folder_of(path).c_str(), folder) == nullptr) return path;
    return std::string(folder) + "/" + base_of(path);
  };
  return place(a) == place(b);
}

void remove_hidden_copies(const std::string& path) {
  const std::string folder = folder_of(path);
  const std::string start = "." + base_of(path) + std::string(kHiddenOutputMark);
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (!begins_with(name, start)) continue;
    const std::string copy = folder + "/" + name;
    struct stat status {};
    if (lstat(copy.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_uid == geteuid()) {
      unlink(copy.c_str());
    }
  }
  closedir(listing);
}

OutputFile::OutputFile(std::string what) : what_(std::move(what)) {}

OutputFile::~OutputFile() {
  if (placed_) {
    if (fd_ >= 0) close(fd_);
  } else {
    discard();
  }
}

std::string OutputFile::create(const std::string& path, Replacing replacing, mode_t mode) {
  path_ = path;
  replacing_ = replacing;
  const std::string refusal = output_refusal(path, what_, replacing);
  if (!refusal.empty()) return refusal;
  fd_ = open(folder_of(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd_ >= 0 && access(kOwnFiles, F_OK) == 0) return "";
  if (fd_ >= 0) close(fd_);
  // A file system without nameless files, or no /proc to name one through:
  // a hidden name, never a link.
  for (int attempt = 0; attempt < 100; ++attempt) {
    hidden_ = hidden_name(path);
    fd_ = open(hidden_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
               mode);
    if (fd_ >= 0) return "";
    if (errno != EEXIST) break;
  }
  const std::string why = std::strerror(errno);
  hidden_.clear();
  return why;
}

std::string OutputFile::open_in_place(const std::string& path, Replacing replacing) {
  path_ = path;
  replacing_ = replacing;
  const std::string refusal = output_refusal(path, what_, replacing);
  if (!refusal.empty()) return refusal;
  struct stat before {};
  const bool existed = lstat(path.c_str(), &before) == 0;
  const int flags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const int fd = open(path.c_str(), existed ? flags : flags | O_CREAT | O_EXCL, 0666);
  if (fd < 0) return std::strerror(errno);
  struct stat opened {};
  std::string why;
  if (fstat(fd, &opened) != 0) {
    why = std::strerror(errno);
  } else if (!S_ISREG(opened.st_mode)) {
    why = "not a regular file";
  } else if (existed && !Identity(before).same_file(opened)) {
    why = "it was replaced while it was being opened";
  } else if (ftruncate(fd, 0) != 0) {
    why = std::strerror(errno);
  }
  if (!why.empty()) {
    close(fd);
    return why;
  }
  fd_ = fd;
  placed_ = true;
  keep_from_outputs(opened, what_);
  return "";
}

std::string OutputFile::put_in_place() {
  if (fd_ < 0) return std::strerror(EBADF);
  std::string why;
  if (fsync(fd_) != 0) why = std::strerror(errno);
  // A new name is taken without replacing anything; a name that is taken
  // is checked again, then replaced in one rename.
  if (why.empty() && hidden_.empty()) {
    int error = link_nameless(fd_, path_);
    if (error == EEXIST) {
      why = output_refusal(path_, what_, replacing_);
      for (int attempt = 0; why.empty() && attempt < 100; ++attempt) {
        hidden_ = hidden_name(path_);
        error = link_nameless(fd_, hidden_);
        if (error != EEXIST) break;
      }
      if (why.empty() && error != 0) why = std::strerror(error);
      if (why.empty() && rename(hidden_.c_str(), path_.c_str()) != 0) why = std::strerror(errno);
    } else if (error != 0) {
      why = std::strerror(error);
    }
  } else if (why.empty()) {
    // EINVAL: a file system that cannot rename without replacing.
    if (renameat2(AT_FDCWD, hidden_.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE) != 0) {
      if (errno != EEXIST && errno != EINVAL) {
        why = std::strerror(errno);
      } else {
        why = output_refusal(path_, what_, replacing_);
        if (why.empty() && rename(hidden_.c_str(), path_.c_str()) != 0) why = std::strerror(errno);
      }
    }
  }
  if (!why.empty()) {
    discard();
    return why;
  }
  placed_ = true;
  flush_folder(folder_of(path_));
  struct stat placed {};
  if (fstat(fd_, &placed) == 0) {
    written_outputs().insert_or_assign(path_, Written{what_, Identity(placed)});
  }
  return "";
}

std::string write_all(int fd, std::string_view text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::strerror(n < 0 ? errno : EIO);
    written += static_cast<std::size_t>(n);
  }
  return "";
}

int OutputFile::release() { return std::exchange(fd_, -1); }

void OutputFile::discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!hidden_.empty()) unlink(hidden_.c_str());
  hidden_.clear();
}

}  // namespace hosts
