// A text file on disk as the machine's kept file (pc/kept_file.h), for the
// hosts that run on a file system. The file is opened and locked before
// the program runs and read when the program asks; each save replaces it
// whole and safely.
#pragma once

#include <string>

#include "pc/kept_file.h"

namespace hosts {

class KeptTextFile final : public pc::KeptFile {
 public:
  KeptTextFile() = default;
  KeptTextFile(const KeptTextFile&) = delete;
  KeptTextFile& operator=(const KeptTextFile&) = delete;
  // Closes the file, which lets the lock go. A file that open() created
  // and the program never read is removed first: a run refused before the
  // program started leaves no empty book behind.
  ~KeptTextFile() override;

  // Opens the file at `path`, creating it empty and readable by its owner
  // alone when there is none, and locks it. Returns an empty
  // string when it is ready, else a plain reason: the file cannot be
  // created or opened, is not a regular file, is too large
  // (hosts/notes_book.h), is another user's or read-only (a save would
  // replace it), or another process holds its lock ("another calendar is
  // using it"). Call it once. Under the lock it removes the new books a
  // save that was killed left beside it. No output of the run may go over
  // it (hosts/output_file.h).
  //
  // The lock is flock's exclusive lock on the open file, held until it is
  // closed; every save locks the new file before it takes the name, so the
  // lock stays on whatever file the name holds. A symbolic link is
  // followed once here, and saves replace the file it points to.
  std::string open(const std::string& path);

  // The path as given, quoted for a terminal.
  std::string name() const override;

  // What the file holds, read from the locked file at each call (false,
  // with `why`, when the name no longer holds it): nothing keeps a copy of
  // the text here, which the program holds once already.
  bool read(std::string& text, std::string& why) override;

  // Writes `text` the one way outputs are written (hosts/output_file.h): a
  // new file beside the old one with the old one's permissions, flushed to
  // the disk, locked, then put in the old one's place. When any step
  // fails the new file is gone and the old one is untouched.
  bool replace(const std::string& text, std::string& why) override;

 private:
  std::string path_;  // the file saves replace, symbolic links resolved
  std::string name_;
  int fd_ = -1;  // the file the name holds, locked while it is open
  bool created_ = false;  // open() made the file
  bool read_ = false;     // the program has read it, so it was the run's book
};

}  // namespace hosts
