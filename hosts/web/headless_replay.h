// A replay in the page with no display and no pace: the replay runner's
// schedule (hosts/script/schedule.h) on the program's clock alone, as fast
// as it goes, the program drawing into the machine's video memory only.
// The page runs one in a module of its own to learn what a recording
// holds before its replay shows it, or to redact it.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <map>

#include "hosts/script/script.h"

namespace hosts::web {

// Fingerprints of the pictures at a script's checks, by line.
using PinnedChecks = std::map<std::uint64_t, std::uint64_t>;

// Replays `script` (which check_script found good, giving `summary`) with
// `program`; where it ends, by the program's end or the script's,
// `finish` is given the checks pinned and then the run ends with the
// runner's status. Shots are passed over. Never returns.
[[noreturn]] void replay_headless(std::istream& script, const script::ScriptSummary& summary,
                                  int (*program)(),
                                  const std::function<void(const PinnedChecks&)>& finish);

}  // namespace hosts::web
