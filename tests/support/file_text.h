// The whole of a file, as its bytes, for a test to compare: empty when
// there is none.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

inline std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace testing_support
