// Ctrl+F5: the screen saved as a PNG in the current folder.
#pragma once

#include <string>

namespace hosts::sdl {

// Saves the screen as veldrin-YYYYMMDD-HHMMSS.png in the current folder (a
// second in the same second gets -2, -3, ...) and says where on standard
// error. Returns the file's name, or an empty string when none could be
// written (also said on standard error).
std::string save_screenshot();

}  // namespace hosts::sdl
