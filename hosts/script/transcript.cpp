#include "hosts/script/transcript.h"

#include "pc/machine.h"

namespace hosts::script {

void Transcript::announced(const char* sentence) {
  text_ += std::to_string(pc::clock_ms());
  text_ += ' ';
  text_ += sentence;
  text_ += '\n';
}

}  // namespace hosts::script
