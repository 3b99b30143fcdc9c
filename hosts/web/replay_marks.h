// The moments a recording's replay will reach that the page marks on its
// progress bar: where the program announced a document opened and where
// it announced something printed (pc/screen_items.h), found by a replay
// of the whole recording in a module of its own, as fast as it goes with
// no display, before the shown replay gets there.
#pragma once

#include <string>

namespace hosts::web {

// Replays `recording` (which check_script found good) with `program` and
// tells the page each marked moment and the recording's length; then
// ends the run with the runner's status. Never returns.
[[noreturn]] void mark_recording(const std::string& recording, int (*program)());

}  // namespace hosts::web
