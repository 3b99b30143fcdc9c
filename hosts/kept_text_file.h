// A text file on disk as the machine's kept file (pc/kept_file.h), for the
// hosts that run on a file system. The file is opened, locked and read
// before the program runs; each save replaces it whole and safely.
#pragma once

#include <cstddef>
#include <string>

#include "pc/kept_file.h"

namespace hosts {

class KeptTextFile final : public pc::KeptFile {
 public:
  // The largest file it takes.
  static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;

  KeptTextFile() = default;
  KeptTextFile(const KeptTextFile&) = delete;
  KeptTextFile& operator=(const KeptTextFile&) = delete;
  ~KeptTextFile() override;  // closes the file, which lets the lock go

  // Opens the file at `path`, creating it empty and readable by its owner
  // alone when there is none, and locks it. Returns an empty
  // string when it is ready, else a plain reason: the file cannot be
  // created or read, is not a regular file, is too large, or another
  // process holds its lock ("another calendar is using it"). Call it once.
  //
  // The lock is flock's exclusive lock on the open file, held until it is
  // closed; every save locks the new file before it takes the name, so the
  // lock stays on whatever file the name holds. A symbolic link is
  // followed once here, and saves replace the file it points to.
  std::string open(const std::string& path);

  // The path as given, quoted for a terminal.
  std::string name() const override;

  // What the file holds, read from the locked file at each call: nothing
  // keeps a copy of the text here, which the program holds once already.
  bool read(std::string& text, std::string& why) override;

  // Writes `text` to a new file beside the old one (in the same folder,
  // with the old one's permissions), flushes it to the disk, locks it,
  // renames it over the old one and flushes the folder. When any step
  // fails the new file is removed and the old one is untouched.
  bool replace(const std::string& text, std::string& why) override;

 private:
  std::string path_;  // the file saves replace, symbolic links resolved
  std::string name_;
  int fd_ = -1;  // the file the name holds, locked while it is open
};

}  // namespace hosts
