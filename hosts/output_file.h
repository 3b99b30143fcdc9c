// The one way the programs write a file: the notes book's saves, a
// recording, the replay's animation, screenshots. An output never goes
// over what the run reads or another of its outputs (told by the file's
// identity, device and inode, so a second name of the same file is caught
// too), never through a symbolic link, never into a FIFO, a device or a
// folder. It is written to a new file beside its name that has no name of
// its own where the system allows (else a hidden one), flushed to the disk
// and only then given the name, so that a write that fails, or a process
// that is killed, leaves the name as it was. A failure removes only that
// new file.
//
//   hosts::OutputFile out("the animation");
//   std::string why = out.create(path, hosts::Replacing::OwnOutput);
//   ... write to out.fd() ...
//   if (why.empty()) why = out.put_in_place();
//
// The recording is the one output written at its name as it goes (see
// open_in_place), so that a session cut short leaves what it recorded.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

namespace hosts {

// What a new file's hidden name holds, where it needs one (a file system
// without nameless files, or the moment before it replaces a file):
// ".NAME" + kHiddenOutputMark + a number of its own.
inline constexpr std::string_view kHiddenOutputMark = ".veldrin-new-";

// What an output may find at its name and write over, besides nothing.
enum class Replacing {
  OwnOutput,      // what this same output put there earlier in this run
  ScreenPicture,  // also a 640×480 PNG (a picture of an earlier replay)
  Animation,      // also a GIF, or an empty file
  Recording,      // also an earlier recording, or an empty file
  RegularFile,    // also any other regular file of the user's
};

// Keeps the file `file` describes, which the run reads (the script being
// replayed, the notes book), from every output of the run: writing at a
// name it has is refused "it is WHAT". A second call with the same `what`
// moves the mark to the new file (the book's saves put a new file in its
// place).
void keep_from_outputs(const struct stat& file, const std::string& what);

// Takes the mark off `what` once the run lets its file go (closes it).
void stop_keeping_from_outputs(const std::string& what);

// Why nothing may be written at `path` as the output `what`, in a few
// words ("a symbolic link is there", "it is the notes book"); empty when
// nothing is there or what `replacing` allows. Never follows a link and
// never opens anything but a regular file.
std::string output_refusal(const std::string& path, const std::string& what,
                           Replacing replacing);

// Whether `a` and `b` name the same place (the same name in the same
// folder, links to folders resolved), whether or not a file is there yet:
// for two outputs of a run that would take one name.
bool same_place(const std::string& a, const std::string& b);

// Removes what a killed writer may have left beside `path`: its hidden
// new files (above) that the user owns. Only for a caller that knows no
// other process is writing `path` (the notes book, under its lock).
void remove_hidden_copies(const std::string& path);

// Writes `text` whole to `fd`, going on after a write cut short or
// interrupted. Returns an empty string, or the system's reason.
std::string write_all(int fd, std::string_view text);

class OutputFile {
 public:
  // `what` names the output in refusals, as keep_from_outputs's does.
  explicit OutputFile(std::string what);
  // Closes the file; one that was never put in place leaves nothing.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Checks `path` and creates the new file beside it, with the
  // permissions `mode` leaves after the umask. Returns an empty string,
  // or why it cannot (the refusal, or the system's reason).
  std::string create(const std::string& path, Replacing replacing, mode_t mode = 0666);

  // For an output written at its name as it goes (the recording): checks
  // `path`, then opens what is there (emptied) or a new file at the name,
  // and keeps it from the other outputs (keep_from_outputs with `what`,
  // which its owner stops when it closes it). Nothing else is needed then:
  // it is in place already.
  std::string open_in_place(const std::string& path, Replacing replacing);

  // The open file, -1 before create or after a failure.
  int fd() const { return fd_; }

  // Flushes the new file to the disk and gives it its name, checking again
  // what is there now; on failure removes it. Returns an empty string, or
  // why not. The descriptor stays open until release() or the end.
  std::string put_in_place();

  // Hands the descriptor to the caller, who then closes it.
  int release();

 private:
  void discard();

  std::string what_;
  std::string path_;
  Replacing replacing_ = Replacing::OwnOutput;
  int fd_ = -1;
  std::string hidden_;  // the new file's own name, when it has one
  bool placed_ = false;
};

}  // namespace hosts
