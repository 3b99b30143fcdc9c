// The page's time and its one wait, for the parts of the web host that
// keep to the page's time (host.cpp defines them).
#pragma once

namespace hosts::web {

// performance.now(): milliseconds since the page was opened.
double page_now_ms();
// Yields to the browser until input is queued, an asked-for animation
// frame comes, or `timeout_ms` has passed (never, when negative).
void page_wait(int timeout_ms);

}  // namespace hosts::web
