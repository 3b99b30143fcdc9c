// Runs a replay script through a runner executable in a child process and
// reads back what came out: the exit status, standard output, standard
// error and the screenshots the script took.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct ReplayResult {
  int status = -1;  // the child's exit status; -1 when it did not exit normally
  std::string out;  // standard output, byte for byte
  std::string err;  // standard error
};

// Writes `script` to a file in a fresh temporary folder, runs
// `runner SCRIPTFILE` there (so `shot NAME.png` lands in that folder) and
// waits for it. `dir` receives the folder.
ReplayResult run_script(const std::string& runner, const std::string& script,
                        std::string* dir = nullptr);

// A screenshot read back: colour indexes, row after row.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> index;
  bool ok = false;
  uint8_t at(int x, int y) const { return index[y * width + x]; }
};
Screenshot read_screenshot(const std::string& path);

}  // namespace testing_support
