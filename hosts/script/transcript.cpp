#include "hosts/script/transcript.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pc/machine.h"

namespace hosts::script {

std::string Transcript::open(const std::string& path) {
  return file_.create(path, Replacing::RegularFile, 0666);
}

std::string Transcript::finish() {
  std::size_t written = 0;
  while (written < text_.size()) {
    const ssize_t n = ::write(file_.fd(), text_.data() + written, text_.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? std::strerror(errno) : std::strerror(EIO);
    written += static_cast<std::size_t>(n);
  }
  return file_.put_in_place();
}

void Transcript::announced(const char* sentence) {
  text_ += std::to_string(pc::clock_ms());
  text_ += ' ';
  text_ += sentence;
  text_ += '\n';
}

}  // namespace hosts::script
