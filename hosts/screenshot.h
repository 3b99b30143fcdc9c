// Screenshots: the screen as a 640×480 8-bit indexed PNG whose pixel values
// are the colour indexes and whose palette is the standard 16 colours.
#pragma once

#include <string>

#include "hosts/palette.h"
#include "pc/video_memory.h"

namespace hosts {

// Writes a new file or over a regular one; anything else (a folder, a FIFO,
// a device) is refused without being opened for writing. Returns an empty
// string on success, else one line that says why: `cannot write "PATH":
// REASON`, with REASON from the system where it has one. A file that could
// not be written in full is removed.
std::string write_screenshot(const pc::VideoMemory& video, const std::string& path);

}  // namespace hosts
