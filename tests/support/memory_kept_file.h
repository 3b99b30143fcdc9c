// A kept document in memory, for tests of what the program keeps: its
// saves fail with `failure` while it is set.
#pragma once

#include <string>

#include "pc/kept_file.h"

namespace testing_support {

class MemoryKeptFile : public pc::KeptFile {
 public:
  std::string name() const override { return "\"memory\""; }
  bool read(std::string& out, std::string&) override {
    out = text;
    return true;
  }
  bool replace(const std::string& new_text, std::string& why) override {
    ++saves;
    if (!failure.empty()) {
      why = failure;
      return false;
    }
    text = new_text;
    return true;
  }

  std::string text;
  std::string failure;
  int saves = 0;
};

}  // namespace testing_support
