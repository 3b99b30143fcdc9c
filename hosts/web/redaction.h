// A recording made safe to share in the page, by the replay runner's own
// rule (hosts/script/rewrite.h, as `veldrin-replay --redact` makes it):
// every letter and digit typed made x, its shots renamed, and its checks
// recomputed by replaying the redacted lines as fast as they go, with no
// display on the page: the program draws into the machine's video memory
// alone, and each check takes that picture's fingerprint.
#pragma once

#include <string>

namespace hosts::web {

// Replays `recording` (which check_script found good) redacted, with
// `program`, and gives the page the redacted text; then ends the run with
// the status the replay ended with (the runner's). Never returns.
[[noreturn]] void redact_recording(const std::string& recording, int (*program)());

}  // namespace hosts::web
