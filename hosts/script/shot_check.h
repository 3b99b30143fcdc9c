// A `shot` at a name where a picture lies already: a recording's own
// screenshots, sent with it, are checked against the replay instead of
// being replaced. The same pixels: the file stays, and the replay says so.
// Others: the file stays, the replay's picture goes beside it under
// replayed_name() (over an earlier replay's picture there: a 640×480 PNG),
// and the replay says how many pixels differ.
#pragma once

#include <cstdint>
#include <string>

#include "pc/video_memory.h"

namespace hosts::script {

// What a shot does with a regular file already at its name.
enum class ExistingShots { Check, Overwrite };

struct ShotOutcome {
  std::string failure;  // empty, or why nothing could be written or checked
  std::string notice;   // what the replay found, for standard error
  bool differed = false;
};

// `name` with "-replay" before its extension: end.png → end-replay.png.
std::string replayed_name(const std::string& name);

// What a shot at `name` would refuse before the replay starts, in the
// screenshot writer's words; empty when it may go ahead.
std::string shot_refusal(const std::string& name, ExistingShots existing);

// The shot itself.
ShotOutcome take_shot(const pc::VideoMemory& video, const std::string& name,
                      ExistingShots existing);

// How many pixels of `video` differ in colour from the PNG at `path`
// (any PNG of 640×480: the indexed ones the runner writes, or the full
// colour ones of the page). -1, with `why` set, when it cannot be read.
std::int64_t differing_pixels(const pc::VideoMemory& video, const std::string& path,
                              std::string& why);

}  // namespace hosts::script
