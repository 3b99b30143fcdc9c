// The floor the book benchmark compares the calendar's start with: the
// least a program does to take in a notes book, reading the file in one
// go and splitting it into its lines, each held as a string of its own.
// `floor-book FILE` prints the number of lines and ends.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) return 1;
  std::ostringstream whole;
  whole << file.rdbuf();
  const std::string text = whole.str();
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  std::printf("%zu\n", lines.size());
  return 0;
}
