// Names for the cases of a parameterised test, so that CTest lists them
// and a failure names its case (rather than "/3", or the bytes of an
// object).
#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// The case's number, then the letters and digits of `text`, every other
// run of characters one underscore ("3_notes_x_txt"): unique by the
// number, readable by the text. A text with no letter or digit is named
// by its bytes in hexadecimal ("4_x5c" for a backslash).
inline std::string case_name(std::size_t index, std::string_view text) {
  std::string name = std::to_string(index);
  bool gap = true;
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      if (gap) name += '_';
      name += c;
      gap = false;
    } else {
      gap = true;
    }
  }
  if (name.size() > std::to_string(index).size() || text.empty()) return name;
  constexpr const char* kDigits = "0123456789abcdef";
  name += "_x";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    name += kDigits[byte >> 4];
    name += kDigits[byte & 15];
  }
  return name;
}

// A case named by its command line's arguments.
inline std::string case_name(std::size_t index, const std::vector<std::string>& arguments) {
  std::string joined;
  for (const std::string& argument : arguments) joined += argument + ' ';
  return case_name(index, joined);
}

}  // namespace test_support
