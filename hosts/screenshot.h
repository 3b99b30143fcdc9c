// Screenshots: the screen as a 640×480 8-bit indexed PNG whose pixel values
// are the colour indexes and whose palette is the standard 16 colours.
#pragma once

#include <string>

#include "hosts/output_file.h"
#include "hosts/palette.h"
#include "pc/video_memory.h"

namespace hosts {

// Writes a new file at `path`, or over a screenshot this process wrote
// there itself, or over what `replacing` allows besides; anything else at
// the name (someone else's file, what the run reads or another of its
// outputs, a symbolic link, a folder, a FIFO, a device) is refused. It is
// written the one way outputs are (hosts/output_file.h), so that a write
// that fails leaves the name as it was. Returns an empty string on
// success, else one line that says why: `cannot write "PATH": REASON`,
// with REASON from the system where it has one.
std::string write_screenshot(const pc::VideoMemory& video, const std::string& path,
                             Replacing replacing = Replacing::OwnOutput);

// What write_screenshot would refuse at `path` before writing, in the same
// words; empty when nothing, or what `replacing` allows, is there.
std::string screenshot_refusal(const std::string& path,
                               Replacing replacing = Replacing::OwnOutput);

}  // namespace hosts
