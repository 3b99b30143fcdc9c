// Screenshots: the screen as a 640×480 8-bit indexed PNG whose pixel values
// are the colour indexes and whose palette is the standard 16 colours.
#pragma once

#include <string>

#include "hosts/palette.h"
#include "pc/video_memory.h"

namespace hosts {

// What a screenshot may find at its name and replace: nothing but a
// screenshot this process wrote there itself, or any regular file too.
enum class Replacing { OwnScreenshots, RegularFiles };

// Writes a new file at `path`, or over one that this process wrote there
// itself (or, with Replacing::RegularFiles, over any regular file);
// anything else at the name (a file of someone else's, a symbolic link, a
// folder, a FIFO, a device) is refused and never opened. The PNG is
// written under a temporary name in the same folder and then put in place,
// so that a write that fails leaves nothing at `path`. Returns an empty
// string on success, else one line that says why: `cannot write "PATH":
// REASON`, with REASON from the system where it has one.
std::string write_screenshot(const pc::VideoMemory& video, const std::string& path,
                             Replacing replacing = Replacing::OwnScreenshots);

// Writes `text` as a new file at `path` the same way, under the same rules
// of what it may replace (a text this process wrote there counts as its
// own, as a screenshot does).
std::string write_whole_text(const std::string& text, const std::string& path,
                             Replacing replacing = Replacing::OwnScreenshots);

// What write_screenshot would refuse at `path` before writing, in the same
// words; empty when nothing, or what `replacing` allows, is there.
std::string screenshot_refusal(const std::string& path,
                               Replacing replacing = Replacing::OwnScreenshots);

}  // namespace hosts
