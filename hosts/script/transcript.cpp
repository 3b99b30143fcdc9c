/*
 * Gathers announced sentences in memory, each after the clock's milliseconds, until finish()
 * writes them all.
 */
#include "hosts/script/transcript.h"

#include "pc/machine.h"

namespace hosts::script {

std::string Transcript::open(const std::string& path) {
  return file_.create(path, Replacing::RegularFile, 0666);
}

std::string Transcript::finish() {
  const std::string why = write_all(file_.fd(), text_);
  // The file takes its name only after a complete write.
  return why.empty() ? file_.put_in_place() : why;
}

void Transcript::announced(const char* sentence) {
  text_ += std::to_string(pc::clock_ms());
  text_ += ' ';
  text_ += sentence;
  text_ += '\n';
}

}  // namespace hosts::script
