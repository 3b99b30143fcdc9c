/*
 * Saves the video memory as a PNG in the current folder, named after the local time, and reports
 * the outcome on stderr. The caller gets the file's name, or "" on failure.
 */
#include "hosts/sdl/screenshots.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "hosts/screenshot.h"
#include "pc/machine.h"

namespace hosts::sdl {

namespace {

std::string screenshot_name() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string name = std::string("veldrin-") + stamp + ".png";
  // Shots within one second share a stamp: the second gets "-2", the third "-3", so an earlier one
  // is kept.
  for (int copy = 2; access(name.c_str(), F_OK) == 0; ++copy) {
    name = std::string("veldrin-") + stamp + "-" + std::to_string(copy) + ".png";
  }
  return name;
}

std::string in_current_folder(const std::string& name) {
  char folder[4096];
  // Without a folder the message still gives the bare name.
  if (getcwd(folder, sizeof folder) == nullptr) return name;
  return std::string(folder) + "/" + name;
}

}  // namespace

std::string save_screenshot() {
  const std::string name = screenshot_name();
  const std::string error = write_screenshot(pc::video_memory(), name);
  if (error.empty()) {
    std::fprintf(stderr, "veldrin: screenshot saved to %s\n", in_current_folder(name).c_str());
    return name;
  }
  std::fprintf(stderr, "veldrin: no screenshot: %s\n", error.c_str());
  return "";
}

}  // namespace hosts::sdl
