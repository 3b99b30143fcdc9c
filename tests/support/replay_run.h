// Runs a replay script through a runner executable in a child process and
// reads back what came out: the exit status, standard output, standard
// error and the screenshots the script took.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct ReplayResult {
  int status = -1;  // the child's exit status; -1 when it did not exit normally
  std::string out;  // standard output, byte for byte
  std::string err;  // standard error
};

// Where the runner's standard output goes: a pipe the test reads (the
// bytes come back in ReplayResult::out), /dev/full, a pipe whose reader
// has already gone, or nowhere (the descriptor is closed).
enum class Output { Captured, DevFull, ReaderGone, Closed };

// More about how the runner is started.
struct RunOptions {
  std::vector<std::string> arguments;  // given before the script's name
  // The child keeps to file permissions even when it runs as root, which
  // may otherwise write into a folder that is not writable: it starts
  // without the capability that overrides them.
  bool heed_permissions = false;
  // The largest file the child may write, in bytes; 0 for no limit. A
  // write past it fails (EFBIG) as one on a full disk would.
  std::uint64_t largest_file_bytes = 0;
};

// Writes `script` to a file in a fresh temporary folder, runs
// `runner SCRIPTFILE` there (so `shot NAME.png` lands in that folder) and
// waits for it. `dir` receives the folder, which the caller then owns (see
// remove_folder); without `dir` the folder is removed after the run.
ReplayResult run_script(const std::string& runner, const std::string& script,
                        std::string* dir = nullptr, Output output = Output::Captured,
                        const RunOptions& options = {});

// A fresh, empty temporary folder, or "" when none can be made.
std::string make_temp_folder();

// Removes a folder that run_script made, with the files in it.
void remove_folder(const std::string& dir);

// A screenshot read back: colour indexes, row after row.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> index;
  bool ok = false;      // the file was a PNG with a palette and was read
  int bit_depth = 0;    // bits per pixel as stored in the file
  std::vector<std::array<uint8_t, 3>> palette;  // R, G, B by colour index
  uint8_t at(int x, int y) const { return index[y * width + x]; }
};
Screenshot read_screenshot(const std::string& path);

}  // namespace testing_support
