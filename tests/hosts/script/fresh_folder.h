// A test's own empty folder as the current folder, as the replay runs in
// the folder it writes its shots to; the folder before comes back, and the
// test's folder goes with all in it, when the test ends.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

class FreshFolder {
 public:
  FreshFolder() {
    std::string pattern = ::testing::TempDir() + "/veldrin-script-test-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    char before[4096];
    if (getcwd(before, sizeof before) != nullptr && mkdtemp(name.data()) != nullptr &&
        chdir(name.data()) == 0) {
      before_ = before;
      path_ = name.data();
    } else {
      ADD_FAILURE() << "no fresh folder to work in";
    }
  }
  ~FreshFolder() {
    if (path_.empty()) return;
    if (chdir(before_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << before_;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  FreshFolder(const FreshFolder&) = delete;
  FreshFolder& operator=(const FreshFolder&) = delete;

  const std::string& path() const { return path_; }

  // The names in the folder, hidden ones too.
  static std::set<std::string> names() {
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      found.insert(entry.path().filename().string());
    }
    return found;
  }

 private:
  std::string before_;
  std::string path_;
};
