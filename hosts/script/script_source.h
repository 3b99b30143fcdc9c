// Where the runner reads its script from. A regular file is read where it
// lies: once to check it, and again as the clock runs. Standard input ("-")
// and a pipe given by name (/dev/stdin, <(...)) can be read only once, so
// what is read of them is kept in a temporary file that has no name, and
// the stream, rewound, reads that copy. The script's own limits bound the
// copy: checking stops at a bad line, a line too long or a script past its
// longest.
#pragma once

#include <istream>
#include <memory>
#include <string>

namespace hosts::script {

class CopyingBuffer;

class ScriptSource {
 public:
  ScriptSource() = default;
  ~ScriptSource();
  ScriptSource(const ScriptSource&) = delete;
  ScriptSource& operator=(const ScriptSource&) = delete;

  // Opens `argument`: a file's path, or "-" for standard input. Returns an
  // empty string, or why it cannot be read.
  std::string open(const std::string& argument);
  // The script as a stream that can be rewound once it has been read
  // through: to check it here, then taken for the run.
  std::istream& stream() { return *stream_; }
  std::unique_ptr<std::istream> take_stream() { return std::move(stream_); }
  // How messages name the script: its path made safe, or "standard input".
  const std::string& shown_name() const { return shown_name_; }
  // While it lives, a script read from a file is kept from the run's
  // outputs (hosts/output_file.h): "it is the script being replayed".
  // Why reading the script or keeping its copy failed, which leaves what
  // was read short of the script; empty when nothing failed. Asked while
  // the stream lives.
  std::string failure() const;

 private:
  std::string open_copied(int fd, bool owns_fd);

  std::unique_ptr<std::istream> stream_;
  CopyingBuffer* copying_ = nullptr;  // the stream's buffer, for a copied script
  std::string shown_name_;
  bool is_file_ = false;
};

}  // namespace hosts::script
